// Test main for widget tests: real Qt widgets on the offscreen platform, one QApplication for the
// whole run, Qt warnings counted as failures.
#include <gtest/gtest.h>

#include <QApplication>

#include "testing/FormTester.h"
#include "tests/support/QtMessages.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  formtest::UseOffscreenPlatform();
  testsupport::InstallQtMessageCheck();
  int qtArgc = 1;
  QApplication app(qtArgc, argv);
  return RUN_ALL_TESTS();
}
