// Where the program finds its web view helper (tellavox_webview): in the install layout's
// libexec folder when the program is installed, beside the program in a build tree.
#pragma once

#include <QString>

namespace tellavox {

/// The helper for a program whose executable is in programDir: kHelperDirFromProgram
/// (../libexec/tellavox) relative to programDir when the helper is there, otherwise
/// programDir itself, whether or not the helper exists.
QString WebViewHelperPath(const QString& programDir);

}  // namespace tellavox
