/*
 * Answers questions about windows, and drives them, over one Xlib connection. Requests on a window
 * run inside an error trap that syncs before and after them, so a window that vanishes midway
 * gives an empty or false result. Input takes two routes: events sent to a named window, or the
 * XTEST extension, which acts on the pointer and on whatever holds the focus. Two things outlive a
 * call: the process-wide error code and the outer rectangles remembered from root window events.
 * Those events arrive only after watchTopLevels, so it must run before takeTopLevelChanges can
 * report anything.
 */
#include "tools/x11/XConnection.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <stdexcept>

namespace x11harness {

namespace {

// Windows come and go while a test looks at them; a request on a window that has just gone
// must fail the query, not end the process as Xlib's default handler does. The harness is
// single-threaded, so one recorded error code serves every connection.
int lastErrorCode = 0;

// The last error wins. Zero is free to mean no error because X protocol error codes start at 1.
int RecordError(Display*, XErrorEvent* event) {
  lastErrorCode = event->error_code;
  return 0;
}

// Brackets a group of requests: build it before them and ask failed() after them. All traps share
// one code and each new trap resets it, so an answer covers only errors since the latest trap was
// built.
class ErrorTrap {
 public:
  explicit ErrorTrap(Display* display) : display_(display) {
    // Errors from earlier requests must arrive before the code is zeroed, or they would be blamed
    // on this group.
    XSync(display_, False);
    lastErrorCode = 0;
  }
  bool failed() {
    // Xlib buffers requests and their errors come back later; this round trip brings them in
    // before the code is read.
    XSync(display_, False);
    return lastErrorCode != 0;
  }

 private:
  Display* display_;
};

struct XFreeDeleter {
  void operator()(void* p) const {
    if (p != nullptr) XFree(p);
  }
};

// A window's place in the window tree: its root, its parent and its children, bottom to top.
struct TreeLinks {
  Window root = 0;
  Window parent = 0;
  std::vector<Window> children;
};

// Nothing when the window is gone.
std::optional<TreeLinks> QueryTree(Display* display, Window window) {
  ErrorTrap trap(display);
  TreeLinks links;
  Window* children = nullptr;
  unsigned int count = 0;
  const Status ok = XQueryTree(display, window, &links.root, &links.parent, &children, &count);
  // Taken over before the checks, so the list is freed on every return. A childless window gives a
  // null list and a count of 0, which makes an empty range below.
  std::unique_ptr<Window, XFreeDeleter> owned(children);
  if (trap.failed() || !ok) return std::nullopt;
  links.children.assign(children, children + count);
  return links;
}

// A Latin-1 byte is its own code point, and from 0x80 up it needs two UTF-8 bytes. 0xE3 gives 0xC0
// | 3 = 0xC3, then 0x80 | 0x23 = 0xA3.
std::string Latin1ToUtf8(const unsigned char* text, unsigned long length) {
  std::string out;
  for (unsigned long i = 0; i < length; ++i) {
    unsigned char c = text[i];
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// A window property as the server holds it; nothing when the window is gone or lacks it, or the
// property is of another type.
struct Property {
  std::unique_ptr<unsigned char, XFreeDeleter> data;
  int format = 0;  // bits per item: 8, 16 or 32 (32-bit items come as longs)
  unsigned long count = 0;
};

std::optional<Property> ReadProperty(Display* display, Window window, Atom property,
                                     Atom expectedType) {
  ErrorTrap trap(display);
  Atom type = 0;
  Property read;
  unsigned long after = 0;
  unsigned char* raw = nullptr;
  // The length is counted in 32-bit units, so 1 << 20 asks for at most 4 MiB; a longer property
  // comes back cut at that size.
  int status = XGetWindowProperty(display, window, property, 0, 1 << 20, False, expectedType, &type,
                                  &read.format, &read.count, &after, &raw);
  read.data.reset(raw);
  // A missing property still returns Success, but with type None, so the type comparison catches
  // absence as well as a mismatch.
  if (trap.failed() || status != Success || type != expectedType) return std::nullopt;
  return read;
}

// An 8-bit property's bytes, or nothing when the window is gone or lacks it.
std::optional<std::string> ReadTextProperty(Display* display, Window window, Atom property,
                                            Atom expectedType) {
  const std::optional<Property> read = ReadProperty(display, window, property, expectedType);
  if (!read || read->format != 8) return std::nullopt;
  return std::string(reinterpret_cast<const char*>(read->data.get()), read->count);
}

// Bits of a pixel under `mask`, scaled to 0..255.
int Channel(unsigned long pixel, unsigned long mask) {
  // An empty mask has no set bit for the loop below to stop at.
  if (mask == 0) return 0;
  int shift = 0;
  while (((mask >> shift) & 1) == 0) ++shift;
  // Dividing by the channel's own maximum brings any depth to the same scale. Mask 0xF800 gives
  // shift 11 and max 31, so a stored 16 becomes 16 * 255 / 31 = 131 and a stored 31 becomes 255.
  const unsigned long max = mask >> shift;
  return static_cast<int>(((pixel & mask) >> shift) * 255 / max);
}

}  // namespace

XConnection::XConnection(const std::string& display) {
  // The handler belongs to the process, not to the connection, so it stays in place after this
  // object goes.
  XSetErrorHandler(RecordError);
  display_ = XOpenDisplay(display.c_str());
  if (display_ == nullptr) throw std::runtime_error("cannot open X display " + display);
}

XConnection::~XConnection() { XCloseDisplay(display_); }

WindowId XConnection::root() const { return DefaultRootWindow(display_); }
int XConnection::screenWidth() const { return DisplayWidth(display_, DefaultScreen(display_)); }
int XConnection::screenHeight() const { return DisplayHeight(display_, DefaultScreen(display_)); }

std::vector<WindowId> XConnection::mappedTopLevelWindows() {
  const std::optional<TreeLinks> links = QueryTree(display_, root());
  if (!links) return {};
  std::vector<WindowId> mapped;
  for (const Window child : links->children) {
    // A child may vanish after the tree was read. With a trap of its own it is merely skipped, and
    // the rest keep their stacking order.
    ErrorTrap trap(display_);
    XWindowAttributes attributes;
    Status ok = XGetWindowAttributes(display_, child, &attributes);
    if (!trap.failed() && ok && attributes.map_state == IsViewable) mapped.push_back(child);
  }
  return mapped;
}

bool XConnection::viewable(WindowId window) {
  ErrorTrap trap(display_);
  XWindowAttributes attributes;
  const Status ok = XGetWindowAttributes(display_, window, &attributes);
  return !trap.failed() && ok && attributes.map_state == IsViewable;
}

std::optional<std::string> XConnection::wmName(WindowId window) {
  ErrorTrap trap(display_);
  XTextProperty property{};
  Status ok = XGetWMName(display_, window, &property);
  std::unique_ptr<unsigned char, XFreeDeleter> value(property.value);
  if (trap.failed() || !ok || property.format != 8) return std::nullopt;

  if (property.encoding == XA_STRING) return Latin1ToUtf8(property.value, property.nitems);
  if (property.encoding == XInternAtom(display_, "UTF8_STRING", False)) {
    return std::string(reinterpret_cast<const char*>(property.value), property.nitems);
  }
  // Compound text: Xlib knows how to convert it.
  char** list = nullptr;
  int count = 0;
  // A positive result counts characters that could not be converted and still leaves usable text;
  // only negative codes are failures.
  if (Xutf8TextPropertyToTextList(display_, &property, &list, &count) < Success || count < 1) {
    return std::nullopt;
  }
  // Only the first string of the list is used, copied before the list is freed.
  std::string text = list[0];
  XFreeStringList(list);
  return text;
}

std::optional<std::string> XConnection::netWmName(WindowId window) {
  return ReadTextProperty(display_, window, XInternAtom(display_, "_NET_WM_NAME", False),
                          XInternAtom(display_, "UTF8_STRING", False));
}

std::vector<std::pair<int, int>> XConnection::netWmIconSizes(WindowId window) {
  std::vector<std::pair<int, int>> sizes;
  const std::optional<Property> read =
      ReadProperty(display_, window, XInternAtom(display_, "_NET_WM_ICON", False), XA_CARDINAL);
  if (!read || read->format != 32) return sizes;
  // Width, height, then width * height pixels, repeated.
  const auto* items = reinterpret_cast<const unsigned long*>(read->data.get());
  const unsigned long count = read->count;
  for (unsigned long at = 0; at + 2 <= count;) {
    const unsigned long width = items[at];
    const unsigned long height = items[at + 1];
    // The loop condition keeps count - at - 2 from wrapping below zero. One 16 by 16 icon has
    // count 258: 256 pixels fit the 256 items left, and at moves to 258, which ends the loop. A
    // zero side or an image larger than what remains stops the scan but keeps the sizes already
    // found.
    if (width == 0 || height == 0 || width * height > count - at - 2) break;
    sizes.emplace_back(int(width), int(height));
    at += 2 + width * height;
  }
  return sizes;
}

std::optional<WindowGeometry> XConnection::geometry(WindowId window) {
  ErrorTrap trap(display_);
  XWindowAttributes attributes;
  Status ok = XGetWindowAttributes(display_, window, &attributes);
  int x = 0;
  int y = 0;
  Window child = 0;
  // The attributes' own x and y are relative to the parent, which may be a manager's frame.
  // Translating the corner (0, 0) gives root coordinates at any depth.
  Bool sameScreen = ok && XTranslateCoordinates(display_, window, root(), 0, 0, &x, &y, &child);
  if (trap.failed() || !ok || !sameScreen) return std::nullopt;
  return WindowGeometry{x, y, attributes.width, attributes.height};
}

std::optional<WindowId> XConnection::topLevelOf(WindowId window) {
  for (;;) {
    const std::optional<TreeLinks> links = QueryTree(display_, window);
    // The root is not inside any top-level window, so asking for it gives nothing. A window that
    // goes during the climb ends it the same way.
    if (!links || window == links->root) return std::nullopt;
    if (links->parent == links->root) return window;
    window = links->parent;
  }
}

std::optional<WindowGeometry> XConnection::outerGeometry(WindowId window) {
  ErrorTrap trap(display_);
  XWindowAttributes attributes;
  const Status ok = XGetWindowAttributes(display_, window, &attributes);
  const std::optional<WindowGeometry> inside = geometry(window);
  if (trap.failed() || !ok || !inside) return std::nullopt;
  // X draws the border outside the window's width and height. An interior 100 wide at x 12 with a
  // border of 2 gives an outer x of 10 and an outer width of 104.
  const int border = attributes.border_width;
  return WindowGeometry{inside->x - border, inside->y - border, inside->width + 2 * border,
                        inside->height + 2 * border};
}

std::optional<WindowId> XConnection::managedWindowIn(WindowId topLevel) {
  const Atom wmState = XInternAtom(display_, "WM_STATE", False);
  std::vector<Window> pending{topLevel};
  // Breadth first: children join the end of the list, so a window nearer the top is found before a
  // deeper one. The list grows inside the loop, which is why it is walked by index and not by
  // iterator.
  for (size_t at = 0; at < pending.size(); ++at) {
    const Window window = pending[at];
    // The property's type is the WM_STATE atom too, hence the same atom twice.
    if (ReadProperty(display_, window, wmState, wmState)) return window;
    if (const std::optional<TreeLinks> links = QueryTree(display_, window))
      pending.insert(pending.end(), links->children.begin(), links->children.end());
  }
  return std::nullopt;
}

bool XConnection::windowManagerRunning() {
  const Atom check = XInternAtom(display_, "_NET_SUPPORTING_WM_CHECK", False);
  auto named = [&](Window window) -> std::optional<Window> {
    const std::optional<Property> read = ReadProperty(display_, window, check, XA_WINDOW);
    if (!read || read->format != 32 || read->count != 1) return std::nullopt;
    return *reinterpret_cast<const unsigned long*>(read->data.get());
  };
  const std::optional<Window> manager = named(root());
  // The root's property can outlast the manager that set it. Reading it again from the named
  // window rejects a leftover that points at a window now gone.
  return manager && named(*manager) == manager;
}

bool XConnection::windowManagerManagesWindows(std::chrono::milliseconds timeout) {
  const Atom state = XInternAtom(display_, "WM_STATE", False);
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  // A manager still starting drops what it was asked meanwhile, so each probe gets a short
  // while and the next is a new window.
  for (;;) {
    // A plain window without override-redirect, so that mapping it goes through the manager.
    const Window probe = XCreateSimpleWindow(display_, root(), 0, 0, 1, 1, 0, 0, 0);
    XMapWindow(display_, probe);
    XSync(display_, False);
    bool managed = false;
    // With 10 s left a probe gets 250 ms; with 100 ms left it gets only those 100.
    const auto probeDeadline =
        std::min(deadline, std::chrono::steady_clock::now() + std::chrono::milliseconds(250));
    for (;;) {
      // Read before the clock is checked, so even a zero timeout looks once.
      managed = ReadProperty(display_, probe, state, state).has_value();
      if (managed || std::chrono::steady_clock::now() >= probeDeadline) break;
      usleep(10000);
    }
    // Destroyed whether it was managed or not, so no probe stays on the screen for a test to find.
    XDestroyWindow(display_, probe);
    XSync(display_, False);
    if (managed) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
  }
}

void XConnection::watchTopLevels() {
  // Selecting on the root reports its direct children only, and replaces any event mask this
  // connection had set there. The sync makes the selection take effect before the caller goes on
  // to start a program.
  XSelectInput(display_, root(), SubstructureNotifyMask);
  XSync(display_, False);
}

std::vector<TopLevelChange> XConnection::takeTopLevelChanges() {
  // Brings in events the server has already generated, so changes made before this call are not
  // left for the next one.
  XSync(display_, False);
  std::vector<TopLevelChange> changes;
  while (XPending(display_) > 0) {
    XEvent event;
    XNextEvent(display_, &event);
    // A creation is not reported, only remembered for the map event that may follow. x and y
    // already name the border's outer corner, so only the size is adjusted: width 100 with border
    // 1 is stored as 102.
    if (event.type == CreateNotify && event.xcreatewindow.parent == root()) {
      const XCreateWindowEvent& c = event.xcreatewindow;
      lastKnown_[c.window] = {c.x, c.y, c.width + 2 * c.border_width,
                              c.height + 2 * c.border_width};
    } else if (event.type == ConfigureNotify && event.xconfigure.event == root()) {
      const XConfigureEvent& c = event.xconfigure;
      const WindowGeometry outer{c.x, c.y, c.width + 2 * c.border_width,
                                 c.height + 2 * c.border_width};
      lastKnown_[c.window] = outer;
      changes.push_back({TopLevelChange::kConfigured, c.window, outer});
    } else if (event.type == MapNotify && event.xmap.event == root()) {
      // A map event carries no geometry: the window stands where the events before it put it.
      const auto known = lastKnown_.find(event.xmap.window);
      // A window created before watching began, and not configured since, has no entry, so the
      // server is asked. If it has gone by then, its mapping is left out of the result.
      const std::optional<WindowGeometry> outer =
          known != lastKnown_.end() ? known->second : outerGeometry(event.xmap.window);
      if (outer) changes.push_back({TopLevelChange::kMapped, event.xmap.window, *outer});
    }
  }
  return changes;
}

std::optional<RgbImage> XConnection::grab(WindowId window) {
  ErrorTrap trap(display_);
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display_, window, &attributes) || trap.failed()) return std::nullopt;
  XImage* raw =
      XGetImage(display_, window, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
  // The server also refuses an image of a window that is unmapped or reaches off the screen, so an
  // empty result does not prove the window gone.
  if (trap.failed() || raw == nullptr) {
    if (raw != nullptr) XDestroyImage(raw);
    return std::nullopt;
  }
  std::unique_ptr<XImage, int (*)(XImage*)> image(raw, [](XImage* i) { return XDestroyImage(i); });
  // The colour masks come from the window's visual because windows on one screen can lay out their
  // pixels differently.
  const Visual* visual = attributes.visual;
  RgbImage rgb;
  rgb.width = attributes.width;
  rgb.height = attributes.height;
  rgb.pixels.reserve(static_cast<size_t>(rgb.width) * rgb.height);
  for (int y = 0; y < rgb.height; ++y) {
    for (int x = 0; x < rgb.width; ++x) {
      unsigned long pixel = XGetPixel(image.get(), x, y);
      rgb.pixels.push_back(Rgb(Channel(pixel, visual->red_mask), Channel(pixel, visual->green_mask),
                               Channel(pixel, visual->blue_mask)));
    }
  }
  return rgb;
}

std::optional<uint32_t> XConnection::pixel(WindowId window, int x, int y) {
  ErrorTrap trap(display_);
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display_, window, &attributes) || trap.failed()) return std::nullopt;
  if (x < 0 || y < 0 || x >= attributes.width || y >= attributes.height) return std::nullopt;
  // The image holds just the requested point, which is why it is read back at (0, 0) below.
  XImage* image = XGetImage(display_, window, x, y, 1, 1, AllPlanes, ZPixmap);
  if (trap.failed() || image == nullptr) {
    if (image != nullptr) XDestroyImage(image);
    return std::nullopt;
  }
  const unsigned long value = XGetPixel(image, 0, 0);
  XDestroyImage(image);
  const Visual* visual = attributes.visual;
  return Rgb(Channel(value, visual->red_mask), Channel(value, visual->green_mask),
             Channel(value, visual->blue_mask));
}

std::vector<std::string> XConnection::protocols(WindowId window) {
  ErrorTrap trap(display_);
  Atom* atoms = nullptr;
  int count = 0;
  Status ok = XGetWMProtocols(display_, window, &atoms, &count);
  std::unique_ptr<Atom, XFreeDeleter> owned(atoms);
  std::vector<std::string> names;
  if (trap.failed() || !ok) return names;
  for (int i = 0; i < count; ++i) {
    // Xlib allocates each name, so it is copied into the result and then freed. An atom whose name
    // cannot be fetched is left out.
    std::unique_ptr<char, XFreeDeleter> name(XGetAtomName(display_, atoms[i]));
    if (name) names.emplace_back(name.get());
  }
  return names;
}

bool XConnection::requestClose(WindowId window) {
  bool listed = false;
  for (const auto& name : protocols(window)) listed = listed || name == "WM_DELETE_WINDOW";
  if (!listed) return false;

  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  ErrorTrap trap(display_);
  // With an empty mask and no propagation, the event goes to the client that created the window,
  // whatever events it selected. True means the request was sent, not that the program will close.
  Status sent = XSendEvent(display_, window, False, NoEventMask, &event);
  return !trap.failed() && sent;
}

bool XConnection::focus(WindowId window) {
  ErrorTrap trap(display_);
  // The server refuses focus to a window that is not viewable; the trap turns that into false.
  XSetInputFocus(display_, window, RevertToParent, CurrentTime);
  return !trap.failed();
}

// The answer can be 0 for no focus, or 1 (PointerRoot) when focus follows the pointer, so it is
// not always a real window.
WindowId XConnection::focusedWindow() {
  Window window = 0;
  int revert = 0;
  XGetInputFocus(display_, &window, &revert);
  return window;
}

bool XConnection::pressKey(WindowId window, KeySymbol key) {
  const KeyCode code = XKeysymToKeycode(display_, key);
  if (code == 0) return false;
  // The press must arrive. The release may find the window gone, when the press ended the
  // program, and that is no failure of the press.
  for (int type : {KeyPress, KeyRelease}) {
    // A trap for each event keeps an error from the release apart from the result of the press.
    ErrorTrap trap(display_);
    XEvent event{};
    event.xkey.type = type;
    event.xkey.display = display_;
    event.xkey.window = window;
    event.xkey.root = root();
    event.xkey.subwindow = 0;
    event.xkey.time = CurrentTime;
    event.xkey.x = event.xkey.y = event.xkey.x_root = event.xkey.y_root = 1;
    event.xkey.state = 0;
    event.xkey.keycode = code;
    event.xkey.same_screen = True;
    const long mask = type == KeyPress ? KeyPressMask : KeyReleaseMask;
    // With propagation on, an event the window has not selected climbs to the nearest ancestor
    // where a client has selected it.
    const bool sent = XSendEvent(display_, window, True, mask, &event) && !trap.failed();
    if (type == KeyPress && !sent) return false;
  }
  return true;
}

bool XConnection::click(WindowId window, int x, int y) {
  ErrorTrap trap(display_);
  int rootX = 0, rootY = 0;
  Window child = 0;
  // The extension works in root coordinates: for a window whose interior starts at (200, 100), a
  // click at (5, 7) goes to (205, 107). It lands on whatever is topmost at that point, so the
  // window must not be covered there.
  if (!XTranslateCoordinates(display_, window, root(), x, y, &rootX, &rootY, &child)) return false;
  const bool sent =
      XTestFakeMotionEvent(display_, DefaultScreen(display_), rootX, rootY, CurrentTime) &&
      XTestFakeButtonEvent(display_, Button1, True, CurrentTime) &&
      XTestFakeButtonEvent(display_, Button1, False, CurrentTime);
  XSync(display_, False);
  return sent && !trap.failed();
}

bool XConnection::doubleClick(WindowId window, int x, int y) {
  return click(window, x, y) && click(window, x, y);
}

bool XConnection::tapKeycode(unsigned code, const std::vector<KeySymbol>& modifiers) {
  ErrorTrap trap(display_);
  std::vector<KeyCode> held;
  for (KeySymbol m : modifiers) {
    const KeyCode c = XKeysymToKeycode(display_, m);
    // All modifiers are looked up before any is pressed, so this return leaves no key held down.
    if (c == 0) return false;
    held.push_back(c);
  }
  bool sent = true;
  // The call stands before && so that it runs even after an earlier failure. The other way round,
  // one failed press would skip the releases and leave keys held down for later input.
  for (KeyCode c : held) sent = XTestFakeKeyEvent(display_, c, True, CurrentTime) && sent;
  sent = XTestFakeKeyEvent(display_, code, True, CurrentTime) && sent;
  sent = XTestFakeKeyEvent(display_, code, False, CurrentTime) && sent;
  for (auto c = held.rbegin(); c != held.rend(); ++c)
    sent = XTestFakeKeyEvent(display_, *c, False, CurrentTime) && sent;
  XSync(display_, False);
  return sent && !trap.failed();
}

bool XConnection::typeKey(KeySymbol key, const std::vector<KeySymbol>& modifiers) {
  const KeyCode code = XKeysymToKeycode(display_, key);
  if (code == 0) return false;
  // On a US map '1' and '!' share a keycode. For '!' the first column holds '1' and the second
  // holds '!', so Shift is added; for '1' the first column matches and nothing is added.
  std::vector<KeySymbol> held = modifiers;
  // The symbol in the second column of its keycode is typed with Shift.
  if (XkbKeycodeToKeysym(display_, code, 0, 0) != key &&
      XkbKeycodeToKeysym(display_, code, 0, 1) == key)
    held.push_back(XK_Shift_L);
  return tapKeycode(code, held);
}

std::vector<unsigned> XConnection::spareKeycodes() {
  int first = 0, last = 0;
  XDisplayKeycodes(display_, &first, &last);
  int perCode = 0;
  // The table has one row of perCode symbols for each keycode, starting at first. With first 8 and
  // perCode 7, keycode 10 begins at index 14.
  KeySym* map = XGetKeyboardMapping(display_, KeyCode(first), last - first + 1, &perCode);
  if (!map) return {};
  std::vector<unsigned> spare;
  // From the top: the low keycodes are the keys a keyboard has.
  for (int code = last; code >= first; --code) {
    bool empty = true;
    for (int i = 0; i < perCode; ++i)
      empty = empty && map[(code - first) * perCode + i] == NoSymbol;
    if (empty) spare.push_back(unsigned(code));
  }
  XFree(map);
  return spare;
}

bool XConnection::typeText(const std::string& utf8) {
  // The text's characters as keysyms: Latin-1 characters are their own, the rest 0x1000000 +
  // the code point.
  std::vector<KeySymbol> keys;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto byte = static_cast<unsigned char>(utf8[i]);
    const int length = byte < 0x80 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
    // A character cut off at the end of the text fails the call before any key is pressed.
    if (i + length > utf8.size()) return false;
    // Keeps the payload bits of the lead byte. For 'ã' (0xC3 0xA3) the length is 2 and the mask
    // 0x1F, leaving 3; the next byte adds 0x23, giving (3 << 6) | 0x23 = 0xE3.
    char32_t cp = length == 1 ? byte : byte & (0xFF >> (length + 1));
    for (int k = 1; k < length; ++k)
      cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    i += length;
    // Line breaks and tabs become the keys a person would press. 'ã' stays 0xE3, while '€'
    // (0x20AC) becomes 0x10020AC.
    keys.push_back(cp == '\n'   ? XK_Return
                   : cp == '\t' ? XK_Tab
                   : cp < 0x100 ? KeySymbol(cp)
                                : KeySymbol(0x1000000 + cp));
  }
  // The characters the keymap lacks go on spare keycodes for the whole text. Clients fetch the
  // new keymap when told of the change, at a moment of their own choosing: changing it again
  // between characters could let a client read a map without the character it is about to
  // receive.
  std::map<KeySymbol, unsigned> remapped;
  std::vector<unsigned> spare = spareKeycodes();
  for (KeySymbol key : keys) {
    // A repeated character shares the keycode given to its first occurrence, so the number of
    // spare keycodes limits distinct characters, not the length of the text.
    if (XKeysymToKeycode(display_, key) != 0 || remapped.count(key)) continue;
    if (spare.empty()) return false;
    // The same symbol goes in the plain and the Shift column, so the keycode gives it either way
    // and can be tapped without modifiers.
    KeySym both[2] = {key, key};
    XChangeKeyboardMapping(display_, int(spare.back()), 2, both, 1);
    remapped[key] = spare.back();
    spare.pop_back();
  }
  if (!remapped.empty()) {
    // The sync proves only that the server has the new map; the pause gives clients time to fetch
    // it.
    XSync(display_, False);
    usleep(200000);
  }
  bool typed = true;
  for (KeySymbol key : keys) {
    const auto r = remapped.find(key);
    // A failed character does not stop the later ones, and the keymap is still restored below.
    typed = (r != remapped.end() ? tapKeycode(r->second, {}) : typeKey(key)) && typed;
  }
  if (!remapped.empty()) {
    // Restored once the client has surely taken the last character.
    usleep(300000);
    for (const auto& [key, code] : remapped) {
      // Empty columns make the keycode count as spare again for the next call.
      KeySym none[2] = {NoSymbol, NoSymbol};
      XChangeKeyboardMapping(display_, int(code), 2, none, 1);
    }
    XSync(display_, False);
  }
  return typed;
}

}  // namespace x11harness
