// A connection to an X server and what a test asks of the windows on it: which top-level windows
// are mapped, their titles, geometry and pixels, and the requests a user makes of a window
// (close it, focus it, press a key). Most tests run no window manager, so a program's window is
// itself a child of the root window and nobody else sets focus; under a reparenting window
// manager (WindowManager.h) the child of the root is the manager's frame around it.
//
// Xlib's header is kept out of this one: its macros (None, Bool, Status, True...) break other
// libraries' headers.
#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tools/x11/RgbImage.h"

struct _XDisplay;

namespace x11harness {

using WindowId = unsigned long;   // an X window id (XID)
using KeySymbol = unsigned long;  // an X KeySym, e.g. 0xff1b for Escape

struct WindowGeometry {
  int x = 0;  // relative to the root window
  int y = 0;
  int width = 0;
  int height = 0;
  bool operator==(const WindowGeometry&) const = default;
};

// A top-level window mapped, or moved or resized, as the root window's watcher saw it.
struct TopLevelChange {
  enum Kind { kMapped, kConfigured } kind;
  WindowId window = 0;
  WindowGeometry outer;  // border included, relative to the root window
};

class XConnection {
 public:
  // Throws std::runtime_error when the display cannot be opened.
  explicit XConnection(const std::string& display);
  ~XConnection();
  XConnection(const XConnection&) = delete;
  XConnection& operator=(const XConnection&) = delete;

  WindowId root() const;
  int screenWidth() const;
  int screenHeight() const;

  // Children of the root window that are viewable, bottom to top.
  std::vector<WindowId> mappedTopLevelWindows();
  // True when the window and all its ancestors are mapped.
  bool viewable(WindowId window);

  // The queries return nothing when the window is gone or lacks the property.
  // WM_NAME converted to UTF-8 (it may be stored as Latin-1, compound text or UTF-8).
  std::optional<std::string> wmName(WindowId window);
  // _NET_WM_NAME, stored as UTF8_STRING.
  std::optional<std::string> netWmName(WindowId window);
  std::optional<WindowGeometry> geometry(WindowId window);

  // The child of the root window that holds `window`: a window manager's frame around it, or
  // the window itself where nothing reparents it.
  std::optional<WindowId> topLevelOf(WindowId window);
  // The window's outer rectangle, its border included, relative to the root window.
  std::optional<WindowGeometry> outerGeometry(WindowId window);
  // The program's window inside a window manager's frame: `topLevel` or the first window under
  // it that carries WM_STATE, which a window manager sets on the windows it manages; nothing
  // when none does.
  std::optional<WindowId> managedWindowIn(WindowId topLevel);
  // True when a window manager has taken the screen: the root window's
  // _NET_SUPPORTING_WM_CHECK names a window that names itself the same way.
  bool windowManagerRunning();
  // True once the window manager manages a window mapped for the purpose (and destroyed again)
  // within `timeout`: it holds the screen before it handles requests, and drops those made
  // meanwhile.
  bool windowManagerManagesWindows(std::chrono::milliseconds timeout);

  // From now on records top-level windows being mapped and configured (every child of the root
  // window), for takeTopLevelChanges.
  void watchTopLevels();
  // The changes recorded since the last call, oldest first.
  std::vector<TopLevelChange> takeTopLevelChanges();
  // The window's pixels as the server shows them.
  std::optional<RgbImage> grab(WindowId window);
  // One pixel of the window as 0xRRGGBB, read without fetching the rest; nothing when the window
  // is gone or the point lies outside it. Cheap enough to poll a window being painted.
  std::optional<uint32_t> pixel(WindowId window, int x, int y);
  // The sizes (width, height) of the images _NET_WM_ICON holds; empty when it has none.
  std::vector<std::pair<int, int>> netWmIconSizes(WindowId window);
  // The atom names listed in WM_PROTOCOLS.
  std::vector<std::string> protocols(WindowId window);

  // Asks the window to close as a window manager does when the user clicks its close button: a
  // WM_PROTOCOLS client message carrying WM_DELETE_WINDOW. False, and nothing sent, when the
  // window does not list WM_DELETE_WINDOW.
  bool requestClose(WindowId window);
  // Gives the window the keyboard focus, as a window manager would on a click.
  bool focus(WindowId window);
  WindowId focusedWindow();
  // Sends a press and a release of the key producing `key` to the window. False when the press
  // could not be delivered; a release that finds the window gone (the press ended its program)
  // is no failure.
  bool pressKey(WindowId window, KeySymbol key);
  // Moves the pointer to (x, y) of the window and clicks its first button there, through the
  // server's input test extension: real input, as a person's mouse makes it, which every kind
  // of client accepts (a nested compositor refuses events merely sent to its window).
  bool click(WindowId window, int x, int y);
  // Two clicks there, close enough in time for a double click.
  bool doubleClick(WindowId window, int x, int y);

  // Real key presses through the input test extension, to whichever window has the focus, as a
  // person's keyboard makes them. `modifiers` (Shift_L, Control_L ...) are held down around
  // the key; a key that needs Shift in the keymap gets it. False when the key has no keycode.
  bool typeKey(KeySymbol key, const std::vector<KeySymbol>& modifiers = {});
  // Types UTF-8 text character by character. Characters the keymap lacks ('ã' on a US map)
  // are put on spare keycodes (ones with no symbols) while the text is typed, and cleared
  // again after it. False when a character cannot be typed.
  bool typeText(const std::string& utf8);

 private:
  // Presses and releases `code` with `modifiers` held.
  bool tapKeycode(unsigned code, const std::vector<KeySymbol>& modifiers);
  // The keycodes with no symbols, highest first.
  std::vector<unsigned> spareKeycodes();

  _XDisplay* display_ = nullptr;
  // Each watched top-level window's outer rectangle as the last event gave it.
  std::map<WindowId, WindowGeometry> lastKnown_;
};

}  // namespace x11harness
