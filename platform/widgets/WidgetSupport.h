// What the controls made over Qt's own widgets (edits, buttons) share: the link from the widget
// back to its control, the focus policy behind TabStop, and colours given through the palette.
// Included by the controls' sources only.
// Internal to platform/widgets: for the layer's own sources, not installed.
#pragma once

#include <QPalette>
#include <QString>
#include <QWidget>
#include <string>

#include "platform/widgets/Control.h"
#include "platform/widgets/QtConvert.h"

// A Qt widget class W that knows its control C until the control lets go of it: the control is
// destroyed before its widget, and events arriving in between must not reach it. The widget is
// made while the control's base part is still being built, when the object is not yet a C, so
// the link is kept as a TControl and taken as a C only when used.
template <class W, class C>
class LinkedWidget : public W {
 public:
  explicit LinkedWidget(TControl& control) : control_(&control) {}
  C* Control() const { return static_cast<C*>(control_); }
  void Detach() { control_ = nullptr; }

 private:
  TControl* control_;
};

// Tab reaches a control that has a tab stop; a click focuses it either way.
inline bool HasTabStop(const QWidget* w) { return w && (w->focusPolicy() & Qt::TabFocus); }
inline void SetTabStop(QWidget* w, bool value) {
  if (w) w->setFocusPolicy(value ? Qt::StrongFocus : Qt::ClickFocus);
}

// The control's colour as the widget's background role and its font colour as the text role.
inline void ApplyColors(QWidget* w, const TControl& c, QPalette::ColorRole background,
                        QPalette::ColorRole text) {
  if (!w) return;
  QPalette palette = w->palette();
  palette.setColor(background, ToQColor(c.Color()));
  palette.setColor(text, ToQColor(c.Font().Color()));
  w->setPalette(palette);
}

inline QString ToQString(const std::string& s) { return QString::fromStdString(s); }
inline std::string ToStdString(const QString& s) { return s.toStdString(); }
