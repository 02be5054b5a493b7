// Test main for widget tests: real Qt widgets on the offscreen platform, one QApplication for the
// whole run, Qt warnings counted as failures.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

#include "tests/support/QtMessages.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // Keep Qt from reading a desktop's settings, so every machine renders alike.
  unsetenv("QT_STYLE_OVERRIDE");
  unsetenv("QT_SCALE_FACTOR");
  // Qt wants a private runtime folder; a root shell without a desktop session has none.
  if (!getenv("XDG_RUNTIME_DIR")) {
    char dir[] = "/tmp/padrao-test-XXXXXX";
    if (mkdtemp(dir)) setenv("XDG_RUNTIME_DIR", dir, 1);
  }
  testsupport::InstallQtMessageCheck();
  int qtArgc = 1;
  QApplication app(qtArgc, argv);
  return RUN_ALL_TESTS();
}
