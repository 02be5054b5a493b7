#include "platform/widgets/Application.h"

#include <fontconfig/fontconfig.h>
#include <unistd.h>

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QMessageBox>
#include <QPixmap>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/widgets/TextMetrics.h"

TApplication Application;

void HandleExceptionFromEvent(std::exception_ptr error) { Application.HandleException(error); }

TApplication::TApplication() : TComponent(nullptr) {}

namespace {

// True when this process can reach no session bus at all: none is named, none listens in the
// runtime folder, and D-Bus's fallback helper, which would start one, is not installed.
bool NoSessionBusPossible() {
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (address && *address) return false;
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime)
    if (access((std::string(runtime) + "/bus").c_str(), F_OK) == 0) return false;
  std::string path = "/usr/bin";
  if (const char* searched = std::getenv("PATH")) path += std::string(":") + searched;
  for (std::size_t start = 0; start <= path.size();) {
    const std::size_t end = std::min(path.find(':', start), path.size());
    const std::string dir = path.substr(start, end - start);
    if (!dir.empty() && access((dir + "/dbus-launch").c_str(), X_OK) == 0) return false;
    start = end + 1;
  }
  return true;
}

}  // namespace

TApplication::~TApplication() {
  // Widgets cannot outlive Qt: whatever the program left is freed while Qt still runs.
  if (qApp) Shutdown();
}

void TApplication::Initialize() {
  std::thread fontSetUp;
  if (!qApp) {
    // With no session bus to reach, Qt's screen-reader support would fork D-Bus's launch
    // helper, which is not installed, on every start; marking the bus absent skips the attempt.
    // Wherever a bus is named, listens or could be started, nothing changes. Set before the
    // second thread starts, as the environment may not change while another thread reads it.
    if (NoSessionBusPossible()) setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
    // Fontconfig's start-up (reading its configuration and font caches) is the largest single
    // cost of start-up; it runs on a second core while Qt connects to the display. Nothing
    // touches fontconfig before the bundled fonts are registered below.
    fontSetUp = std::thread([] { FcInit(); });
    // The library draws every form with its own fixed look and font, so the desktop's theme
    // (on GNOME-family desktops Qt's GTK theme, which loads GTK itself) would cost time and
    // memory to change nothing but dialogs' platform touches. Input methods, dead keys and
    // accessibility do not depend on it.
    QGuiApplication::setDesktopSettingsAware(false);
    // Qt keeps references to these for the application's lifetime. Only the program's name is
    // passed: the program reads no command line, Qt's own options included.
    static int argc = 1;
    static char* argv[] = {program_invocation_name, nullptr};
    ownedApp_ = std::make_unique<QApplication>(argc, argv);
  }
  // Closing the main form ends the program, whatever other windows are open; closing the last
  // window does not end it on its own (an error box may be the last).
  QApplication::setQuitOnLastWindowClosed(false);
  // The program's icon, where it carries one, marks every window and its taskbar entry.
  // Read as the PNG it is: from a bare resource name QIcon would start Qt's MIME database to
  // guess the file's type, milliseconds of start-up.
  if (const QImage icon(QStringLiteral(":/MAINICON"), "PNG"); !icon.isNull())
    QApplication::setWindowIcon(QIcon(QPixmap::fromImage(icon)));
  if (fontSetUp.joinable()) fontSetUp.join();
  RegisterBundledFonts();
}

std::string TitleFromProgramPath(std::string_view path) {
  const auto slash = path.find_last_of('/');
  std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  name = name.substr(0, name.find('.'));
  const QString text = QString::fromUtf8(name.data(), qsizetype(name.size()));
  if (text.isEmpty()) return {};
  // The first character is a whole code point, even outside the basic plane.
  const int first = text.at(0).isHighSurrogate() && text.size() > 1 ? 2 : 1;
  return (text.left(first) + text.mid(first).toLower()).toStdString();
}

std::string TApplication::Title() const {
  if (!title_.empty()) return title_;
  return TitleFromProgramPath(program_invocation_name ? program_invocation_name : "");
}

void TApplication::AddForm(TForm* form) {
  if (!mainForm_) mainForm_ = form;
}

TForm* TApplication::LoadForm(std::unique_ptr<TForm> created, const FormClass& cls) {
  try {
    created->Load(cls);
  } catch (...) {
    created.reset();
    CreationFailed(std::current_exception());
    return nullptr;
  }
  TForm* form = created.release();
  AddForm(form);
  return form;
}

TForm* TApplication::CreateFormOfClass(const FormClass& cls) {
  TForm* form = LoadForm(std::unique_ptr<TForm>(cls.create(this)), cls);
  if (form) form->DoCreate();
  return form;
}

void TApplication::CreationFailed(std::exception_ptr error) {
  creationFailed_ = true;
  HandleException(error);
}

int TApplication::Run() {
  int code = 1;
  if (mainForm_) {
    mainForm_->Show();
    code = QApplication::exec();
  } else if (errorBox_) {
    // The main form could not be made: the program ends, with failure, once the error is read.
    QObject::connect(errorBox_, &QDialog::finished, [] { QCoreApplication::exit(1); });
    QApplication::exec();
  }
  if (!mainForm_) code = 1;
  Shutdown();
  return code;
}

void TApplication::Terminate() { QCoreApplication::exit(0); }

void TApplication::FormClosed(TForm& form) {
  if (&form == mainForm_) Terminate();
}

void TApplication::HandleException(std::exception_ptr error) {
  std::string message = "unknown error";
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    message = e.what();
  } catch (...) {
  }
  if (!qApp) {
    std::fprintf(stderr, "%s: %s\n", Title().c_str(), message.c_str());
    return;
  }
  if (creationFailed_ && !mainForm_)
    std::fprintf(stderr, "%s: %s\n", Title().c_str(), message.c_str());
  if (errorBox_) return;
  auto* box = new QMessageBox(QMessageBox::Critical, QString::fromStdString(Title()),
                              QString::fromStdString(message), QMessageBox::Ok);
  // A message is text, whatever it holds: read as markup, "<b>" would vanish and an image tag
  // would load a file.
  box->setTextFormat(Qt::PlainText);
  box->setAttribute(Qt::WA_DeleteOnClose);
  errorBox_ = box;
  // Shown without a nested event loop: the loop that is running goes on.
  box->show();
}

void TApplication::Shutdown() {
  mainForm_ = nullptr;
  creationFailed_ = false;
  delete errorBox_.data();
  DestroyComponents();
  ownedApp_.reset();
}
