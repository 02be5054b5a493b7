// The application object: owns the forms, runs the event loop and is the default handler for
// exceptions that escape event handlers.
#pragma once

#include <QPointer>
#include <exception>
#include <memory>
#include <string>
#include <string_view>

#include "platform/widgets/Component.h"
#include "platform/widgets/Form.h"

class QApplication;
class QMessageBox;

class TApplication : public TComponent {
 public:
  TApplication();
  ~TApplication() override;

  // Brings up the window system (once); a QApplication made by the caller is used as it is.
  void Initialize();
  // The main form, not a hidden application window, owns the taskbar entry. Qt gives every
  // top-level window its own entry, so this is recorded for callers that ask.
  bool MainFormOnTaskBar = false;

  // Creates a form of class T owned by the application; the first one becomes the main form.
  // When the form cannot be built, the error is shown, `form` stays nullptr and Run returns a
  // failure code.
  template <class T>
  void CreateForm(T*& form);
  // The same for a form class known only by its description, as tools that show any registered
  // class make forms. Returns the form, or nullptr when it could not be built.
  TForm* CreateFormOfClass(const FormClass& cls);

  // Shows the main form and runs the event loop until it is closed; returns the exit code.
  // Frees the forms before returning.
  int Run();
  // Ends the event loop as closing the main form does.
  void Terminate();

  // Defaults to the program's file name without directory and from its first '.', with every
  // character after the first in lower case ("MyTool.exe" gives "Mytool").
  std::string Title() const;
  void SetTitle(std::string title) { title_ = std::move(title); }

  TForm* MainForm() const { return mainForm_; }

  // The default exception handler: shows the message, as plain text, in an error box captioned
  // with the title.
  // At most one box is open at a time; messages arriving while it is open are dropped, so a
  // handler that throws on every event cannot flood the screen.
  void HandleException(std::exception_ptr error);
  // The open error box, or nullptr.
  QMessageBox* ErrorBox() const;

  // Frees every form and, if the application made it, the QApplication.
  void Shutdown();

  // Called by a form whose window was closed.
  void FormClosed(TForm& form);

  // Called where control returns to the program's own code (after Initialize, CreateForm and
  // ShowModal from outside the event loop): see KeepExitTidyUpLast in Application.cpp.
  void KeepExitTidyUpLast();
  // Run once at exit: frees what the program left while Qt still runs.
  void TidyUpAtExit();

 private:
  void AddForm(TForm* form);
  // Loads `created` from `cls` and adopts it; on failure reports the error and returns nullptr.
  TForm* LoadForm(std::unique_ptr<TForm> created, const FormClass& cls);
  void CreationFailed(std::exception_ptr error);

  std::unique_ptr<QApplication> ownedApp_;
  TForm* mainForm_ = nullptr;
  bool creationFailed_ = false;
  std::string title_;
  QPointer<QMessageBox> errorBox_;
  // Set when the program ended inside a handler, with Qt's frames still on the stack: Qt is
  // then left as it stands instead of being torn down under them.
  bool abandoned_ = false;
  int exitTidyUpsRegistered_ = 0;
};

extern TApplication Application;

// The default title for a program file: see TApplication::Title.
std::string TitleFromProgramPath(std::string_view path);

template <class T>
void TApplication::CreateForm(T*& form) {
  // `form` is set before OnCreate runs, so handlers may already reach the form through it.
  form = static_cast<T*>(LoadForm(std::make_unique<T>(this), T::Class()));
  if (form) form->DoCreate();
  KeepExitTidyUpLast();
}
