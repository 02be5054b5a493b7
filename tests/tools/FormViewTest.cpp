// formview as a person runs it: a separate process on its own offscreen platform, judged by its
// exit status, its messages and the images it writes.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include "app/UMenu.h"
#include "forms/StandardForms.h"

namespace {

struct Outcome {
  int status = -1;
  std::string out, err;
};

Outcome FormView(const QStringList& args) {
  QProcess process;
  process.start(QStringLiteral(FORMVIEW_PATH), args);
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

std::vector<std::string> RegisteredClassNames() {
  std::vector<std::string> names;
  for (const FormClass* c : StandardFormClasses()) names.push_back(c->className);
  for (const FormClass* c : ProgramFormClasses()) names.push_back(c->className);
  return names;
}

// The form classes formview must offer, in the order it lists them, each with the client size it
// is designed at. Kept here rather than read from the registry, so a class dropped from the
// registry fails the test; a class added there must be added here.
struct DesignedClass {
  const char* name;
  QSize size;
};
const DesignedClass kClasses[] = {
    {"TFPadrao", {422, 216}},   {"TFPadraoMenu", {442, 298}},  {"TFPadraoOkCancel", {422, 254}},
    {"TFMensagem", {335, 222}}, {"TFPadraoLista", {422, 216}}, {"TFMenu", {442, 298}},
};

TEST(FormView, ListsEveryRegisteredClassAndRendersEachAtItsDesignSize) {
  std::string expected;
  for (const DesignedClass& c : kClasses) expected += std::string(c.name) + "\n";
  const Outcome list = FormView({"--list"});
  ASSERT_EQ(list.status, 0) << list.err;
  EXPECT_EQ(list.out, expected) << "a new class belongs in kClasses, with its design size";

  QTemporaryDir dir;
  for (const DesignedClass& c : kClasses) {
    SCOPED_TRACE(c.name);
    const QString png = dir.filePath(QString(c.name) + ".png");
    const Outcome render = FormView({c.name, png});
    ASSERT_EQ(render.status, 0) << render.err;
    const QImage image(png);
    EXPECT_EQ(image.size(), c.size);
    // OnCreate painted the header: white at its top, orange at its foot.
    EXPECT_EQ(image.pixel(10, 0), qRgb(255, 254, 253));
    EXPECT_EQ(image.pixel(10, 38), qRgb(237, 155, 73));
  }
}

TEST(FormView, WritesIntoAPipeWhereItIs) {
  // Standard output is the test's pipe: written in place, not replaced by a new file.
  const Outcome run = FormView({"TFPadrao", "/dev/stdout"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(QImage::fromData(QByteArray::fromStdString(run.out), "PNG").size(), QSize(422, 216));
}

TEST(FormView, TheReadmeShowsAnImageOfEveryRegisteredClass) {
  const QString readme = ReadSource("README.md");
  for (const std::string& name : RegisteredClassNames()) {
    const QString image = "docs/forms/" + QString::fromStdString(name) + ".png";
    EXPECT_TRUE(readme.contains("(" + image + ")")) << image.toStdString();
    EXPECT_TRUE(QFile::exists(PADRAO_SOURCE_DIR "/" + image))
        << image.toStdString() << ": run scripts/images";
  }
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
  } else {
    EXPECT_EQ(run.err, "");
  }
}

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
                  "FPadraoMenu.form:14:15: inherited lblCabecalho: no ancestor of TFPadraoMenu"}),
    [](const testing::TestParamInfo<CheckCase>& info) { return std::string(info.param.name); });

TEST(FormView, RefusesWhatItCannotDoWithAClearMessage) {
  QTemporaryDir dir;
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
      {{"--check", dir.filePath("none.form")},
       1,
       dir.filePath("none.form").toStdString() + ": no such file"},
      {{"--check", dir.path()}, 1, dir.path().toStdString() + ": not a regular file"},
      {{"--check"}, 2, "usage:"},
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
