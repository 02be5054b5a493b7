// What a user does, sent to real widgets through the application's event delivery, so event
// filters (the shortcut router) see it as they see input from the window system.
#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include "platform/widgets/Control.h"

namespace testsupport {

// Presses `key` in `target`; returns whether something took it.
inline bool PressKey(QWidget* target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                     bool autoRepeat = false) {
  QKeyEvent press(QEvent::KeyPress, key, modifiers, QString(), autoRepeat);
  QApplication::sendEvent(target, &press);
  return press.isAccepted();
}

// A left click, pressed and released in the middle of the control.
inline void Click(TControl& control) {
  const QPointF at(control.Width() / 2.0, control.Height() / 2.0);
  const QPointF global = control.Widget()->mapToGlobal(at);
  for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
    QMouseEvent event(type, at, global, Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                      Qt::NoModifier);
    QApplication::sendEvent(control.Widget(), &event);
  }
}

}  // namespace testsupport
