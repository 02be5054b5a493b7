// The frame a window manager puts around a top-level window, learnt before the window is first
// mapped, so that a centred window can be placed frame included and never seen moving. Only X11
// window managers answer such a request; elsewhere there is nothing to learn and the frame, if
// any, is known once the window is shown.
// Internal to platform/widgets: for the layer's own sources, not installed.
#pragma once

#include <QMargins>
#include <chrono>
#include <optional>

class QWidget;

// Asks the window manager which frame it will give `window` (a top-level widget not yet shown)
// and waits at most `timeout` for the answer, in the widget's coordinates. Nothing when the
// platform is not X11, no window manager that answers such requests runs, or none answered in
// time. Creates the widget's native window on X11.
std::optional<QMargins> RequestFrameMargins(QWidget& window, std::chrono::milliseconds timeout);
