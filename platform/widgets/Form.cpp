#include "platform/widgets/Form.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QShowEvent>

#include "platform/widgets/Application.h"
#include "platform/widgets/Builder.h"
#include "platform/widgets/ControlWidget.h"
#include "platform/widgets/QtConvert.h"

// The window behind a form: reports shows and closes to its form.
class FormWidget : public ControlWidget {
 public:
  explicit FormWidget(TControl& form) : ControlWidget(form) {}

 protected:
  void showEvent(QShowEvent* event) override {
    // Spontaneous shows come from the window system restoring a minimised window; only a
    // change from hidden to shown counts as showing the form.
    if (!control_ || event->spontaneous()) return;
    Guarded([&] { static_cast<TForm*>(control_)->WidgetShown(); });
  }
  void closeEvent(QCloseEvent* event) override {
    event->accept();
    if (!control_) return;
    Guarded([&] { static_cast<TForm*>(control_)->WidgetClosed(); });
  }
};

TForm::TForm(TComponent* owner)
    : TControl(owner, [](TControl& self) -> QWidget* { return new FormWidget(self); }) {
  SetVisible(false);
  Font().SetPixelsPerInch(pixelsPerInch_);
}

TForm::~TForm() {
  // Components hold widgets inside this form's window: free them while the window exists.
  DestroyComponents();
}

std::string TForm::ClassName() const { return class_ ? class_->className : kClassName; }

void TForm::SetPixelsPerInch(int ppi) {
  pixelsPerInch_ = ppi;
  Font().SetPixelsPerInch(ppi);
}

void TForm::Load(const FormClass& cls) {
  BuildForm(*this, cls);
  class_ = &cls;
}

void TForm::DoCreate() {
  if (OnCreate) Guarded([&] { OnCreate(this); });
}

void TForm::Show() { SetVisible(true); }
void TForm::Hide() { SetVisible(false); }

void TForm::Close() {
  if (Widget()) Widget()->close();
}

bool TForm::Showing() const { return Widget() && Widget()->isVisible(); }

void TForm::SetVisible(bool visible) {
  TControl::SetVisible(visible);
  QWidget* w = Widget();
  if (!w || w->isVisible() == visible) return;
  if (visible && !placed_) {
    PlaceOnScreen();
    placed_ = true;
  }
  w->setVisible(visible);
}

void TForm::PlaceOnScreen() {
  if (position_ != poScreenCenter && position_ != poDesktopCenter) return;
  QScreen* screen = Widget()->screen() ? Widget()->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  // The window system adds its frame once the window is mapped; before that the frame is the
  // client area, which is exact where no window manager decorates windows.
  const QRect area = position_ == poDesktopCenter ? screen->virtualGeometry() : screen->geometry();
  const QSize frame = Widget()->frameGeometry().size();
  const int left = area.left() + (area.width() - frame.width()) / 2;
  const int top = area.top() + (area.height() - frame.height()) / 2;
  SetBounds(left, top, Width(), Height());
}

void TForm::ApplyBounds() {
  QWidget* w = Widget();
  if (!w) return;
  // For a window, move() places the frame and resize() sizes the client area.
  w->resize(Width(), Height());
  w->move(Left(), Top());
}

void TForm::CaptionChanged() {
  if (Widget()) Widget()->setWindowTitle(QString::fromStdString(Caption()));
}

void TForm::Paint(QPainter& painter) {
  painter.fillRect(0, 0, Width(), Height(), ToQColor(Color()));
}

void TForm::WidgetShown() {
  // The window system may add a frame on showing; centring counts the whole frame.
  if (!centredWithFrame_ && Widget()->frameGeometry().size() != Widget()->size()) {
    centredWithFrame_ = true;
    PlaceOnScreen();
  }
  if (OnShow) OnShow(this);
}

void TForm::WidgetClosed() { Application.FormClosed(*this); }
