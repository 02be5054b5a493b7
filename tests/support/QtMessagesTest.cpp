// The widget tests' check of Qt's messages: an unannounced warning fails the test, and so does an
// announced one that never comes.
#include "tests/support/QtMessages.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QtGlobal>

namespace {

TEST(QtMessageCheck, AnUnannouncedWarningFailsTheTest) {
  EXPECT_NONFATAL_FAILURE(qWarning("out of the blue"), "Unexpected Qt message: out of the blue");
}

TEST(QtMessageCheck, AnAnnouncedWarningPasses) {
  testsupport::ExpectQtWarning("announced");
  qWarning("an announced warning");
}

TEST(QtMessageCheck, AnAnnouncedWarningThatNeverComesFails) {
  EXPECT_NONFATAL_FAILURE(
      {
        testsupport::ExpectQtWarning("a warning nobody logs");
        testsupport::CheckExpectedQtWarningsCame();
      },
      "an expected Qt warning never came: a warning nobody logs");
}

// Run only by the test below, in a process of its own: it must fail there.
TEST(QtMessageCheck, DISABLED_AnnouncesAWarningThatNeverComes) {
  testsupport::ExpectQtWarning("a warning nobody logs");
}

// The check runs at the end of every test on its own: the test above fails with nothing more.
TEST(QtMessageCheck, TheCheckRunsAtTheEndOfEveryTest) {
  QProcess run;
  run.setProcessChannelMode(QProcess::MergedChannels);
  run.start(QCoreApplication::applicationFilePath(),
            {"--gtest_also_run_disabled_tests",
             "--gtest_filter=QtMessageCheck.DISABLED_AnnouncesAWarningThatNeverComes"});
  ASSERT_TRUE(run.waitForFinished(30000));
  const std::string output = run.readAll().toStdString();
  EXPECT_EQ(run.exitStatus(), QProcess::NormalExit) << output;
  EXPECT_EQ(run.exitCode(), 1) << output;
  EXPECT_NE(output.find("an expected Qt warning never came: a warning nobody logs"),
            std::string::npos)
      << output;
  EXPECT_NE(output.find("[  FAILED  ] QtMessageCheck.DISABLED_AnnouncesAWarningThatNeverComes"),
            std::string::npos)
      << output;
}

}  // namespace
