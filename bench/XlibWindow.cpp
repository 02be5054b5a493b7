// The floor for start-up: the main window drawn with raw Xlib, the least any X program must do to
// show it. The same size and header gradient, a title and a status bar text in the server's
// default font; closes when the window is asked to, as a window manager does.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstring>

#include "bench/HeaderGradient.h"

int main() {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return 1;
  const int screen = DefaultScreen(display);
  // A TrueColor visual of depth 24 takes 0xRRGGBB as the pixel value itself.
  const unsigned long face = 0xF0F0F0;
  Window window = XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0,
                                      header::kWindowWidth, header::kWindowHeight, 0, 0, face);
  XStoreName(display, window, "FMenu");
  Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
  XSetWMProtocols(display, window, &deleteWindow, 1);
  XSelectInput(display, window, ExposureMask);
  XMapWindow(display, window);
  GC gc = XCreateGC(display, window, 0, nullptr);

  const auto rows = header::RowColours();
  for (;;) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == Expose && event.xexpose.count == 0) {
      for (int y = 0; y < header::kHeight; ++y) {
        XSetForeground(display, gc, rows[std::size_t(y)]);
        XFillRectangle(display, window, gc, 0, y, header::kWidth, 1);
      }
      XSetForeground(display, gc, 0xA0A0A0);
      XDrawLine(display, window, gc, 0, header::kHeight, header::kWidth, header::kHeight);
      XSetForeground(display, gc, 0x000000);
      XDrawString(display, window, gc, header::kTitleLeft, 24, "FMenu", 5);
      const char* status = "xlib_window";
      XDrawString(display, window, gc, 4, header::kWindowHeight - 8, status, int(strlen(status)));
      XFlush(display);
    } else if (event.type == ClientMessage && Atom(event.xclient.data.l[0]) == deleteWindow) {
      break;
    }
  }
  XFreeGC(display, gc);
  XDestroyWindow(display, window);
  XCloseDisplay(display);
  return 0;
}
