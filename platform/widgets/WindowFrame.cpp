#include "platform/widgets/WindowFrame.h"

#include <QWidget>
#include <QWindow>
#include <cmath>

#if PADRAO_WITH_XCB
#include <xcb/xcb.h>

#include <QGuiApplication>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>
#endif

#if PADRAO_WITH_XCB
namespace {

struct FreeDeleter {
  void operator()(void* p) const { std::free(p); }
};
template <class T>
using Reply = std::unique_ptr<T, FreeDeleter>;

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
  const Reply<xcb_intern_atom_reply_t> reply(
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::strlen(name), name), nullptr));
  return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// A property's 32-bit items; empty when the window is gone or lacks it.
std::vector<std::uint32_t> Items(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property,
                                 xcb_atom_t type) {
  const Reply<xcb_get_property_reply_t> reply(
      xcb_get_property_reply(c, xcb_get_property(c, 0, window, property, type, 0, 1024), nullptr));
  if (!reply || reply->type != type || reply->format != 32) return {};
  const auto* data = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
  return {data, data + xcb_get_property_value_length(reply.get()) / 4};
}

// True when a window manager runs on `root` and says it answers frame extent requests. Its
// check window must name itself: the root keeps the property of a window manager that has gone.
bool ManagerAnswersFrameRequests(xcb_connection_t* c, xcb_window_t root) {
  const xcb_atom_t check = Atom(c, "_NET_SUPPORTING_WM_CHECK");
  const auto manager = Items(c, root, check, XCB_ATOM_WINDOW);
  if (manager.size() != 1 || Items(c, manager[0], check, XCB_ATOM_WINDOW) != manager) return false;
  const xcb_atom_t request = Atom(c, "_NET_REQUEST_FRAME_EXTENTS");
  for (std::uint32_t atom : Items(c, root, Atom(c, "_NET_SUPPORTED"), XCB_ATOM_ATOM))
    if (atom == request) return true;
  return false;
}

// The frame extents in device pixels (left, right, top, bottom, as the property holds them).
std::optional<QMargins> RequestExtents(xcb_connection_t* c, xcb_window_t window,
                                       std::chrono::milliseconds timeout) {
  const Reply<xcb_query_tree_reply_t> tree(
      xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr));
  if (!tree || !ManagerAnswersFrameRequests(c, tree->root)) return std::nullopt;

  const xcb_atom_t extents = Atom(c, "_NET_FRAME_EXTENTS");
  xcb_client_message_event_t event{};
  event.response_type = XCB_CLIENT_MESSAGE;
  event.format = 32;
  event.window = window;
  event.type = Atom(c, "_NET_REQUEST_FRAME_EXTENTS");
  // A window manager that holds the screen but is still starting (a session that starts its
  // programs with it) drops what it is asked, so the request is made again until it is answered.
  constexpr std::chrono::milliseconds kAskAgainAfter(50);
  // Qt's own thread reads this connection's events, so the answer is looked for by reading the
  // property, not by waiting for its change notice.
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (auto nextAsk = std::chrono::steady_clock::now();;) {
    if (const auto now = std::chrono::steady_clock::now(); now >= nextAsk) {
      xcb_send_event(c, 0, tree->root,
                     XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                     reinterpret_cast<const char*>(&event));
      xcb_flush(c);
      nextAsk = now + kAskAgainAfter;
    }
    const auto e = Items(c, window, extents, XCB_ATOM_CARDINAL);
    if (e.size() == 4) return QMargins(int(e[0]), int(e[2]), int(e[1]), int(e[3]));
    if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

}  // namespace
#endif

std::optional<QMargins> RequestFrameMargins(QWidget& window, std::chrono::milliseconds timeout) {
#if PADRAO_WITH_XCB
  // Qt's offscreen platform offers the X11 interface too, without a connection.
  auto* x11 = qGuiApp && QGuiApplication::platformName() == QLatin1String("xcb")
                  ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>()
                  : nullptr;
  xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
  if (!connection || !window.isWindow()) return std::nullopt;
  const auto id = static_cast<xcb_window_t>(window.winId());
  const std::optional<QMargins> device = RequestExtents(connection, id, timeout);
  if (!device) return std::nullopt;
  // The window system counts device pixels; the widget, pixels scaled by the ratio.
  const qreal ratio = window.windowHandle() ? window.windowHandle()->devicePixelRatio() : 1.0;
  auto scaled = [ratio](int v) { return int(std::lround(v / ratio)); };
  return QMargins(scaled(device->left()), scaled(device->top()), scaled(device->right()),
                  scaled(device->bottom()));
#else
  (void)window;
  (void)timeout;
  return std::nullopt;
#endif
}
