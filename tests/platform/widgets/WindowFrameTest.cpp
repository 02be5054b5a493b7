// Asking the window manager for a window's frame before the window is shown, against a window
// manager of the test's own on a private X server: it holds the screen, says it answers frame
// extent requests, and drops as many of the first requests as the test tells it to, as one that
// is still starting does. Its own main: Qt runs on X11 here, not on the offscreen platform.
#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

#include "platform/widgets/WindowFrame.h"
#include "tools/x11/XvfbServer.h"

// Last: Xlib's macros (None, Bool, Status) would break the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

using std::chrono::milliseconds;

std::string g_display;

// The frame the test's window manager gives: left, right, top and bottom, as the property
// holds them.
constexpr long kExtents[4] = {4, 5, 22, 6};

class FrameAnsweringManager {
 public:
  explicit FrameAnsweringManager(int dropped) : dropped_(dropped) {
    display_ = XOpenDisplay(g_display.c_str());
    if (!display_) throw std::runtime_error("cannot open " + g_display);
    const Window root = DefaultRootWindow(display_);
    check_ = XCreateSimpleWindow(display_, root, 0, 0, 1, 1, 0, 0, 0);
    const Atom checkAtom = XInternAtom(display_, "_NET_SUPPORTING_WM_CHECK", False);
    request_ = XInternAtom(display_, "_NET_REQUEST_FRAME_EXTENTS", False);
    extents_ = XInternAtom(display_, "_NET_FRAME_EXTENTS", False);
    for (Window on : {root, check_})
      XChangeProperty(display_, on, checkAtom, XA_WINDOW, 32, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(&check_), 1);
    XChangeProperty(display_, root, XInternAtom(display_, "_NET_SUPPORTED", False), XA_ATOM, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(&request_), 1);
    // Requests are sent to the root window for whoever watches its children.
    XSelectInput(display_, root, SubstructureNotifyMask);
    XSync(display_, False);
    thread_ = std::thread([this] { Answer(); });
  }
  ~FrameAnsweringManager() {
    stop_ = true;
    thread_.join();
    // The next test starts on a screen that no window manager holds.
    const Window root = DefaultRootWindow(display_);
    XDeleteProperty(display_, root, XInternAtom(display_, "_NET_SUPPORTING_WM_CHECK", False));
    XDeleteProperty(display_, root, XInternAtom(display_, "_NET_SUPPORTED", False));
    XDestroyWindow(display_, check_);
    XCloseDisplay(display_);
  }
  FrameAnsweringManager(const FrameAnsweringManager&) = delete;
  FrameAnsweringManager& operator=(const FrameAnsweringManager&) = delete;

  int requestsSeen() const { return seen_; }

 private:
  void Answer() {
    while (!stop_) {
      if (!XPending(display_)) {
        std::this_thread::sleep_for(milliseconds(1));
        continue;
      }
      XEvent event;
      XNextEvent(display_, &event);
      if (event.type != ClientMessage || event.xclient.message_type != request_) continue;
      if (++seen_ <= dropped_) continue;
      XChangeProperty(display_, event.xclient.window, extents_, XA_CARDINAL, 32, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(kExtents), 4);
      XFlush(display_);
    }
  }

  const int dropped_;
  Display* display_ = nullptr;
  Window check_ = 0;
  Atom request_ = 0;
  Atom extents_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> seen_{0};
  std::thread thread_;
};

// Far longer than the few requests a test's manager drops take, so a busy machine does not
// decide the outcome; the answers come within milliseconds.
constexpr milliseconds kTimeout(2000);

struct DroppedCase {
  const char* name;
  int dropped;
  friend void PrintTo(const DroppedCase& c, std::ostream* os) { *os << c.name; }
};

class FrameRequest : public testing::TestWithParam<DroppedCase> {};

// The frame is known before the window is shown, whether the manager answers the first request
// or only one made again later.
TEST_P(FrameRequest, IsAnsweredWithTheManagersFrame) {
  FrameAnsweringManager manager(GetParam().dropped);
  QWidget window;
  window.resize(200, 100);
  const std::optional<QMargins> margins = RequestFrameMargins(window, kTimeout);
  ASSERT_TRUE(margins) << "no answer within 2 s; the manager saw " << manager.requestsSeen()
                       << " requests";
  EXPECT_EQ(*margins, QMargins(4, 22, 5, 6));
  EXPECT_GT(manager.requestsSeen(), GetParam().dropped);
  EXPECT_FALSE(window.isVisible());
}

INSTANTIATE_TEST_SUITE_P(Cases, FrameRequest,
                         testing::Values(DroppedCase{"AnswersAtOnce", 0},
                                         DroppedCase{"StillStarting", 3}),
                         [](const auto& info) { return info.param.name; });

// A manager that never answers gives no frame, once the whole wait is over.
TEST(FrameRequestUnanswered, GivesNothingAfterTheWait) {
  FrameAnsweringManager manager(1000000);
  QWidget window;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(RequestFrameMargins(window, milliseconds(300)));
  const auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_GE(waited, milliseconds(300));
  EXPECT_GE(manager.requestsSeen(), 1);
}

// Without a window manager there is no frame to ask for, and nothing is waited for.
TEST(FrameRequestUnanswered, AsksNobodyWithoutAWindowManager) {
  QWidget window;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(RequestFrameMargins(window, milliseconds(5000)));
  EXPECT_LT(std::chrono::steady_clock::now() - start, milliseconds(2500));
}

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  x11harness::XvfbServer server;
  g_display = server.display();
  setenv("DISPLAY", g_display.c_str(), 1);
  setenv("QT_QPA_PLATFORM", "xcb", 1);
  unsetenv("QT_SCALE_FACTOR");
  unsetenv("QT_SCREEN_SCALE_FACTORS");
  unsetenv("QT_ENABLE_HIGHDPI_SCALING");
  int qtArgc = 1;
  QApplication app(qtArgc, argv);
  return RUN_ALL_TESTS();
}
