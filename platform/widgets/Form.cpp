#include "platform/widgets/Form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMoveEvent>
#include <QPainter>
#include <QScreen>
#include <QShowEvent>
#include <QWindow>
#include <stdexcept>

#include "platform/widgets/Application.h"
#include "platform/widgets/Builder.h"
#include "platform/widgets/Buttons.h"
#include "platform/widgets/ControlWidget.h"
#include "platform/widgets/QtConvert.h"
#include "platform/widgets/WindowFrame.h"

// The window behind a form: reports shows and closes to its form.
class FormWidget : public ControlWidget {
 public:
  explicit FormWidget(TControl& form) : ControlWidget(form) {}
  TForm* Form() const { return static_cast<TForm*>(control_); }

 protected:
  void showEvent(QShowEvent* event) override {
    // Spontaneous shows come from the window system restoring a minimised window; only a
    // change from hidden to shown counts as showing the form.
    if (!control_ || event->spontaneous()) return;
    Guarded([&] { static_cast<TForm*>(control_)->WidgetShown(); });
  }
  void moveEvent(QMoveEvent* event) override {
    ControlWidget::moveEvent(event);
    // A window manager that frames the window moves it inside the frame.
    if (control_) Guarded([&] { static_cast<TForm*>(control_)->FrameMayHaveChanged(); });
  }
  void closeEvent(QCloseEvent* event) override {
    event->accept();
    if (!control_) return;
    Guarded([&] { static_cast<TForm*>(control_)->WidgetClosed(); });
  }
};

namespace {

// The shortcut code of a key press, or scNone for keys that have none.
TShortCut ShortCutFromKeyEvent(const QKeyEvent& event) {
  const int key = event.key();
  std::uint8_t vk = 0;
  if ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z)) {
    vk = std::uint8_t(key);  // the same codes
  } else if (key >= Qt::Key_F1 && key <= Qt::Key_F24) {
    vk = std::uint8_t(VK_F1 + (key - Qt::Key_F1));
  } else {
    static const std::pair<int, std::uint8_t> kKeys[] = {
        {Qt::Key_Escape, VK_ESCAPE},  {Qt::Key_Tab, VK_TAB},       {Qt::Key_Backtab, VK_TAB},
        {Qt::Key_Backspace, VK_BACK}, {Qt::Key_Return, VK_RETURN}, {Qt::Key_Enter, VK_RETURN},
        {Qt::Key_Space, VK_SPACE},    {Qt::Key_PageUp, VK_PRIOR},  {Qt::Key_PageDown, VK_NEXT},
        {Qt::Key_End, VK_END},        {Qt::Key_Home, VK_HOME},     {Qt::Key_Left, VK_LEFT},
        {Qt::Key_Up, VK_UP},          {Qt::Key_Right, VK_RIGHT},   {Qt::Key_Down, VK_DOWN},
        {Qt::Key_Insert, VK_INSERT},  {Qt::Key_Delete, VK_DELETE}};
    for (const auto& [qtKey, code] : kKeys)
      if (qtKey == key) vk = code;
  }
  if (vk == 0) return scNone;
  const Qt::KeyboardModifiers m = event.modifiers();
  return ShortCut(vk, (m & Qt::ShiftModifier ? scShift : 0) |
                          (m & Qt::ControlModifier ? scCtrl : 0) |
                          (m & Qt::AltModifier ? scAlt : 0));
}

// Sees every key press of the application first, before the focused control does, and hands it
// to the active form's actions: a shortcut works whichever control has the focus.
class ShortCutRouter : public QObject {
 public:
  using QObject::QObject;

  static void InstallOnce() {
    static QPointer<QObject> installed;
    if (!qApp || installed) return;
    installed = new ShortCutRouter(qApp);
    qApp->installEventFilter(installed);
  }

 protected:
  bool eventFilter(QObject* receiver, QEvent* event) override {
    if (event->type() != QEvent::KeyPress || !receiver->isWidgetType()) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // A held key repeats; a shortcut runs once per press, so holding F2 cannot confirm a chain
    // of dialogs.
    if (key->isAutoRepeat()) return false;
    auto* window = dynamic_cast<FormWidget*>(static_cast<QWidget*>(receiver)->window());
    // The form's window must be the one the keyboard types into. The window system's focus
    // window says so even where Qt's active-window record lags behind (a window hidden and
    // shown again on platforms that send no deactivation on hiding).
    if (!window ||
        !(window->isActiveWindow() ||
          (window->windowHandle() && QGuiApplication::focusWindow() == window->windowHandle())))
      return false;
    const TShortCut shortCut = ShortCutFromKeyEvent(*key);
    if (shortCut == scNone) return false;
    // A handler that throws still took the key: it must not travel on to the parent widgets,
    // where this filter would see it, and run the action, once more.
    bool taken = false;
    Guarded([&] {
      taken = true;
      TForm* form = window->Form();
      taken = form && form->IsShortCut(shortCut);
      // Enter and Esc no action took press the form's default and cancel buttons.
      if (form && !taken && (shortCut == ShortCut(VK_RETURN) || shortCut == ShortCut(VK_ESCAPE)))
        taken = PressDialogButton(*form, static_cast<QWidget*>(receiver),
                                  shortCut == ShortCut(VK_ESCAPE));
    });
    return taken;
  }
};

}  // namespace

TForm::TForm(TComponent* owner)
    : TControl(owner, [](TControl& self) -> QWidget* { return new FormWidget(self); }) {
  SetVisible(false);
  Font().SetPixelsPerInch(pixelsPerInch_);
  ShortCutRouter::InstallOnce();
}

TForm::~TForm() {
  *alive_ = false;
  if (modalLoop_) modalLoop_->exit();
  // Components hold widgets inside this form's window: free them while the window exists.
  DestroyComponents();
}

std::string TForm::ClassName() const { return class_ ? class_->className : kClassName; }

void TForm::SetPixelsPerInch(int ppi) {
  pixelsPerInch_ = ppi;
  Font().SetPixelsPerInch(ppi);
}

void TForm::Load(const FormClass& cls) {
  loadWarnings_ = BuildForm(*this, cls);
  class_ = &cls;
  ApplyTabOrder();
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
  if (!visible && modalLoop_) EndModal();
  TControl::SetVisible(visible);
  QWidget* w = Widget();
  if (!w || w->isVisible() == visible) return;
  if (visible && !placed_) {
    PlaceOnScreen();
    placed_ = true;
  }
  w->setVisible(visible);
}

namespace {
// How long a form waits, before it is first shown, for the window manager to tell its frame. A
// window manager that says it answers does so within milliseconds.
constexpr std::chrono::milliseconds kFrameAnswerTimeout(250);
}  // namespace

void TForm::PlaceOnScreen() {
  if (position_ != poScreenCenter && position_ != poDesktopCenter) return;
  QWidget* w = Widget();
  QScreen* screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  // Centring counts the frame the window system puts around the client area. A shown window's
  // frame is known; before the window is first shown the window manager is asked which frame it
  // will give, so the window appears where it belongs. Without an answer the frame is taken for
  // the client area, which is exact where nothing decorates windows, and FrameMayHaveChanged
  // places the window again once the frame is known.
  QSize frame = w->frameGeometry().size();
  if (!w->isVisible()) {
    const QMargins margins = RequestFrameMargins(*w, kFrameAnswerTimeout).value_or(QMargins());
    frame = w->size().grownBy(margins);
  }
  const QRect area = position_ == poDesktopCenter ? screen->virtualGeometry() : screen->geometry();
  int left = area.left() + (area.width() - frame.width()) / 2;
  int top = area.top() + (area.height() - frame.height()) / 2;
  // A frame larger than the screen keeps its top-left corner, where the caption and the close
  // button are, inside the part of the screen windows may use.
  const QRect available = position_ == poDesktopCenter ? screen->availableVirtualGeometry()
                                                       : screen->availableGeometry();
  if (frame.width() > area.width()) left = available.left();
  if (frame.height() > area.height()) top = available.top();
  placedFrameWidth_ = frame.width();
  placedFrameHeight_ = frame.height();
  SetBounds(left, top, Width(), Height());
  // A native window made before it is shown (to ask for its frame) would take a move as placing
  // its client area; the frame is what Left and Top place.
  if (!w->isVisible() && w->windowHandle()) w->windowHandle()->setFramePosition({left, top});
}

void TForm::FrameMayHaveChanged() {
  // Placed again only while the window stands where it was placed, by its frame or, where the
  // platform took the position for the client area's, by that: a window the user or the
  // program has moved since stays where it was put.
  QWidget* w = Widget();
  if (!w || !w->isVisible() || !placed_) return;
  const QRect frame = w->frameGeometry();
  const QPoint placedAt(Left(), Top());
  if (frame.topLeft() != placedAt && w->geometry().topLeft() != placedAt) return;
  // No frame yet is the window manager's frame not yet known here, not a frame taken away.
  if (frame.size() == w->size()) return;
  if (frame.width() == placedFrameWidth_ && frame.height() == placedFrameHeight_) return;
  PlaceOnScreen();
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
  FrameMayHaveChanged();
  if (OnShow) OnShow(this);
}

void TForm::WidgetClosed() {
  if (modalLoop_) return EndModal();
  Application.FormClosed(*this);
}

TModalResult TForm::ShowModal() {
  QWidget* w = Widget();
  if (Showing() || modalLoop_)
    throw std::logic_error("cannot show " + Name() + " modally: it is already shown");
  // A dialog belongs to the window it was opened over: it stays above it and has no taskbar
  // entry of its own.
  QWidget* over = QApplication::activeWindow();
  const Qt::WindowFlags flags = w->windowFlags();
  w->setWindowFlags((flags & ~Qt::WindowType_Mask) | Qt::Dialog);
  w->setWindowModality(Qt::ApplicationModal);
  if (over && over != w) {
    w->winId();
    w->windowHandle()->setTransientParent(over->windowHandle());
  }
  modalResult_ = mrNone;
  QEventLoop loop;
  modalLoop_ = &loop;
  const std::shared_ptr<bool> alive = alive_;
  Show();
  // The dialog takes the keyboard, so its shortcuts work at once.
  if (*alive && Showing()) w->activateWindow();
  // Unless a show handler already closed the form, wait until it closes. The loop also ends
  // when the application quits.
  if (*alive && modalLoop_) loop.exec(QEventLoop::DialogExec);
  if (!*alive) {
    Application.KeepExitTidyUpLast();
    return mrCancel;
  }
  if (modalLoop_) EndModal();
  w->setWindowModality(Qt::NonModal);
  w->setWindowFlags(flags);
  if (modalResult_ == mrNone) modalResult_ = mrCancel;
  // A dialog shown from main is often the program's last act before it returns.
  Application.KeepExitTidyUpLast();
  return modalResult_;
}

void TForm::SetModalResult(TModalResult result) {
  modalResult_ = result;
  if (modalLoop_ && result != mrNone) EndModal();
}

void TForm::EndModal() {
  QEventLoop* loop = modalLoop_;
  modalLoop_ = nullptr;
  SetVisible(false);
  loop->exit();
}

std::vector<TActionList*> TForm::ActionLists() const {
  std::vector<TActionList*> lists;
  for (TComponent* c : Components())
    if (auto* list = dynamic_cast<TActionList*>(c)) lists.push_back(list);
  return lists;
}

bool TForm::IsShortCut(TShortCut shortCut) {
  for (TActionList* list : ActionLists())
    if (TAction* action = list->FindShortCut(shortCut)) return action->Execute();
  return false;
}
