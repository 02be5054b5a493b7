#include "tools/formview/Preview.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <sstream>

#include "platform/definitions/Names.h"
#include "platform/definitions/Reader.h"
#include "platform/widgets/Application.h"
#include "platform/widgets/Builder.h"
#include "platform/widgets/Form.h"
#include "tools/formview/CheckDefinitions.h"
#include "tools/formview/ToolEnvironment.h"

namespace {

// Saves arrive as bursts of notices (truncate, write, rename, the folder's own change): one
// rebuild once they have been quiet this long.
constexpr int kSettleMilliseconds = 150;
// The bar shows this many lines of problems at most; the terminal has them all.
constexpr int kBarLines = 8;
// The bar's colours: dark red on pale pink, readable over any form.
const QColor kBarBackground(255, 228, 225);
const QColor kBarText(122, 0, 0);

// The file's text, at most one byte more than a definition may hold (the check reports a
// larger one); nothing, with the system's reason in `why`, when it cannot be read.
std::optional<std::string> ReadText(const std::string& path, std::string& why) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  struct stat status {};
  if (fd < 0 || fstat(fd, &status) != 0) {
    why = std::strerror(errno);
    if (fd >= 0) close(fd);
    return std::nullopt;
  }
  if (!S_ISREG(status.st_mode)) {
    close(fd);
    why = "not a regular file";
    return std::nullopt;
  }
  std::string text(def::kMaxDefinitionBytes + 1, '\0');
  std::size_t size = 0;
  while (size < text.size()) {
    const ssize_t got = read(fd, text.data() + size, text.size() - size);
    if (got == 0) break;
    if (got < 0) {
      if (errno == EINTR) continue;
      why = std::strerror(errno);
      close(fd);
      return std::nullopt;
    }
    size += std::size_t(got);
  }
  close(fd);
  text.resize(size);
  return text;
}

// The class a definition's header names (`inherited FMenu: TFMenu` gives TFMenu). A definition
// that reads gives it exactly; one broken further down still names its class in its first line.
std::optional<std::string> HeaderClass(const std::string& text, const std::string& path) {
  const def::ReadResult read = def::ReadDefinition(text, path);
  if (read.ok()) return read.root.className;
  static const std::regex header(
      R"(^\s*(object|inherited|inline)\s+[A-Za-z_]\w*\s*:\s*([A-Za-z_]\w*))", std::regex::icase);
  std::smatch match;
  const std::string start = text.substr(0, 1024);
  if (std::regex_search(start, match, header)) return match[2].str();
  return std::nullopt;
}

// The given classes and their ancestors, each once: a project's file may be the definition of
// a library form its classes derive from.
std::vector<const FormClass*> WithAncestors(const std::vector<const FormClass*>& classes) {
  std::vector<const FormClass*> all;
  for (const FormClass* cls : classes)
    for (const FormClass* c : cls->Chain())
      if (std::find(all.begin(), all.end(), c) == all.end()) all.push_back(c);
  return all;
}

// The class the file stands in for, or nothing after telling on one line why there is none.
const FormClass* ClassOfFile(const std::string& program, const std::string& path,
                             const std::vector<const FormClass*>& classes) {
  std::string why;
  const std::optional<std::string> text = ReadText(path, why);
  if (!text) {
    std::cerr << program << ": cannot read " << path << ": " << why << '\n';
    return nullptr;
  }
  const std::optional<std::string> name = HeaderClass(*text, path);
  if (!name) {
    std::cerr << program << ": " << path
              << " does not begin with a form header such as 'object FCliente: TFCliente'\n";
    return nullptr;
  }
  std::vector<std::string> names;
  for (const FormClass* c : classes) {
    if (def::EqualsIgnoreCase(c->className, *name)) return c;
    names.push_back(c->className);
  }
  std::cerr << program << ": " << path << " is the definition of " << def::Printable(*name)
            << ", which is no form class known here" << def::DidYouMean(*name, names) << '\n';
  return nullptr;
}

class Preview;

// Follows the window on screen: its size places the problem bar, and closing it ends the
// preview.
class WindowFollower : public QObject {
 public:
  explicit WindowFollower(Preview& preview) : preview_(preview) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  Preview& preview_;
};

class Preview {
 public:
  Preview(std::string program, std::string path, std::vector<const FormClass*> classes)
      : program_(std::move(program)),
        path_(std::move(path)),
        classes_(std::move(classes)),
        file_(QFileInfo(QString::fromStdString(path_)).absoluteFilePath()),
        folder_(QFileInfo(file_).absolutePath()),
        follower_(*this) {
    settle_.setSingleShot(true);
    settle_.setInterval(kSettleMilliseconds);
    QObject::connect(&settle_, &QTimer::timeout, [this] { Guarded([this] { Reload(); }); });
    // A file replaced by rename is a new file: the watcher forgets it, and the folder's notice
    // is what says it is back.
    QObject::connect(&watcher_, &QFileSystemWatcher::fileChanged, [this] { settle_.start(); });
    QObject::connect(&watcher_, &QFileSystemWatcher::directoryChanged, [this] { settle_.start(); });
  }

  ~Preview() {
    // The form refers to the chain, and the chain to the texts: freed in that order.
    form_.reset();
    chain_.reset();
  }

  void Start() {
    watcher_.addPath(folder_);
    watcher_.addPath(file_);
    Reload();
  }

  QWidget* Window() const { return form_ ? form_->Widget() : placeholder_.get(); }

  void WindowEvent(QObject* watched, QEvent::Type type) {
    if (watched != Window()) return;
    if (type == QEvent::Resize) PlaceBar();
    if (type == QEvent::Close) QCoreApplication::exit(0);
  }

 private:
  void Reload() {
    if (!watcher_.files().contains(file_) && QFileInfo::exists(file_)) watcher_.addPath(file_);
    std::string why;
    const std::optional<std::string> text = ReadText(path_, why);
    // Another file of the folder changed, or a save wrote what was there.
    if (Window() && text == seen_) return;
    seen_ = text;

    std::ostringstream report;
    std::map<const FormClass*, StandIn> standIns;
    const int problems = CheckDefinitions({path_}, classes_, report, &standIns);
    std::cerr << report.str() << std::flush;
    if (problems == 0 && standIns.size() == 1 && Build(std::move(standIns), report)) {
      if (!problems_.empty()) std::cerr << program_ << ": " << path_ << " builds again\n";
      problems_.clear();
      problemCount_ = 0;
    } else {
      problems_ = report.str();
      problemCount_ = std::max(problems, 1);
      if (!Window()) MakePlaceholder();
    }
    ShowState();
  }

  // Builds the form from the checked text and puts it where the last window stood.
  bool Build(std::map<const FormClass*, StandIn> standIns, std::ostringstream& report) {
    const FormClass& cls = *standIns.begin()->first;
    auto chain = std::make_unique<ReplacedChain>(cls, standIns);
    std::unique_ptr<TForm> form(cls.create(nullptr));
    try {
      form->Load(chain->Class());
    } catch (const FormLoadError& e) {
      for (const def::Diagnostic& d : e.Diagnostics()) {
        report << d.ToString() << '\n';
        std::cerr << d.ToString() << '\n';
      }
      return false;
    }
    form->DoCreate();
    if (QWidget* old = Window(); old && old->isVisible()) {
      const QPoint at = old->frameGeometry().topLeft();
      form->SetPosition(poDesigned);
      form->SetBounds(at.x(), at.y(), form->Width(), form->Height());
    }
    form->Widget()->installEventFilter(&follower_);
    // Shown before the old window goes, so the screen never lacks a preview window.
    std::unique_ptr<TForm> old = std::move(form_);
    form_ = std::move(form);
    form_->Show();
    old.reset();
    placeholder_.reset();
    chain_ = std::move(chain);
    standIns_ = std::move(standIns);
    return true;
  }

  // Stands for the form while no save has built yet.
  void MakePlaceholder() {
    placeholder_ = std::make_unique<QWidget>();
    placeholder_->resize(560, 240);
    placeholder_->installEventFilter(&follower_);
    placeholder_->show();
  }

  // The title says which file is previewed and whether its last save built; the bar says why
  // it did not.
  void ShowState() {
    QWidget* window = Window();
    QString title = QString::fromStdString(path_) + " (preview)";
    if (form_) title = QString::fromStdString(form_->Caption()) + " - " + title;
    if (problemCount_ > 0) {
      title += QString(" - %1 problem%2").arg(problemCount_).arg(problemCount_ == 1 ? "" : "s");
      if (form_) title += ", last good form shown";
    }
    window->setWindowTitle(title);
    if (problems_.empty()) {
      if (bar_) bar_->hide();
      return;
    }
    if (!bar_ || bar_->parentWidget() != window) {
      bar_ = new QLabel(window);
      bar_->setTextFormat(Qt::PlainText);
      bar_->setWordWrap(true);
      bar_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
      bar_->setMargin(6);
      bar_->setAutoFillBackground(true);
      bar_->setTextInteractionFlags(Qt::TextSelectableByMouse);
      QPalette colours = bar_->palette();
      colours.setColor(QPalette::Window, kBarBackground);
      colours.setColor(QPalette::WindowText, kBarText);
      bar_->setPalette(colours);
    }
    bar_->setText(BarText());
    PlaceBar();
  }

  QString BarText() const {
    QStringList lines = QString::fromStdString(problems_).trimmed().split('\n');
    const qsizetype all = lines.size();
    if (all > kBarLines) {
      lines = lines.mid(0, kBarLines);
      lines << QString("... and %1 more on the terminal").arg(all - kBarLines);
    }
    const QString heading = form_ ? "The last save does not build; this is the last form that did:"
                                  : "The file does not build yet:";
    return heading + '\n' + lines.join('\n');
  }

  // Along the bottom of the form, as tall as its text up to three fifths of the window; over
  // the whole of the placeholder.
  void PlaceBar() {
    QWidget* window = Window();
    if (!bar_ || !window || bar_->parentWidget() != window || problems_.empty()) return;
    const int width = window->width();
    int height = window->height();
    if (form_) height = std::min(std::max(bar_->heightForWidth(width), 0), height * 3 / 5);
    bar_->setGeometry(0, window->height() - height, width, height);
    bar_->raise();
    bar_->show();
  }

  std::string program_;
  std::string path_;
  std::vector<const FormClass*> classes_;
  QString file_;
  QString folder_;
  WindowFollower follower_;
  QFileSystemWatcher watcher_;
  QTimer settle_;
  std::optional<std::string> seen_;  // the text last checked; nothing: the file was unreadable
  // What the form on screen was built from; the form refers to both.
  std::map<const FormClass*, StandIn> standIns_;
  std::unique_ptr<ReplacedChain> chain_;
  std::unique_ptr<TForm> form_;
  std::unique_ptr<QWidget> placeholder_;
  QPointer<QLabel> bar_;
  std::string problems_;  // as the check printed them; empty when the last save built
  int problemCount_ = 0;
};

bool WindowFollower::eventFilter(QObject* watched, QEvent* event) {
  preview_.WindowEvent(watched, event->type());
  return false;
}

}  // namespace

int PreviewDefinition(const std::string& program, const std::string& path,
                      const std::vector<const FormClass*>& classes) {
  const std::vector<const FormClass*> known = WithAncestors(classes);
  if (!ClassOfFile(program, path, known)) return 2;
  const RuntimeDirectory runtimeDirectory;
  Application.Initialize();
  // The preview ends when its window is closed, not when a window that stood in for it goes.
  QApplication::setQuitOnLastWindowClosed(false);
  int status = 0;
  {
    Preview preview(program, path, known);
    preview.Start();
    status = QCoreApplication::exec();
  }
  Application.Shutdown();
  return status;
}

int RunPreview(int argc, char** argv, const std::vector<const FormClass*>& classes) {
  const std::string program =
      argc > 0 ? QFileInfo(QString::fromLocal8Bit(argv[0])).fileName().toStdString() : "preview";
  if (argc != 2 || std::string(argv[1]).starts_with("-")) {
    std::cerr << "usage: " << program << " FILE.form\n";
    return 2;
  }
  return PreviewDefinition(program, argv[1], classes);
}
