// A program of this project for each way a program on the library can end; the package tests
// start it, press keys, close its windows and check how it ended.
//   meu_fim run           CreateForm and Run: ends when the dialog is closed
//   meu_fim modal         the README's main: ShowModal from main, 0 for OK, 1 otherwise
//   meu_fim unshown       forms created and never shown, then main returns 3
//   meu_fim exit-handler  Run, and F2 calls exit(4) from inside the action's handler
//   meu_fim throw         an exception escapes main after the dialog was created
// Offscreen nobody can press a key, so a second argument (F2, Esc or close) has the program do
// it to itself once the dialog has the keyboard.
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "UMeuDialogo.h"
#include "platform/widgets/Application.h"

namespace {

// Presses `what` in the dialog once it is the active window, as a user would.
void PressLater(const std::string& what) {
  if (what.empty()) return;
  QTimer::singleShot(0, [what] {
    QWidget* window = FMeuDialogo->Widget();
    if (!QTest::qWaitForWindowActive(window)) std::exit(90);
    if (what == "F2")
      QTest::keyClick(window, Qt::Key_F2);
    else if (what == "Esc")
      QTest::keyClick(window, Qt::Key_Escape);
    else
      window->close();
  });
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  const std::string press = argc > 2 ? argv[2] : "";
  Application.Initialize();
  Application.CreateForm(FMeuDialogo);
  if (!FMeuDialogo) return 80;
  // Not ASCII, so the window system's title shows whether the text was converted faithfully.
  FMeuDialogo->SetCaption("Meu diálogo");
  PressLater(press);
  if (mode == "run") return Application.Run();
  if (mode == "modal") return FMeuDialogo->ShowModal() == mrOk ? 0 : 1;
  if (mode == "unshown") {
    TFMeuDialogo* second = nullptr;
    Application.CreateForm(second);
    return second ? 3 : 81;
  }
  if (mode == "exit-handler") {
    FMeuDialogo->actOk->OnExecute = [](TObject*) { std::exit(4); };
    return Application.Run();
  }
  if (mode == "throw") throw std::runtime_error("no connection to the database");
  return 2;
}
