// A process that shuts the application down and initialises it again, as a test runner running
// several application tests in one process does. Runs without the widget-test main, whose
// QApplication would outlive Shutdown.
#include <gtest/gtest.h>

#include <QFontInfo>
#include <cstdlib>

#include "platform/widgets/Application.h"
#include "platform/widgets/TextMetrics.h"

namespace {

TEST(ApplicationRestart, TheBundledFontIsStillThereInTheSecondApplication) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  TFont font;
  font.SetName("Tahoma");
  font.SetHeight(-11);
  for (int run = 1; run <= 2; ++run) {
    SCOPED_TRACE("application " + std::to_string(run));
    Application.Initialize();
    EXPECT_EQ(QFontInfo(font.ToQFont()).family().toStdString(), "Tahoma");
    EXPECT_EQ(MeasureTextHeight(font), 13);
    Application.Shutdown();
  }
}

}  // namespace
