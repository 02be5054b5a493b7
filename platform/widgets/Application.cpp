#include "platform/widgets/Application.h"

#include <fontconfig/fontconfig.h>
#include <langinfo.h>
#include <unistd.h>

#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QMessageBox>
#include <QPixmap>
#include <QThread>
#include <QWidget>
#include <atomic>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "platform/widgets/Accessibility.h"
#include "platform/widgets/SessionBus.h"
#include "platform/widgets/TextMetrics.h"
#include "platform/widgets/WindowSystemStart.h"

TApplication Application;

void HandleExceptionFromEvent(std::exception_ptr error) { Application.HandleException(error); }

namespace {

std::string DescribeException(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
  }
  return "unknown error";
}

// Whether a person can see a window: offscreen and the minimal platform have no screen, and
// an error box there would wait for ever for a click nobody can make.
bool DisplayOpen() {
  if (!qApp) return false;
  const QString platform = QGuiApplication::platformName();
  return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

std::terminate_handler previousTerminate = nullptr;

// An exception that escapes main (or any function that must not throw) would otherwise end
// the program with SIGABRT and no word of why. It is told as an exception in a handler is, then
// the program ends with status 1 through exit, so the forms are freed as on any other ending.
[[noreturn]] void EndOnUncaughtException() {
  static std::atomic<bool> ending{false};
  const std::exception_ptr error = std::current_exception();
  if (!error || ending.exchange(true)) {
    // No exception to tell (std::terminate called for another reason), or a second one while
    // the first is told: the runtime's own ending.
    if (previousTerminate) previousTerminate();
    std::abort();
  }
  const std::string message = DescribeException(error);
  std::fflush(stdout);
  std::fprintf(stderr, "%s: %s\n", Application.Title().c_str(), message.c_str());
  if (!qApp || QThread::currentThread() != qApp->thread()) {
    // Another thread cannot run the exit handlers while the GUI thread goes on using Qt.
    std::_Exit(1);
  }
  if (DisplayOpen()) {
    QMessageBox box(QMessageBox::Critical, QString::fromStdString(Application.Title()),
                    QString::fromStdString(message), QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    box.exec();
  }
  std::exit(1);
}

// Qt reads and writes the C library's multibyte text as UTF-8 whatever the locale says, while
// Xlib converts by the locale: with no locale set (a bare session, a service, a fresh machine)
// a window's WM_NAME would carry UTF-8 bytes labelled as Latin-1, and a window manager or
// taskbar that reads it shows "PadrÃ£o". Character handling is made UTF-8, as Qt assumes;
// the rest of the user's locale stays as it is.
void UseUtf8CharacterHandling() {
  const char* codeset = nl_langinfo(CODESET);
  if (strcasecmp(codeset, "UTF-8") == 0 || strcasecmp(codeset, "utf8") == 0) return;
  if (!std::setlocale(LC_CTYPE, "C.UTF-8")) std::setlocale(LC_CTYPE, "C.utf8");
}

void TidyUpAtExit() { Application.TidyUpAtExit(); }

// What an abandoned application leaves (see TidyUpAtExit), reachable to the last.
std::vector<TComponent*>* abandonedForms = nullptr;
QApplication* abandonedApp = nullptr;

// How often the exit tidy-up is registered anew (see KeepExitTidyUpLast): enough for every
// window a program opens from main as it starts and ends, bounded so a program that opens a
// dialog from main in a loop does not grow the runtime's exit list for ever.
constexpr int kMaxExitTidyUps = 64;

}  // namespace

TApplication::TApplication() : TComponent(nullptr) {
  previousTerminate = std::set_terminate(EndOnUncaughtException);
}

QMessageBox* TApplication::ErrorBox() const { return errorBox_; }

TApplication::~TApplication() {
  if (abandoned_) {
    // Qt's statics are gone: its objects are kept as they stand, reachable, for the process's
    // last moments.
    abandonedForms = new std::vector<TComponent*>;
    AbandonComponents(*abandonedForms);
    abandonedApp = ownedApp_.release();
    return;
  }
  // Normally TidyUpAtExit has run by now and nothing of Qt is left to free.
  if (qApp) Shutdown();
}

// The runtime destroys static objects, and runs exit handlers, in the reverse order of their
// making. Qt makes its own static objects as it first needs them, long after this object, so
// forms and the QApplication freed by this object's destructor would be torn down after Qt's
// statics are gone. An exit handler registered where the program's own code takes control back
// runs before every static object made until then; registered anew at each such point, it
// stays ahead of those Qt made while the program ran.
void TApplication::KeepExitTidyUpLast() {
  if (!qApp || abandoned_ || exitTidyUpsRegistered_ >= kMaxExitTidyUps) return;
  // Inside Run or a dialog, control comes back to the program's code later, and Run tidies up.
  if (QThread::currentThread()->loopLevel() > 0) return;
  ++exitTidyUpsRegistered_;
  std::atexit(::TidyUpAtExit);
}

void TApplication::TidyUpAtExit() {
  if (!qApp || abandoned_) return;
  // exit() called from a handler: an event loop is still on the stack, and the static objects
  // Qt made while it ran (after the last registration) are already destroyed, so freeing
  // widgets now would touch them. The program ends with its code, leaving Qt as it stands, as
  // exit() leaves automatic objects.
  if (QThread::currentThread()->loopLevel() > 0) {
    abandoned_ = true;
    return;
  }
  Shutdown();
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
    ownedApp_ = StartWindowSystem(argc, argv, Title());
  }
  // Closing the main form ends the program, whatever other windows are open; closing the last
  // window does not end it on its own (an error box may be the last).
  QApplication::setQuitOnLastWindowClosed(false);
  // The program's icon, where it carries one, marks every window and its taskbar entry.
  // Read as the PNG it is, by Qt's own PNG reader alone: from a bare resource name QIcon would
  // start Qt's MIME database to guess the file's type, and a reader left to detect the format
  // loads every image-format plugin (and their libraries) to ask them: milliseconds of start-up.
  if (const QString iconName = QStringLiteral(":/MAINICON"); QFile::exists(iconName)) {
    QImageReader iconReader(iconName, "png");
    iconReader.setAutoDetectImageFormat(false);
    if (const QImage icon = iconReader.read(); !icon.isNull())
      QApplication::setWindowIcon(QIcon(QPixmap::fromImage(icon)));
  }
  if (fontSetUp.joinable()) fontSetUp.join();
  // After QApplication, which sets the locale from the environment itself, and once the
  // second thread is done, as no other thread may use the locale while it changes.
  UseUtf8CharacterHandling();
  RegisterBundledFonts();
  // Only a function added to Qt's list: interfaces are made when a screen reader asks.
  InstallAccessibility();
  KeepExitTidyUpLast();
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
  KeepExitTidyUpLast();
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
  const std::string message = DescribeException(error);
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
