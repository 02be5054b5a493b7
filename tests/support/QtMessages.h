// Qt warnings are faults in these tests: any message Qt prints at warning level or above fails
// the running test, unless the test announced it with ExpectQtWarning first.
#pragma once

#include <string>

namespace testsupport {

// Installs the message handler and the listener that checks each test. Called by the test main.
void InstallQtMessageCheck();

// The next Qt warning containing `fragment` is expected and does not fail the test; should it
// not come before the test ends, the test fails.
void ExpectQtWarning(const std::string& fragment);

// Fails the running test for every expected warning that has not come, and forgets them. Run at
// the end of each test.
void CheckExpectedQtWarningsCame();

}  // namespace testsupport
