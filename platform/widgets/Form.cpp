#include "platform/widgets/Form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMoveEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScreen>
#include <QShowEvent>
#include <QWindow>
#include <algorithm>
#include <limits>
#include <stdexcept>

#include "platform/widgets/Application.h"
#include "platform/widgets/Builder.h"
#include "platform/widgets/Buttons.h"
#include "platform/widgets/ControlWidget.h"
#include "platform/widgets/Controls.h"
#include "platform/widgets/Menus.h"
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
  void resizeEvent(QResizeEvent* event) override {
    if (!control_) return;
    // The menu bar takes the top of the window; the rest is the form's client area.
    Guarded([&] {
      TForm& form = *Form();
      const int top = form.WidgetClientTop();
      if (QMenuBar* bar = form.menu_ ? form.menu_->Bar() : nullptr)
        bar->setGeometry(0, 0, event->size().width(), top);
      ControlWidgetAccess::Resized(form, event->size().width(), event->size().height() - top);
    });
  }
  void closeEvent(QCloseEvent* event) override {
    // The form hides, minimises or frees itself as its handlers decide; Qt only asks.
    event->ignore();
    if (!control_) return;
    Guarded([&] { static_cast<TForm*>(control_)->WidgetCloseRequested(); });
  }
  // Tab and Shift+Tab anywhere in the window come here: the form's own order decides.
  bool focusNextPrevChild(bool next) override {
    if (!control_) return QWidget::focusNextPrevChild(next);
    bool moved = false;
    Guarded([&] { moved = static_cast<TForm*>(control_)->SelectNext(next); });
    return moved;
  }
};

namespace {

// Frees a closed form from the event loop it was closed in: Qt delivers a deferred deletion only
// once control is back in that loop, so no handler of the form is still running. A child of the
// form's window, it goes with the form should something else free it first.
class FormReleaser : public QObject {
 public:
  FormReleaser(TForm& form, QWidget* window) : QObject(window), form_(&form) {}

 protected:
  bool event(QEvent* event) override {
    if (event->type() != QEvent::DeferredDelete) return QObject::event(event);
    // Freeing the form frees its window and, with it, this object.
    delete form_;
    return true;
  }

 private:
  TForm* form_;
};

Qt::WindowFlags BorderFlags(TFormBorderStyle style) {
  switch (style) {
    case bsNone:
      return Qt::Window | Qt::FramelessWindowHint;
    case bsSingle:
      return Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
             Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
             Qt::MSWindowsFixedSizeDialogHint;
    case bsDialog:
      return Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
             Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint;
    case bsSizeable:
      break;
  }
  return Qt::Window;
}

bool DefaultPosition(TPosition p) { return p == poDefault || p == poDefaultPosOnly; }
bool DefaultSize(TPosition p) { return p == poDefault || p == poDefaultSizeOnly; }

}  // namespace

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

// Alt and a shown label's accelerator give the focus to the control the label names.
bool FocusByLabel(TForm& form, TShortCut shortCut) {
  for (TComponent* c : form.Components()) {
    auto* label = dynamic_cast<TLabel*>(c);
    if (!label) continue;
    const char accelerator = label->Accelerator();
    TControl* target = label->FocusControl();
    if (!accelerator || shortCut != ShortCut(std::uint8_t(accelerator), scAlt) || !target ||
        !label->Widget() || !label->Widget()->isVisible() || !target->CanFocus())
      continue;
    target->SetFocus();
    return true;
  }
  return false;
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
      taken = form && (form->IsShortCut(shortCut) || FocusByLabel(*form, shortCut));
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
  SetMenu(nullptr);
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
}

void TForm::DoCreate() {
  if (OnCreate) Guarded([&] { OnCreate(this); });
}

void TForm::Show() { SetVisible(true); }
void TForm::Hide() { SetVisible(false); }

void TForm::Close() { TryClose(mrCancel); }

void TForm::WidgetCloseRequested() { TryClose(mrCancel); }

bool TForm::CloseQuery() {
  bool canClose = true;
  if (!OnCloseQuery) return true;
  try {
    OnCloseQuery(this, canClose);
  } catch (...) {
    HandleExceptionFromEvent(std::current_exception());
    return false;
  }
  return canClose;
}

bool TForm::TryClose(TModalResult result) {
  // A handler that closes the form again while it is asked is answered by the first close.
  if (closing_) return false;
  const std::shared_ptr<bool> alive = alive_;
  closing_ = true;
  TCloseAction action = caHide;
  bool canClose = CloseQuery();
  if (*alive && canClose && OnClose) {
    try {
      OnClose(this, action);
    } catch (...) {
      canClose = false;
      HandleExceptionFromEvent(std::current_exception());
    }
  }
  // A handler that freed the form has closed it for good.
  if (!*alive) return true;
  closing_ = false;
  if (!canClose || action == caNone) return false;
  const bool ownedByApplication = Owner() == &Application;
  if (modalLoop_) {
    modalResult_ = result;
    EndModal();
    if (action == caFree && ownedByApplication) Release();
    return true;
  }
  if (this == Application.MainForm()) {
    Hide();
    Application.FormClosed(*this);
    return true;
  }
  switch (action) {
    case caMinimize:
      // A hidden form stays hidden: minimising would show it.
      if (Showing()) Widget()->showMinimized();
      break;
    case caFree:
      Hide();
      if (ownedByApplication) Release();
      break;
    default:
      Hide();
      break;
  }
  return true;
}

void TForm::Release() {
  if (Widget()) (new FormReleaser(*this, Widget()))->deleteLater();
}

bool TForm::Showing() const { return Widget() && Widget()->isVisible(); }

void TForm::SetVisible(bool visible) {
  if (!visible && Showing()) {
    // Shown again, the form gives the focus back to the control that had it.
    if (TControl* focused = ActiveControl()) {
      activeControl_ = focused;
      activeWidget_ = focused->Widget();
    }
  }
  if (!visible && modalLoop_) EndModal();
  TControl::SetVisible(visible);
  QWidget* w = Widget();
  // Hidden by its own OnShow: Qt maps the window once the show handlers are done, whatever they
  // did, so the window is hidden when the show is over (below).
  if (!visible && showingWindow_) return;
  if (!w || w->isVisible() == visible) return;
  if (visible && !placed_) {
    if (DefaultSize(position_)) {
      // The window system has no say in sizes here; a new window gets three quarters of its
      // screen's available area.
      QScreen* screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
      if (screen) {
        const QRect area = screen->availableGeometry();
        SetBounds(Left(), Top(), std::min(area.width() * 3 / 4, kMaxControlExtent),
                  std::min(area.height() * 3 / 4, kMaxControlExtent));
      }
    }
    PlaceOnScreen();
    placed_ = true;
    automaticLeft_ = Left();
    automaticTop_ = Top();
  }
  showingWindow_ = visible;
  w->setVisible(visible);
  showingWindow_ = false;
  if (visible && !Visible()) w->setVisible(false);
}

void TForm::SetPosition(TPosition position) {
  position_ = position;
  // A window Qt has not been told to move is placed by the window system when first shown.
  QWidget* w = Widget();
  if (DefaultPosition(position) && w && !w->testAttribute(Qt::WA_WState_Created))
    w->setAttribute(Qt::WA_Moved, false);
}

bool TForm::PositionAutomatic() const {
  return DefaultPosition(position_) &&
         (!placed_ || (Left() == automaticLeft_ && Top() == automaticTop_));
}

void TForm::SetBorderStyle(TFormBorderStyle style) {
  borderStyle_ = style;
  ApplyBorderStyle();
}

void TForm::ApplyBorderStyle() {
  QWidget* w = Widget();
  if (!w) return;
  Qt::WindowFlags flags = BorderFlags(borderStyle_);
  // A modal form stays a dialog until ShowModal ends and restores its flags.
  if (modalLoop_) flags = (flags & ~Qt::WindowType_Mask) | Qt::Dialog;
  if (w->windowFlags() != flags) {
    // New flags hide a shown window; it is shown again, which is no new show of the form.
    const bool shown = w->isVisible();
    w->setWindowFlags(flags);
    if (shown) {
      restyling_ = true;
      w->show();
      restyling_ = false;
    }
  }
  ApplyFixedSize();
}

void TForm::ApplyFixedSize() {
  QWidget* w = Widget();
  if (borderStyle_ != bsSizeable) {
    w->setFixedSize(Width(), Height() + WidgetClientTop());
  } else if (w->minimumSize() != QSize(0, 0) ||
             w->maximumSize() != QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX)) {
    w->setMinimumSize(0, 0);
    w->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  }
}

namespace {
// How long a form waits, before it is first shown, for the window manager to tell its frame. A
// window manager that says it answers does so within milliseconds.
constexpr std::chrono::milliseconds kFrameAnswerTimeout(250);
}  // namespace

void TForm::PlaceOnScreen() {
  const TForm* over = position_ == poMainFormCenter    ? Application.MainForm()
                      : position_ == poOwnerFormCenter ? dynamic_cast<TForm*>(Owner())
                                                       : nullptr;
  if (over == this || (over && !over->Showing())) over = nullptr;
  if (position_ != poScreenCenter && position_ != poDesktopCenter && !over &&
      position_ != poMainFormCenter && position_ != poOwnerFormCenter)
    return;
  QWidget* w = Widget();
  QScreen* screen = over ? over->Widget()->screen() : w->screen();
  if (!screen) screen = QGuiApplication::primaryScreen();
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
  const QRect area = over                           ? over->Widget()->frameGeometry()
                     : position_ == poDesktopCenter ? screen->virtualGeometry()
                                                    : screen->geometry();
  int left = area.left() + (area.width() - frame.width()) / 2;
  int top = area.top() + (area.height() - frame.height()) / 2;
  // A frame larger than the screen keeps its top-left corner, where the caption and the close
  // button are, inside the part of the screen windows may use; one centred over a form near
  // the screen's edge is kept on the screen.
  const QRect available = position_ == poDesktopCenter ? screen->availableVirtualGeometry()
                                                       : screen->availableGeometry();
  if (over) {
    left = std::clamp(left, available.left(),
                      std::max(available.left(), available.right() + 1 - frame.width()));
    top = std::clamp(top, available.top(),
                     std::max(available.top(), available.bottom() + 1 - frame.height()));
  }
  if (frame.width() > (over ? available : area).width()) left = available.left();
  if (frame.height() > (over ? available : area).height()) top = available.top();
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
  // A window of fixed size takes its new size as its only one.
  ApplyFixedSize();
  // For a window, move() places the frame and resize() sizes the client area and the menu bar.
  w->resize(Width(), Height() + WidgetClientTop());
  if (!PositionAutomatic()) w->move(Left(), Top());
}

int TForm::WidgetClientTop() const { return menu_ ? menu_->BarHeight() : 0; }

void TForm::SetMenu(TMainMenu* menu) {
  if (menu == menu_) return;
  if (menu_) menu_->ShowIn(nullptr);
  // A menu bar is shown by one form at a time.
  if (menu && menu->Form()) menu->Form()->SetMenu(nullptr);
  menu_ = menu;
  if (menu_) menu_->ShowIn(this);
  MenuBarChanged();
}

void TForm::MenuBarChanged() {
  if (QMenuBar* bar = menu_ ? menu_->Bar() : nullptr)
    bar->setGeometry(0, 0, Width(), WidgetClientTop());
  ApplyBounds();
  ApplyChildBounds();
}

void TForm::CaptionChanged() {
  if (Widget()) Widget()->setWindowTitle(QString::fromStdString(Caption()));
}

void TForm::Paint(QPainter& painter) {
  painter.fillRect(0, 0, Width(), WidgetClientTop() + Height(), ToQColor(Color()));
}

void TForm::WidgetShown() {
  if (restyling_) return;
  FrameMayHaveChanged();
  const std::shared_ptr<bool> alive = alive_;
  if (OnShow) OnShow(this);
  if (*alive && Showing()) FocusFirstControl();
}

void TForm::FocusFirstControl() {
  TControl* target = ActiveControl();
  if (!target || !target->CanFocus()) {
    const std::vector<TControl*> stops = TabStops();
    target = stops.empty() ? nullptr : stops.front();
  }
  if (target) target->SetFocus();
}

void TForm::Loaded() {
  TControl::Loaded();
  // Qt's own focus chain (followed where Qt moves the focus by itself) in the form's Tab order.
  const std::vector<TControl*> stops = TabStops();
  for (std::size_t i = 1; i < stops.size(); ++i)
    QWidget::setTabOrder(stops[i - 1]->Widget(), stops[i]->Widget());
}

void TForm::CollectInTabOrder(const TControl& parent, std::vector<TControl*>& out) const {
  std::vector<TControl*> children = parent.Controls();
  // Controls without a TabOrder (-1) follow those with one; equal orders keep creation order.
  auto key = [](const TControl* c) {
    return c->TabOrder() < 0 ? std::numeric_limits<int>::max() : c->TabOrder();
  };
  std::stable_sort(children.begin(), children.end(),
                   [&](const TControl* a, const TControl* b) { return key(a) < key(b); });
  for (TControl* c : children) {
    out.push_back(c);
    CollectInTabOrder(*c, out);
  }
}

std::vector<TControl*> TForm::TabStops() const {
  std::vector<TControl*> all, stops;
  CollectInTabOrder(*this, all);
  for (TControl* c : all)
    if (c->TabStop() && c->CanFocus()) stops.push_back(c);
  return stops;
}

bool TForm::SelectNext(bool forward) {
  std::vector<TControl*> all;
  CollectInTabOrder(*this, all);
  // The focused control: the deepest whose widget is, or holds, the window's focus widget.
  const QWidget* focus = Widget() ? Widget()->focusWidget() : nullptr;
  std::ptrdiff_t current = -1;
  for (std::size_t i = 0; focus && i < all.size(); ++i) {
    const QWidget* w = all[i]->Widget();
    if (w && (w == focus || w->isAncestorOf(focus))) current = std::ptrdiff_t(i);
  }
  const auto n = std::ptrdiff_t(all.size());
  if (n == 0) return false;
  // From the focused control, or from before the first (after the last) when none has it.
  std::ptrdiff_t i = current >= 0 ? current : (forward ? -1 : n);
  for (std::ptrdiff_t step = 0; step < n; ++step) {
    i = forward ? (i + 1) % n : (i - 1 + n) % n;
    TControl* c = all[std::size_t(i)];
    if (c->TabStop() && c->CanFocus()) {
      if (std::ptrdiff_t(i) == current) return false;
      c->SetFocus();
      return true;
    }
  }
  return false;
}

TControl* TForm::ActiveControl() const {
  if (const QWidget* focus = Showing() ? Widget()->focusWidget() : nullptr) {
    std::vector<TControl*> all;
    CollectInTabOrder(*this, all);
    TControl* found = nullptr;
    for (TControl* c : all)
      if (c->Widget() && (c->Widget() == focus || c->Widget()->isAncestorOf(focus))) found = c;
    if (found) return found;
  }
  return activeWidget_ ? activeControl_ : nullptr;
}

void TForm::SetActiveControl(TControl* control) {
  if (control) {
    const TControl* c = control->Parent();
    while (c && c != this) c = c->Parent();
    if (!c)
      throw std::invalid_argument("cannot make " + control->Name() + " the active control of " +
                                  Name() + ": it is not on the form");
  }
  activeControl_ = control;
  activeWidget_ = control ? control->Widget() : nullptr;
  if (control && Showing() && control->CanFocus()) control->SetFocus();
}

TModalResult TForm::ShowModal() {
  QWidget* w = Widget();
  if (Showing() || modalLoop_)
    throw std::logic_error("cannot show " + Name() + " modally: it is already shown");
  // A dialog belongs to the window it was opened over: it stays above it and has no taskbar
  // entry of its own.
  QWidget* over = QApplication::activeWindow();
  w->setWindowFlags((w->windowFlags() & ~Qt::WindowType_Mask) | Qt::Dialog);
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
  ApplyBorderStyle();
  if (modalResult_ == mrNone) modalResult_ = mrCancel;
  // A dialog shown from main is often the program's last act before it returns.
  Application.KeepExitTidyUpLast();
  return modalResult_;
}

void TForm::SetModalResult(TModalResult result) {
  modalResult_ = result;
  if (!modalLoop_ || result == mrNone) return;
  // Ending the dialog closes it, so OnCloseQuery and OnClose may keep it open.
  const std::shared_ptr<bool> alive = alive_;
  if (!TryClose(result) && *alive) modalResult_ = mrNone;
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

// With the form rather than the menus: every form runs it when it is built, and a program
// without menus then runs none of the menus' code.
std::vector<TMenuItem*> ShortCutMenuItems(const TForm& form) {
  std::vector<TMenuItem*> items;
  for (TComponent* c : form.Components()) {
    auto* item = dynamic_cast<TMenuItem*>(c);
    if (!item) continue;
    const TMenu* menu = item->Menu();
    if (menu && (menu == form.Menu() || dynamic_cast<const TPopupMenu*>(menu)))
      items.push_back(item);
  }
  return items;
}

bool TForm::IsShortCut(TShortCut shortCut) {
  if (shortCut == scNone) return false;
  for (TActionList* list : ActionLists())
    if (TAction* action = list->FindShortCut(shortCut)) return action->Execute();
  for (TMenuItem* item : ShortCutMenuItems(*this))
    if (item->ShortCut() == shortCut) return item->Click();
  return false;
}
