// The Qt widget behind a control: forwards painting and resizing to its control, with every
// exception stopped before it reaches Qt.
// Internal to platform/widgets: for the layer's own sources, not installed.
#pragma once

#include <QWidget>

class TControl;

class ControlWidgetAccess {
 public:
  static void Paint(TControl& control, QPainter& painter);
  static void Resized(TControl& control, int width, int height);
};

class ControlWidget : public QWidget {
 public:
  ControlWidget(TControl& control) : control_(&control) {}
  // The control is going away before its widget: stop forwarding.
  void Detach() { control_ = nullptr; }
  // The control behind the widget; nullptr once detached.
  TControl* Control() const { return control_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

  TControl* control_;
};
