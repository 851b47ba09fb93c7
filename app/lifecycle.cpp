#include "app/lifecycle.h"

namespace tellavox {

void OnMainWindowCreated(MainWindow& window) { window.show(); }

bool OnMainWindowClosing(MainWindow& /*window*/) { return true; }

}  // namespace tellavox
