#include "tests/support/QtMessages.h"

#include <gtest/gtest.h>

#include <QString>
#include <vector>

namespace testsupport {
namespace {

std::vector<std::string> expected;

// Test-end events reach the listeners appended last first, and while the test is still the
// running one, so a failure added here is the ending test's.
class CheckExpectations : public testing::EmptyTestEventListener {
  void OnTestEnd(const testing::TestInfo&) override { CheckExpectedQtWarningsCame(); }
};

// Qt calls this synchronously, on the thread that logs, so a failure lands in the running test.
void Handler(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtDebugMsg || type == QtInfoMsg) return;
  const std::string text = message.toStdString();
  // The offscreen platform cannot pass a dialog's size hints to a window system it lacks, nor
  // raise a menu's popup or let it grab the keyboard; a real one can, so these say nothing about
  // the code under test.
  if (text == "This plugin does not support propagateSizeHints()" ||
      text == "This plugin does not support raise()" ||
      text == "This plugin does not support grabbing the keyboard")
    return;
  for (auto it = expected.begin(); it != expected.end(); ++it) {
    if (text.find(*it) != std::string::npos) {
      expected.erase(it);
      return;
    }
  }
  ADD_FAILURE() << "Unexpected Qt message: " << text;
}

}  // namespace

void InstallQtMessageCheck() {
  qInstallMessageHandler(Handler);
  testing::UnitTest::GetInstance()->listeners().Append(new CheckExpectations);
}

void ExpectQtWarning(const std::string& fragment) { expected.push_back(fragment); }

void CheckExpectedQtWarningsCame() {
  for (const auto& fragment : expected)
    ADD_FAILURE() << "an expected Qt warning never came: " << fragment;
  expected.clear();
}

}  // namespace testsupport
