// The real main window under a Shell whose platform services are all recording fakes, for
// tests that drive the program through its window and menus.
#pragma once

#include <QMenuBar>

#include <gtest/gtest.h>

#include "app/shell.h"
#include "platform/fake/fake_http.h"
#include "platform/fake/fake_shell.h"

namespace tellavox {

class ShellFixture : public testing::Test {
 protected:
  /// Triggers the menu item with this text, as a user choosing it would.
  void ChooseMenuItem(const QString& item) {
    for (QAction* menu : window.menuBar()->actions()) {
      for (QAction* action : menu->menu()->actions()) {
        if (action->text() == item) {
          action->trigger();
          return;
        }
      }
    }
    ADD_FAILURE() << "no menu item " << item.toStdString();
  }

  MainWindow window;
  FakeHttp http;
  FakeClipboard clipboard;
  FakeEvents events;
  FakeDialogs dialogs;
  FakeProcess process;
  FakeDesktopShell desktopShell;
  Shell shell{window, {http, clipboard, events, dialogs, process, desktopShell}};
};

}  // namespace tellavox
