#include "testing/FormTester.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <optional>
#include <ostream>

#include "platform/widgets/Application.h"
#include "platform/widgets/ControlWidget.h"

namespace formtest {

std::string Describe(const DialogState& state) {
  if (state.open) return "still open";
  static const char* const kNames[] = {"mrNone",   "mrOk",  "mrCancel", "mrAbort", "mrRetry",
                                       "mrIgnore", "mrYes", "mrNo",     "mrClose"};
  if (state.result >= 0 && state.result < int(std::size(kNames)))
    return std::string("ended with ") + kNames[state.result];
  return "ended with result " + std::to_string(state.result);
}

std::ostream& operator<<(std::ostream& out, const DialogState& state) {
  return out << Describe(state);
}

namespace {

// The form whose window `window` is, or nullptr.
TForm* FormOfWindow(QWidget* window) {
  auto* widget = dynamic_cast<ControlWidget*>(window);
  return widget ? dynamic_cast<TForm*>(widget->Control()) : nullptr;
}

std::string NameOf(const TForm& form) { return form.ClassName(); }

std::string NameOf(QWidget* window) {
  if (!window) return "no window";
  if (TForm* form = FormOfWindow(window)) return NameOf(*form);
  return "the window \"" + window->windowTitle().toStdString() + "\"";
}

// Which window has the keyboard, for messages.
std::string KeyboardHolder() {
  QWindow* focus = QGuiApplication::focusWindow();
  if (!focus) return "no window has it";
  for (QWidget* window : QApplication::topLevelWidgets())
    if (window->windowHandle() == focus) return NameOf(window) + " has it";
  return "the window \"" + focus->title().toStdString() + "\" has it";
}

// How ShowModal will report the dialog: a dialog closed without a result ends with mrCancel.
DialogState StateOf(const TForm& form) {
  if (form.Modal()) return StillOpen();
  return Ended(form.ModalResult() == mrNone ? mrCancel : form.ModalResult());
}

// Ends the innermost modal dialog without asking its handlers, so its ShowModal returns.
void EndModalWidget(QWidget* modal) {
  if (TForm* form = FormOfWindow(modal); form && form->Modal())
    form->Hide();
  else
    modal->close();
}

// Waits until `form`'s window has the keyboard. Where no window has it, as after a nested dialog
// closed on a platform without a window manager to hand it back, the window asks for it.
bool WaitForKeyboard(TForm& form, std::chrono::milliseconds limit) {
  const QPointer<QWidget> window = form.Widget();
  const auto deadline = std::chrono::steady_clock::now() + limit;
  bool asked = false;
  while (window && form.Modal() && QGuiApplication::focusWindow() != window->windowHandle()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    if (!QGuiApplication::focusWindow() && !asked) {
      window->activateWindow();
      asked = true;
    }
    QTest::qWait(5);
  }
  return window && form.Modal();
}

// What the keyboard of `form` types into: Qt's keyboard grabber or open popup first, as the
// window system delivers keys, then the focused control of the form's window, else the window.
QWidget* KeyboardTarget(TForm& form, const Limits& limits, const std::string& step) {
  if (!form.Modal())
    throw Error(step + ": " + NameOf(form) + " has already " + Describe(StateOf(form)));
  if (QWidget* grabber = QWidget::keyboardGrabber()) return grabber;
  if (QWidget* popup = QApplication::activePopupWidget())
    return popup->focusWidget() ? popup->focusWidget() : popup;
  QWidget* window = form.Widget();
  if (!WaitForKeyboard(form, limits.focus))
    throw Error(step + ": " + NameOf(form) + " does not have the keyboard; " + KeyboardHolder());
  QWidget* focus = QApplication::focusWidget();
  return focus && focus->window() == window ? focus : window;
}

// A handler that throws opens the application's error box; a step that caused one failed.
void CheckNoErrorBox(const std::string& step) {
  QMessageBox* box = Application.ErrorBox();
  if (!box || !box->isVisible()) return;
  const std::string text = box->text().toStdString();
  box->close();
  QApplication::processEvents();
  throw Error(step + ": a handler failed: " + text);
}

// Sends a key press and its release, as the window system's key reaches the focused widget
// once it arrives at the window; whether the press was taken.
bool SendKey(TForm& form, const Limits& limits, int key, Qt::KeyboardModifiers modifiers,
             const QString& text, const std::string& step) {
  QWidget* target = KeyboardTarget(form, limits, step);
  QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
  QApplication::sendEvent(target, &press);
  const bool taken = press.isAccepted();
  // The release goes where the keyboard is now: Space on a button clicks it on the release.
  if (QWidget* now = QApplication::focusWidget()) {
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(now, &release);
  }
  QApplication::processEvents();
  CheckNoErrorBox(step);
  return taken;
}

struct QtKey {
  int key = 0;
  Qt::KeyboardModifiers modifiers;
  QString text;
};

QtKey QtKeyOf(TShortCut shortCut) {
  QtKey k;
  if (shortCut & scShift) k.modifiers |= Qt::ShiftModifier;
  if (shortCut & scCtrl) k.modifiers |= Qt::ControlModifier;
  if (shortCut & scAlt) k.modifiers |= Qt::AltModifier;
  const bool typing = !(shortCut & (scCtrl | scAlt));
  const int vk = shortCut & 0xFF;
  if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z')) {
    k.key = vk;
    if (typing) k.text = (shortCut & scShift) ? QChar(vk) : QChar(vk).toLower();
    return k;
  }
  if (vk >= VK_F1 && vk <= VK_F24) {
    k.key = Qt::Key_F1 + (vk - VK_F1);
    return k;
  }
  struct Named {
    std::uint8_t vk;
    int key;
    const char* text;
  };
  static const Named kKeys[] = {{VK_ESCAPE, Qt::Key_Escape, "\x1b"},
                                {VK_RETURN, Qt::Key_Return, "\r"},
                                {VK_TAB, Qt::Key_Tab, "\t"},
                                {VK_BACK, Qt::Key_Backspace, "\b"},
                                {VK_SPACE, Qt::Key_Space, " "},
                                {VK_DELETE, Qt::Key_Delete, "\x7f"},
                                {VK_INSERT, Qt::Key_Insert, ""},
                                {VK_PRIOR, Qt::Key_PageUp, ""},
                                {VK_NEXT, Qt::Key_PageDown, ""},
                                {VK_END, Qt::Key_End, ""},
                                {VK_HOME, Qt::Key_Home, ""},
                                {VK_LEFT, Qt::Key_Left, ""},
                                {VK_UP, Qt::Key_Up, ""},
                                {VK_RIGHT, Qt::Key_Right, ""},
                                {VK_DOWN, Qt::Key_Down, ""}};
  for (const Named& n : kKeys)
    if (n.vk == vk) {
      k.key = n.key;
      if (typing) k.text = QString::fromLatin1(n.text);
      // The window system reports Shift+Tab as its own key.
      if (n.key == Qt::Key_Tab && (shortCut & scShift)) k.key = Qt::Key_Backtab;
      return k;
    }
  throw Error("no key on the keyboard gives " + ShortCutToText(shortCut));
}

}  // namespace

bool ModalDialog::Press(TShortCut key) {
  const QtKey k = QtKeyOf(key);
  return SendKey(form_, limits_, k.key, k.modifiers, k.text, "pressing " + ShortCutToText(key));
}

bool ModalDialog::Type(std::string_view text) {
  bool all = true;
  const std::string step = "typing \"" + std::string(text) + "\"";
  for (const char32_t c : QString::fromUtf8(text.data(), qsizetype(text.size())).toUcs4()) {
    QtKey k;
    if (c == '\n') {
      k = {Qt::Key_Return, {}, "\r"};
    } else if (c == '\t') {
      k = {Qt::Key_Tab, {}, "\t"};
    } else {
      const QString typed = QString::fromUcs4(&c, 1);
      const QString upper = typed.toUpper();
      // Qt's key codes are the upper case characters; an upper case letter comes with Shift.
      k.key = upper.size() == 1 ? upper[0].unicode() : int(c);
      if (typed != typed.toLower()) k.modifiers = Qt::ShiftModifier;
      k.text = typed;
    }
    all = SendKey(form_, limits_, k.key, k.modifiers, k.text, step) && all;
  }
  return all;
}

void ModalDialog::Click(const std::string& name) {
  const std::string step = "clicking " + name;
  if (!form_.Modal())
    throw Error(step + ": " + NameOf(form_) + " has already " + Describe(State()));
  auto* control = dynamic_cast<TControl*>(form_.FindComponent(name));
  if (!control || control == &form_)
    throw Error(step + ": " + NameOf(form_) + " has no control called " + name);
  QWidget* widget = control->Widget();
  if (!widget->isVisible()) throw Error(step + ": " + name + " is not showing");
  QWidget* window = form_.Widget();
  const QPoint at = widget->mapTo(window, widget->rect().center());
  QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
  QApplication::processEvents();
  CheckNoErrorBox(step);
}

void ModalDialog::CloseWindow() {
  if (!form_.Modal())
    throw Error("closing the window: " + NameOf(form_) + " has already " + Describe(State()));
  form_.Widget()->close();
  QApplication::processEvents();
  CheckNoErrorBox("closing the window");
}

DialogState ModalDialog::State() const { return StateOf(form_); }

std::string ModalDialog::FocusedControl() const {
  // Controls over Qt's own widgets may give the focus to a widget inside theirs.
  for (QWidget* w = QApplication::focusWidget(); w && w != form_.Widget(); w = w->parentWidget())
    for (TComponent* c : form_.Components())
      if (auto* control = dynamic_cast<TControl*>(c); control && control->Widget() == w)
        return control->Name();
  return "";
}

struct NextDialog::Run {
  std::function<void(ModalDialog&)> steps;
  Limits limits;
  TForm* only = nullptr;
  // The dialog that was modal when this was armed: the steps' own dialog, for a nested one.
  QPointer<QWidget> before;
  QTimer watch, limit;
  bool shown = false;
  std::optional<DialogState> state;
  std::string error;
  std::exception_ptr thrown;

  void Look() {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || modal == before) return;
    TForm* form = FormOfWindow(modal);
    if (!form || (only && form != only) || !form->Modal()) return;
    watch.stop();
    shown = true;
    const QPointer<QWidget> window = modal;
    const auto deadline = std::chrono::steady_clock::now() + limits.focus;
    while (QGuiApplication::focusWindow() != modal->windowHandle()) {
      if (!window || !form->Modal()) {
        error = NameOf(*form) + " " + Describe(StateOf(*form)) +
                " before it had the keyboard: the test's steps never ran";
        return;
      }
      if (std::chrono::steady_clock::now() > deadline) {
        error = NameOf(*form) + " never had the keyboard in " +
                std::to_string(limits.focus.count()) + " ms (" + KeyboardHolder() +
                "): the test's steps never ran";
        form->Hide();
        return;
      }
      QTest::qWait(5);
    }
    ModalDialog dialog(*form, limits);
    try {
      steps(dialog);
    } catch (...) {
      thrown = std::current_exception();
    }
    // What the last step set going from the event loop (an accessible press) happens first.
    QApplication::processEvents();
    if (!window) return;  // freed by the steps
    state = dialog.State();
    // Still open: hidden without asking its handlers, so ShowModal returns.
    if (form->Modal()) form->Hide();
  }

  void TimeUp() {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || modal == before) return;
    if (error.empty())
      error =
          NameOf(modal) + " was still open after " + std::to_string(limits.dialog.count()) + " ms";
    EndModalWidget(modal);
  }
};

NextDialog::NextDialog(std::function<void(ModalDialog&)> steps, Limits limits)
    : NextDialog(std::move(steps), limits, nullptr) {}

NextDialog::NextDialog(std::function<void(ModalDialog&)> steps, Limits limits, TForm* only)
    : run_(std::make_unique<Run>()) {
  run_->steps = std::move(steps);
  run_->limits = limits;
  run_->only = only;
  run_->before = QApplication::activeModalWidget();
  QObject::connect(&run_->watch, &QTimer::timeout, [run = run_.get()] { run->Look(); });
  run_->watch.start(5);
  // Again at each interval, until every dialog of the run has gone.
  QObject::connect(&run_->limit, &QTimer::timeout, [run = run_.get()] { run->TimeUp(); });
  run_->limit.start(limits.dialog);
}

NextDialog::~NextDialog() = default;

DialogState NextDialog::Finish() {
  run_->watch.stop();
  run_->limit.stop();
  if (!run_->error.empty()) throw Error(run_->error);
  if (run_->thrown) std::rethrow_exception(run_->thrown);
  if (!run_->shown)
    throw Error(run_->only ? NameOf(*run_->only) +
                                 " ended before it had the keyboard: the test's "
                                 "steps never ran"
                           : "no dialog was shown modally");
  if (!run_->state) throw Error("the test's steps freed the dialog");
  return *run_->state;
}

DialogState RunModal(TForm& form, const std::function<void(ModalDialog&)>& steps, Limits limits) {
  NextDialog next(steps, limits, &form);
  form.ShowModal();
  return next.Finish();
}

}  // namespace formtest
