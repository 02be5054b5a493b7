// The program as `cmake --install` leaves it, started from the install prefix on an X server of
// its own: it must still carry everything it needs. Its window has the designed client size
// only when the bundled Tahoma was found (another face measures another text height and scales
// the form), and X shows an icon only when the embedded one was found.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "tools/x11/ProgramWindow.h"
#include "tools/x11/XvfbServer.h"

namespace {

using namespace x11harness;
using std::chrono::milliseconds;

TEST(InstalledProgram, ShowsTheMenuAtItsDesignedSizeWithItsIconAndEndsWithCode0) {
  const std::string program = std::string(INSTALL_PREFIX) + "/bin/padrao";
  XvfbServer server;
  XConnection x(server.display());
  auto process = StartOnDisplay(server.display(), program);
  const auto window = WaitForMappedWindow(x, *process, milliseconds(10000));
  ASSERT_TRUE(window) << program << " showed no window";
  EXPECT_EQ(x.wmName(*window), std::string("FMenu"));

  const auto geometry = x.geometry(*window);
  ASSERT_TRUE(geometry);
  EXPECT_EQ(std::make_pair(geometry->width, geometry->height), std::make_pair(442, 298))
      << "a form scaled away from its design means the bundled font was not used";
  const std::vector<std::pair<int, int>> icons = x.netWmIconSizes(*window);
  EXPECT_FALSE(icons.empty()) << "no _NET_WM_ICON: the embedded icon was not found";

  const auto status = CloseAsUser(x, *window, *process, milliseconds(5000));
  ASSERT_TRUE(status) << "still running 5 s after WM_DELETE_WINDOW";
  EXPECT_TRUE(status->exited) << status->describe();
  EXPECT_EQ(status->code, 0);
}

}  // namespace
