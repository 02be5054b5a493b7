// formview as a person runs it: a separate process on its own offscreen platform, judged by its
// exit status, its messages and the images it writes.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <chrono>
#include <cstring>
#include <optional>
#include <utility>

#include "app/UMenu.h"
#include "forms/StandardForms.h"
#include "platform/definitions/Names.h"
#include "platform/widgets/Builder.h"

namespace {

struct Outcome {
  int status = -1;
  std::string out, err;
};

// How a run is started, when not as the test itself runs.
struct Setting {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  QString standardOutput;  // a file standard output goes to, instead of the test's pipe
  QString workingDirectory;
};

Outcome RunProgram(const QString& program, const QStringList& args, const Setting& setting = {}) {
  QProcess process;
  process.setProcessEnvironment(setting.environment);
  if (!setting.standardOutput.isEmpty()) process.setStandardOutputFile(setting.standardOutput);
  if (!setting.workingDirectory.isEmpty()) process.setWorkingDirectory(setting.workingDirectory);
  process.start(program, args);
  Outcome run;
  if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit) {
    run.err = "formview did not finish normally";
    return run;
  }
  run.status = process.exitCode();
  run.out = process.readAllStandardOutput().toStdString();
  run.err = process.readAllStandardError().toStdString();
  return run;
}

Outcome FormView(const QStringList& args, const Setting& setting = {}) {
  return RunProgram(QStringLiteral(FORMVIEW_PATH), args, setting);
}

std::size_t Lines(const std::string& text) {
  return std::size_t(std::count(text.begin(), text.end(), '\n'));
}

QString ReadSource(const QString& path) {
  QFile file(QStringLiteral(PADRAO_SOURCE_DIR "/") + path);
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
  return QString::fromUtf8(file.readAll());
}

void Write(const QString& path, const QString& text) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(text.toUtf8());
}

// Every registered form class in the order formview lists them: the library's
// (StandardFormClasses), then the program's (ProgramFormClasses). Adding a class to either list
// is all these tests need.
std::vector<const FormClass*> RegisteredClasses() {
  std::vector<const FormClass*> classes = StandardFormClasses();
  for (const FormClass* c : ProgramFormClasses()) classes.push_back(c);
  return classes;
}

// The client size a class is designed at, as its merged definition gives it.
QSize DesignSize(const FormClass& cls) {
  const def::Node root = MergedDefinition(cls);
  QSize size(-1, -1);
  for (const def::Property& p : root.properties) {
    if (p.value.kind != def::Value::Kind::Integer) continue;
    if (def::EqualsIgnoreCase(p.name, "ClientWidth")) size.setWidth(p.value.integer);
    if (def::EqualsIgnoreCase(p.name, "ClientHeight")) size.setHeight(p.value.integer);
  }
  return size;
}

TEST(FormView, ListsEveryRegisteredClassAndRendersEachAtItsDesignSize) {
  std::string expected;
  for (const FormClass* c : RegisteredClasses()) expected += c->className + "\n";
  const Outcome list = FormView({"--list"});
  ASSERT_EQ(list.status, 0) << list.err;
  EXPECT_EQ(list.out, expected);

  QTemporaryDir dir;
  for (const FormClass* c : RegisteredClasses()) {
    SCOPED_TRACE(c->className);
    const QSize designed = DesignSize(*c);
    ASSERT_TRUE(designed.width() > 0 && designed.height() > 0)
        << "the merged definition gives no ClientWidth and ClientHeight";
    const QString png = dir.filePath(QString::fromStdString(c->className) + ".png");
    const Outcome render = FormView({QString::fromStdString(c->className), png});
    ASSERT_EQ(render.status, 0) << render.err;
    const QImage image(png);
    EXPECT_EQ(std::pair(image.width(), image.height()),
              std::pair(designed.width(), designed.height()));
    // OnCreate painted the header: white at its top, orange at its foot.
    EXPECT_EQ(image.pixel(10, 0), qRgb(255, 254, 253));
    EXPECT_EQ(image.pixel(10, 38), qRgb(237, 155, 73));
  }
}

TEST(FormView, WritesIntoStandardOutputWhereItIs) {
  // Standard output is the test's pipe: written in place, not replaced by a new file, whether
  // named as a device or as "-".
  QTemporaryDir dir;
  Setting inDir;
  inDir.workingDirectory = dir.path();
  for (const char* out : {"/dev/stdout", "-"}) {
    SCOPED_TRACE(out);
    const Outcome run = FormView({"TFPadrao", out}, inDir);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(QImage::fromData(QByteArray::fromStdString(run.out), "PNG").size(), QSize(422, 216));
  }
  EXPECT_FALSE(QFile::exists(dir.filePath("-")));
}

TEST(FormView, OutputLostOnTheWayIsAFailure) {
  const std::vector<QStringList> commands = {
      {"--tree", "TFMenu"}, {"--list"}, {"--classes"}, {"--help"}, {"TFPadrao", "-"}};
  Setting intoFullDevice;
  intoFullDevice.standardOutput = "/dev/full";
  for (const QStringList& args : commands) {
    SCOPED_TRACE(args.join(' ').toStdString());
    const Outcome full = FormView(args, intoFullDevice);
    EXPECT_EQ(full.status, 1);
    EXPECT_NE(full.err.find("formview: cannot write to standard output: No space left on device"),
              std::string::npos)
        << full.err;
    // Started with its standard output closed.
    const Outcome closed = RunProgram(
        "/bin/sh",
        QStringList{"-c", "exec \"$0\" \"$@\" >&-", QStringLiteral(FORMVIEW_PATH)} + args);
    EXPECT_EQ(closed.status, 1);
    EXPECT_NE(closed.err.find("formview: cannot write to standard output: Bad file descriptor"),
              std::string::npos)
        << closed.err;
  }
}

// The environment of a tool run with no session: no runtime folder, TMPDIR as given.
QProcessEnvironment WithoutRuntimeFolder(const QString& tmpdir) {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.remove("XDG_RUNTIME_DIR");
  environment.insert("TMPDIR", tmpdir);
  return environment;
}

TEST(FormView, RunsWithATemporaryFolderItCannotUse) {
  QTemporaryDir dir;
  Write(dir.filePath("file"), "not a folder");
  for (const QString& tmpdir : {dir.filePath("missing"), dir.filePath("file")}) {
    SCOPED_TRACE(tmpdir.toStdString());
    Setting setting;
    setting.environment = WithoutRuntimeFolder(tmpdir);
    const Outcome list = FormView({"--list"}, setting);
    EXPECT_EQ(list.status, 0) << list.err;
    EXPECT_NE(list.out.find("TFMenu\n"), std::string::npos) << list.out;
    const Outcome check =
        RunProgram(QStringLiteral(DEFINITION_CHECK_PATH),
                   {QStringLiteral(PADRAO_SOURCE_DIR "/forms/FPadrao.form")}, setting);
    EXPECT_EQ(check.status, 0) << check.err;
  }
}

QStringList RuntimeFolders(const QString& parent) {
  return QDir(parent).entryList({"formview-*"}, QDir::Dirs | QDir::Hidden);
}

// The exit status of `pid`, or nothing when it has not ended within the time given.
std::optional<int> WaitFor(pid_t pid, std::chrono::seconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  do {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) return status;
    QThread::msleep(20);
  } while (std::chrono::steady_clock::now() < end);
  return std::nullopt;
}

TEST(FormView, ASignalThatEndsItRemovesItsRuntimeFolder) {
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(strsignal(signal));
    QTemporaryDir dir;
    // A FIFO nobody reads: formview waits there to write its image until it is stopped.
    const std::string fifo = dir.filePath("out.png").toStdString();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::vector<std::string> environment;
    for (const QString& entry : WithoutRuntimeFolder(dir.path()).toStringList())
      environment.push_back(entry.toStdString());
    std::vector<char*> envp;
    for (std::string& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::string program = FORMVIEW_PATH, className = "TFPadrao";
    char* argv[] = {program.data(), className.data(), const_cast<char*>(fifo.c_str()), nullptr};
    // As a shell starts it in the foreground: none of the signals ignored or blocked.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t set;
    sigemptyset(&set);
    posix_spawnattr_setsigmask(&attributes, &set);
    for (int s : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&set, s);
    posix_spawnattr_setsigdefault(&attributes, &set);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, argv[0], nullptr, &attributes, argv, envp.data()), 0);
    posix_spawnattr_destroy(&attributes);

    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (RuntimeFolders(dir.path()).isEmpty() && std::chrono::steady_clock::now() < end)
      QThread::msleep(20);
    EXPECT_EQ(RuntimeFolders(dir.path()).size(), 1);
    QThread::msleep(200);  // on into its work
    kill(pid, signal);
    std::optional<int> status = WaitFor(pid, std::chrono::seconds(30));
    if (!status) {
      kill(pid, SIGKILL);
      status = WaitFor(pid, std::chrono::seconds(30));
      ADD_FAILURE() << "formview went on after the signal";
    }
    ASSERT_TRUE(status);
    EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == signal) << *status;
    EXPECT_TRUE(RuntimeFolders(dir.path()).isEmpty())
        << "left behind: " << RuntimeFolders(dir.path()).join(' ').toStdString();
  }
}

// README's "The forms" has one row for each registered class, `| `TFClass` ... | W x H |
// ![TFClass](docs/forms/TFClass.png) |`, at the size its definition gives, and the picture exists;
// a failure says what to paste or run.
TEST(FormView, TheReadmeShowsARowAndAPictureOfEveryRegisteredClass) {
  const QString readme = ReadSource("README.md");
  const qsizetype start = readme.indexOf("\n## The forms\n");
  ASSERT_GE(start, 0) << "README.md has no section \"The forms\"";
  const qsizetype end = readme.indexOf("\n## ", start + 1);
  const QStringList lines = readme.mid(start, end < 0 ? -1 : end - start).split('\n');
  QStringList rowsLeft = lines.filter(QRegularExpression("^\\| `TF"));
  for (const FormClass* c : RegisteredClasses()) {
    const QString name = QString::fromStdString(c->className);
    const QSize size = DesignSize(*c);
    const QString image = "docs/forms/" + name + ".png";
    const QString row = QString("| `%1` | %2 x %3 | ![%1](%4) |")
                            .arg(name)
                            .arg(size.width())
                            .arg(size.height())
                            .arg(image);
    const QStringList found = lines.filter(QRegularExpression("^\\| `" + name + "`[ |]"));
    if (found.size() != 1) {
      ADD_FAILURE() << "README.md, \"The forms\": give " << name.toStdString() << " one row, as\n"
                    << row.toStdString();
    } else {
      rowsLeft.removeAll(found[0]);
      const QString sizeCell = QString("| %1 x %2 |").arg(size.width()).arg(size.height());
      EXPECT_TRUE(found[0].contains(sizeCell) && found[0].contains("(" + image + ")"))
          << "README.md, \"The forms\": the row of " << name.toStdString() << " should read\n"
          << row.toStdString() << "\n(a description after the class name may stay)";
    }
    EXPECT_TRUE(QFile::exists(PADRAO_SOURCE_DIR "/" + image))
        << image.toStdString() << " is missing: run scripts/images";
  }
  for (const QString& row : rowsLeft)
    ADD_FAILURE() << "README.md, \"The forms\": no registered class has this row; remove it:\n"
                  << row.toStdString();
}

// Every picture of a definition file the README shows is there, and is what the file draws now
// (its size, at least: scripts/images draws them again).
TEST(FormView, TheReadmeShowsEachDefinitionFileAsItRenders) {
  const QString readme = ReadSource("README.md");
  const QDir forms(PADRAO_SOURCE_DIR "/docs/forms");
  const QStringList definitions = forms.entryList({"*.form"}, QDir::Files);
  ASSERT_FALSE(definitions.isEmpty());
  QTemporaryDir dir;
  for (const QString& definition : definitions) {
    SCOPED_TRACE(definition.toStdString());
    const QString image = "docs/forms/" + QFileInfo(definition).completeBaseName() + ".png";
    EXPECT_TRUE(readme.contains("(" + image + ")")) << image.toStdString();
    const QString png = dir.filePath("fresh.png");
    const Outcome render = FormView({"--render", forms.filePath(definition), png});
    ASSERT_EQ(render.status, 0) << render.err;
    EXPECT_EQ(render.err, "");
    const QImage shown(PADRAO_SOURCE_DIR "/" + image);
    ASSERT_FALSE(shown.isNull()) << image.toStdString() << ": run scripts/images";
    EXPECT_EQ(shown.size(), QImage(png).size()) << image.toStdString() << ": run scripts/images";
  }
}

struct RenderFileCase {
  const char* name;
  QString text;  // the definition file
  int status;
  QSize size;           // of the image written, when one is
  std::string message;  // found in what formview writes to standard error
};

TEST(FormView, RendersTheFormADefinitionFileDescribes) {
  QString standIn = ReadSource("forms/FPadrao.form");
  standIn.replace("ClientWidth = 422", "ClientWidth = 500");
  const RenderFileCase cases[] = {
      {"a plain form",
       "object FDemo: TForm\n  ClientWidth = 200\n  ClientHeight = 100\n  Color = clRed\nend\n",
       0,
       {200, 100},
       ""},
      {"a stand-in for a registered class", standIn, 0, {500, 216}, ""},
      {"a plain form has no handlers",
       "object FDemo: TForm\n  OnShow = FormShow\nend\n",
       1,
       {},
       "demo.form:2:12: unknown handler 'FormShow' for OnShow of FDemo: a plain TForm has no "
       "handlers; derive a form class and publish it there with .Handler(\"FormShow\", ...)"},
      {"a class no one registered",
       "object FDemo: TFDemo\nend\n",
       1,
       {},
       "demo.form:1:15: no registered form class is named TFDemo"},
      {"a wrong value at its place",
       "object FDemo: TForm\n  ClientWidth = 'x'\nend\n",
       1,
       {},
       "demo.form:2:17: TForm.ClientWidth expects"},
  };
  QTemporaryDir dir;
  for (const RenderFileCase& c : cases) {
    SCOPED_TRACE(c.name);
    const QString definition = dir.filePath("demo.form"), png = dir.filePath("demo.png");
    QFile::remove(png);
    Write(definition, c.text);
    const Outcome run = FormView({"--render", definition, png});
    EXPECT_EQ(run.status, c.status) << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    const QImage image(png);
    EXPECT_EQ(image.isNull() ? QSize() : image.size(), c.size);
    if (c.status != 0) {
      EXPECT_NE(run.err.find("demo.form cannot be rendered"), std::string::npos);
    }
  }
  // The plain form shows its colour; the stand-in's OnCreate painted the header.
  Write(dir.filePath("demo.form"), cases[0].text);
  ASSERT_EQ(FormView({"--render", dir.filePath("demo.form"), dir.filePath("plain.png")}).status, 0);
  EXPECT_EQ(QImage(dir.filePath("plain.png")).pixel(100, 50), qRgb(255, 0, 0));
  Write(dir.filePath("demo.form"), standIn);
  ASSERT_EQ(FormView({"--render", dir.filePath("demo.form"), dir.filePath("padrao.png")}).status,
            0);
  EXPECT_EQ(QImage(dir.filePath("padrao.png")).pixel(10, 38), qRgb(237, 155, 73));
}

TEST(FormView, RendersTheStatusBarWithTheTitleOnShowSets) {
  QTemporaryDir dir;
  const QString asProgram = dir.filePath("program.png"), named = dir.filePath("named.png"),
                titled = dir.filePath("titled.png");
  ASSERT_EQ(FormView({"TFMenu", asProgram}).status, 0);
  ASSERT_EQ(FormView({"--title", "padrao", "TFMenu", named}).status, 0);
  ASSERT_EQ(FormView({"--title", "Outro nome", "TFMenu", titled}).status, 0);
  // By default the title is the program's, from its file name.
  EXPECT_EQ(QImage(asProgram), QImage(named));
  // Another title changes only the status bar's text.
  const QImage a(asProgram), b(titled);
  ASSERT_EQ(a.size(), b.size());
  int top = a.height(), bottom = -1;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (a.pixel(x, y) != b.pixel(x, y)) top = std::min(top, y), bottom = y;
  EXPECT_GE(top, 272);
  EXPECT_GT(bottom, top);
}

struct CheckCase {
  const char* name;
  const char* shipped;  // the definition copied and edited
  const char* from;     // text replaced in the copy ("" for none)
  const char* to;
  int status;
  const char* message;    // expected on stderr after the copy's path ("" for nothing)
  const char* also = "";  // expected elsewhere on stderr
  std::size_t lines = 0;  // lines expected on stderr; 0: not counted
};

void PrintTo(const CheckCase& c, std::ostream* out) { *out << c.name; }

class FormViewCheck : public testing::TestWithParam<CheckCase> {};

TEST_P(FormViewCheck, ChecksAnEditedCopyInPlaceOfTheShippedDefinition) {
  const CheckCase& c = GetParam();
  QTemporaryDir dir;
  const QString copy = dir.filePath("edited.form");
  QString text = ReadSource(c.shipped);
  if (*c.from) {
    ASSERT_TRUE(text.contains(c.from));
    text.replace(text.indexOf(c.from), int(strlen(c.from)), c.to);
  }
  Write(copy, text);
  const Outcome run = FormView({"--check", copy});
  EXPECT_EQ(run.status, c.status) << run.err;
  if (*c.message) {
    EXPECT_NE(run.err.find(copy.toStdString() + c.message), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(c.also), std::string::npos) << run.err;
    if (c.lines > 0) {
      EXPECT_EQ(Lines(run.err), c.lines) << run.err;
    }
  } else {
    EXPECT_EQ(run.err, "");
  }
}

std::string ManyUnknownProperties() {
  std::string lines = "  Left = 0";
  for (int i = 1; i <= 25; ++i) lines += "\n  Erro" + std::to_string(i) + " = 1";
  return lines;
}
const std::string kManyUnknownProperties = ManyUnknownProperties();

std::string Repeat(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}
// 80 characters are shown: "Padrão ", ESC, "]0;title", BEL, then 31 " x" and one space.
const std::string kStringWithControls =
    "  Left = 'Padrão \x1B]0;title\x07" + Repeat(" x", 40) + "'";
const std::string kStringWithControlsShown =
    ":2:10: TFPadrao.Left expects a number, found the string 'Padrão \\x1B]0;title\\x07" +
    Repeat(" x", 31) + " ...'\n";
// A PNG header claiming 9000 x 10 pixels, with no pixel data after it.
const std::string kPictureTooLarge =
    "      Stretch = True\n"
    "      Picture.Data = {\n"
    "        89504E470D0A1A0A0000000D49484452000023280000000A080600000000000000}\n";
const std::string kHugeName = "  " + std::string(3 << 20, 'A') + " = 1";
const std::string kHugeNameShown =
    ":2:3: unknown property TFPadrao." + std::string(80, 'A') + "...\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, FormViewCheck,
    testing::Values(
        CheckCase{"Unchanged", "forms/FPadraoMenu.form", "", "", 0, ""},
        CheckCase{"MisspeltProperty", "forms/FPadraoMenu.form", "  ClientWidth", "  ClientWdth", 1,
                  ":4:3: unknown property TFPadraoMenu.ClientWdth (did you mean ClientWidth?)"},
        // Loads, but one of the two actions can never be reached by its key.
        CheckCase{"SameShortCutTwice", "forms/FPadraoOkCancel.form", "ShortCut = 27",
                  "ShortCut = 113", 0,
                  ":45:5: warning: actCancelar and actOk both have the shortcut F2; actOk comes "
                  "first, so actCancelar never runs from the keyboard"},
        CheckCase{"UnknownClass", "forms/FPadraoMenu.form", ": TFPadraoMenu", ": TFPadraoMneu", 1,
                  ":1:24: no registered form class is named TFPadraoMneu (did you mean "
                  "TFPadraoMenu?)"},
        // The copy is read, not the shipped file: its own syntax error is reported.
        CheckCase{"Unreadable", "app/FMenu.form", "end", "", 1, ":1:1: missing end"},
        // An ancestor's copy is checked through every class derived from it: TFPadraoMenu
        // reaches lblCabecalho, which the edited TFPadrao no longer has.
        CheckCase{"BreaksADescendant", "forms/FPadrao.form", "object lblCabecalho: TLabel",
                  "object lblTitulo: TLabel", 1, ":1:1: field lblCabecalho of TFPadrao",
                  "FPadraoMenu.form:14:15: inherited lblCabecalho: no ancestor of TFPadraoMenu"},
        // A fault in an ancestor is met by every class derived from it, and told once.
        CheckCase{"AFaultInAnAncestorOnce", "forms/FPadrao.form", "  Left = 0",
                  "  Left = 2147483647", 1,
                  ":2:10: TFPadrao.Left expects a number from -32768 to 32767, found the number "
                  "2147483647",
                  "", 1},
        CheckCase{"ManyFaultsInAnAncestorOnce", "forms/FPadrao.form", "  Left = 0",
                  kManyUnknownProperties.c_str(), 1, ":3:3: unknown property TFPadrao.Erro1\n",
                  "too many errors; later ones are not listed\n", 21},
        // The component the field needs is gone from the menu form's definition, not from the
        // program's, whose form inherits it.
        CheckCase{"AMissingComponentWhereItWentMissing", "forms/FPadraoMenu.form",
                  "object stbMenu:", "object stbRodape:", 1,
                  ":1:1: field stbMenu of TFPadraoMenu (.Field at UPadraoMenu.cpp:10) has no "
                  "component of that name: add 'object stbMenu: TStatusBar ... end' to ",
                  "edited.form, or drop the .Field\n", 1},
        // What the definition wrote reaches the terminal escaped and cut short.
        CheckCase{"ControlCharactersAndALongString", "forms/FPadrao.form", "  Left = 0",
                  kStringWithControls.c_str(), 1, kStringWithControlsShown.c_str(), "", 1},
        CheckCase{"AHugeName", "forms/FPadrao.form", "  Left = 0", kHugeName.c_str(), 1,
                  kHugeNameShown.c_str(), "", 1},
        // Refused at its data from its header alone, and told once for every derived class.
        CheckCase{"APictureTooLarge", "forms/FPadrao.form", "      Stretch = True\n",
                  kPictureTooLarge.c_str(), 1,
                  ":32:22: TImage.Picture.Data: the PNG picture is 9000 x 10 pixels; a picture may "
                  "be 1 to 8192 pixels a side\n",
                  "", 1}),
    [](const testing::TestParamInfo<CheckCase>& info) { return std::string(info.param.name); });

TEST(FormView, RefusesWhatItCannotDoWithAClearMessage) {
  QTemporaryDir dir;
  const std::string path = dir.path().toStdString();
  ASSERT_EQ(symlink("loop.form", dir.filePath("loop.form").toStdString().c_str()), 0);
  Write(dir.filePath("huge.form"), QString(5000000, ' '));
  struct Case {
    QStringList args;
    int status;
    std::string message;
  };
  const std::vector<Case> cases = {
      {{"TFPadra", dir.filePath("x.png")},
       1,
       "no registered form class is named TFPadra (did you mean TFPadrao?)"},
      {{"--tree", "TFNada"}, 1, "no registered form class is named TFNada"},
      {{"TFPadrao", dir.filePath("missing/x.png")},
       1,
       "cannot write " + dir.filePath("missing/x.png").toStdString()},
      {{"--check", dir.filePath("none.form")}, 1, path + "/none.form: No such file or directory"},
      {{"--check", dir.path()}, 1, path + ": not a regular file"},
      {{"--check", dir.filePath("loop.form")},
       1,
       path + "/loop.form: Too many levels of symbolic links"},
      {{"--check", ""}, 1, "'': No such file or directory"},
      {{"--check", dir.filePath("huge.form")},
       1,
       path + "/huge.form:1:1: definition too large: 5000000 bytes; a definition may hold at most "
              "4194304 bytes (4 MiB)"},
      {{"--check"}, 2, "usage:"},
      {{"--render", dir.filePath("x.form")}, 2, "--render takes a definition file and an image"},
      {{"--help", "extra"}, 2, "usage:"},
      {{"--frobnicate"}, 2, "usage:"},
      {{}, 2, "usage:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.join(' ').toStdString());
    const Outcome run = FormView(c.args);
    EXPECT_EQ(run.status, c.status);
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  }
  EXPECT_FALSE(QFile::exists(dir.filePath("x.png")));
}

// A preview that cannot start says so on one line before it looks for a window system: here
// there is none to find, so a run that went on would fail otherwise.
TEST(FormView, PreviewRefusesAFileItCannotShowBeforeAnyWindow) {
  QTemporaryDir dir;
  const std::string path = dir.path().toStdString();
  Write(dir.filePath("other.form"), "object FOutro: TFMenux\nend\n");
  Write(dir.filePath("headless.form"), "  Caption = 'x'\nend\n");
  Write(dir.filePath("broken.form"), "inherited FMenu: TFOutro\n  Caption = \nend\n");
  struct Case {
    QStringList args;
    std::string message;
  };
  const std::vector<Case> cases = {
      {{"--preview", dir.filePath("none.form")},
       "formview: cannot read " + path + "/none.form: No such file or directory"},
      {{"--preview", dir.path()}, "formview: cannot read " + path + ": not a regular file"},
      {{"--preview", dir.filePath("other.form")},
       "formview: " + path +
           "/other.form is the definition of TFMenux, which is no form class known here (did you "
           "mean TFMenu?)"},
      // Broken further down, the header still names the class.
      {{"--preview", dir.filePath("broken.form")},
       "formview: " + path +
           "/broken.form is the definition of TFOutro, which is no form class known here"},
      {{"--preview", dir.filePath("headless.form")},
       "formview: " + path + "/headless.form does not begin with a form header"},
      {{"--preview"}, "formview: --preview takes one definition file"},
      {{"--preview", dir.filePath("a.form"), dir.filePath("b.form")},
       "formview: --preview takes one definition file"},
  };
  Setting noDisplay;
  noDisplay.environment.remove("DISPLAY");
  noDisplay.environment.remove("WAYLAND_DISPLAY");
  noDisplay.environment.insert("QT_QPA_PLATFORM", "xcb");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.join(' ').toStdString());
    const Outcome run = FormView(c.args, noDisplay);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err.rfind(c.message, 0), 0u) << run.err;
    if (c.args.size() == 2) {
      EXPECT_EQ(Lines(run.err), 1u) << run.err;
    }
  }
}

// Root reads whatever the permission bits say, so these run only for other users.
TEST(FormView, NamesTheSystemsReasonForAFileItMayNotRead) {
  if (geteuid() == 0) GTEST_SKIP() << "run as root, who may read any file";
  QTemporaryDir dir;
  ASSERT_TRUE(QDir(dir.path()).mkdir("closed"));
  Write(dir.filePath("closed/F.form"), "");
  Write(dir.filePath("secret.form"), "");
  const std::string closed = dir.filePath("closed").toStdString();
  const std::string secret = dir.filePath("secret.form").toStdString();
  ASSERT_EQ(chmod(closed.c_str(), 0), 0);
  ASSERT_EQ(chmod(secret.c_str(), 0), 0);
  for (const std::string& file : {closed + "/F.form", secret}) {
    const Outcome run = FormView({"--check", QString::fromStdString(file)});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find(file + ": Permission denied"), std::string::npos) << run.err;
  }
  chmod(closed.c_str(), 0700);  // so the folder can be removed
}

TEST(FormView, PrintsTheMergedDefinitionOfAClass) {
  const Outcome run = FormView({"--tree", "TFMenu"});
  ASSERT_EQ(run.status, 0) << run.err;
  // The program's caption over the ancestors' header and status bar.
  EXPECT_EQ(run.out.rfind("object FMenu: TFMenu\n", 0), 0u) << run.out;
  for (const char* line : {"  Caption = 'FMenu'\n", "  object pnlCabecalho: TPanel\n",
                           "  object stbMenu: TStatusBar\n", "  OnShow = FormShow\n"})
    EXPECT_NE(run.out.find(line), std::string::npos) << line << run.out;
}

}  // namespace
