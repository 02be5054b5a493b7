// Drives forms in tests as their user would: makes a form of a class as the program makes it,
// shows it modally, waits until it has the keyboard, presses keys and clicks controls with real
// Qt events through the widget that has the focus, and tells whether a key was taken and how the
// dialog ended. Works with any test framework: what the test itself got wrong (a dialog that
// never takes the keyboard, a control that is not there, a handler that failed) is thrown as
// formtest::Error.
#pragma once

#include <chrono>
#include <functional>
#include <iosfwd>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/widgets/Form.h"

namespace formtest {

// Call before the application starts (Application.Initialize, or the test's own QApplication):
// Qt's offscreen platform, none of the desktop's style or scale settings, and a private runtime
// folder where none is set, so a test runs alike on every machine, with or without a display.
void UseOffscreenPlatform();

// Makes a form of class T as MakeForm does (built, OnCreate run, owned by the caller), from a
// description other than T's own: one made in the test with ClassWithDefinition.
template <class T>
std::unique_ptr<T> MakeFormOf(const FormClass& cls) {
  std::unique_ptr<T> form(static_cast<T*>(cls.create(nullptr)));
  form->Load(cls);
  form->DoCreate();
  return form;
}

// A class derived from T's class with a definition of its own (`file` names it in messages),
// to try a definition in a test without a form class of its own.
template <class T>
FormClass ClassWithDefinition(std::string className, std::string_view file, std::string_view text) {
  return FormClassBuilder<T>(std::move(className), &T::Class(), file, text).Build();
}

class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Where a dialog stands: still open, or ended with its ModalResult.
struct DialogState {
  bool open = true;
  TModalResult result = mrNone;
  friend bool operator==(const DialogState&, const DialogState&) = default;
};
inline DialogState StillOpen() { return {true, mrNone}; }
inline DialogState Ended(TModalResult result) { return {false, result}; }
// "still open", "ended with mrOk"
std::string Describe(const DialogState& state);
std::ostream& operator<<(std::ostream& out, const DialogState& state);

struct Limits {
  // For the dialog to take the keyboard once shown.
  std::chrono::milliseconds focus{5000};
  // For the whole dialog, nested dialogs included: one still open then is closed, and the run
  // fails, so a test never waits for ever.
  std::chrono::milliseconds dialog{10000};
};

// The dialog while it runs modally, as the test's steps see it.
class ModalDialog {
 public:
  TForm& Form() const { return form_; }

  // Presses and releases `key` (ShortCut(VK_F2), ShortCut(VK_RETURN), ShortCut('S', scCtrl)) in
  // the widget that has the keyboard focus, through the application's event delivery, as a key
  // from the window system reaches it: the form's shortcuts first, then the focused control and
  // its parents, the default and cancel buttons last. Returns whether anything took the press.
  // Waits, up to the focus limit, for the keyboard to come back to the dialog (after a nested
  // dialog closed, say); throws Error when the dialog has ended or another window keeps it.
  bool Press(TShortCut key);
  // Types `text` (UTF-8) into the focused control, one key press per character; whether every
  // press was taken.
  bool Type(std::string_view text);
  // Clicks the middle of the form's control `name` with the left button, through the dialog's
  // window as a mouse click arrives, so whatever lies on top there takes it and a disabled
  // control ignores it. Throws Error when the form has no such control or it is not showing.
  void Click(const std::string& name);
  // Closes the window as its close button does.
  void CloseWindow();

  DialogState State() const;
  // The name of the control with the keyboard focus; "" when the form's window itself has it.
  std::string FocusedControl() const;

 private:
  friend class NextDialog;
  ModalDialog(TForm& form, Limits limits) : form_(form), limits_(limits) {}

  TForm& form_;
  Limits limits_;
};

// Shows `form` with ShowModal and runs `steps` inside it once it has the keyboard; returns and
// throws as NextDialog::Finish.
DialogState RunModal(TForm& form, const std::function<void(ModalDialog&)>& steps,
                     Limits limits = {});

// Runs `steps` on the next form shown modally while this object lives: for a dialog that code
// shows itself, as a handler showing a message, or TFMensagem::Mostrar. Arm it before calling
// that code, and call Finish once it has returned.
class NextDialog {
 public:
  explicit NextDialog(std::function<void(ModalDialog&)> steps, Limits limits = {});
  ~NextDialog();
  NextDialog(const NextDialog&) = delete;
  NextDialog& operator=(const NextDialog&) = delete;

  // How the steps left the dialog: ended with its result, or still open, when it was then hidden
  // so that its ShowModal returned. Throws Error when no dialog was shown, it never took the
  // keyboard, it ended before the steps could run, or it was still open at the time limit; and
  // throws again what `steps` threw.
  DialogState Finish();

 private:
  friend DialogState RunModal(TForm&, const std::function<void(ModalDialog&)>&, Limits);
  NextDialog(std::function<void(ModalDialog&)> steps, Limits limits, TForm* only);
  struct Run;
  std::unique_ptr<Run> run_;
};

}  // namespace formtest
