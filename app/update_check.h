// The "update" menu command: reads the update-information page and either reports the latest
// version or opens the window's update area with the release notes and the download page.
#pragma once

#include "app/main_window.h"
#include "platform/events.h"
#include "platform/http.h"

namespace tellavox {

/// The window's outer height with the update area in sight.
inline constexpr int kUpdateAreaHeight = 355;

/// Blocks the window for the two fetches, after a 50 ms pause that lets the checking caption
/// paint. A page that cannot be fetched or announces no version is reported in 标签1 and
/// leaves the update area as it is; the area, once opened, stays open.
void CheckForUpdate(MainWindow& window, Http& http, Events& events);

}  // namespace tellavox
