// What the definition check says of a form class whose description and definitions disagree: an
// unknown handler, a field with no component, a method that hides a handler without being
// published. Each message says the fix; the check runs in process over classes of its own.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <fstream>
#include <sstream>

#include "platform/widgets/Builder.h"
#include "platform/widgets/Buttons.h"
#include "platform/widgets/Controls.h"
#include "platform/widgets/Form.h"
#include "tools/formview/CheckDefinitions.h"

namespace {

constexpr std::string_view kBase = R"(object FBase: TFBase
  Caption = 'Base'
  OnShow = FormShow
  object lblNome: TLabel
    Caption = 'Nome'
  end
  object btnOk: TButton
    Caption = 'Ok'
    OnClick = btnOkClick
  end
end
)";

// Handlers record their runs here, by their qualified names.
std::vector<std::string> calls;

class TFBase : public TForm {
 public:
  explicit TFBase(TComponent* owner) : TForm(owner) {}
  static const FormClass& Class();
  TLabel* lblNome = nullptr;
  TButton* btnOk = nullptr;
  void FormShow(TObject*) { calls.push_back("TFBase::FormShow"); }
  void btnOkClick(TObject*) { calls.push_back("TFBase::btnOkClick"); }
  PADRAO_REBINDABLE_HANDLERS(TForm, FormShow, btnOkClick);
};

// The line of .Field("lblNome", ...) below, which messages about that field name.
constexpr int kLblNomeLine = __LINE__ + 4;

const FormClass& TFBase::Class() {
  static const FormClass cls = FormClassBuilder<TFBase>("TFBase", nullptr, "FBase.form", kBase)
                                   .Field("lblNome", &TFBase::lblNome)
                                   .Field("btnOk", &TFBase::btnOk)
                                   .Handler("FormShow", &TFBase::FormShow)
                                   .Handler("btnOkClick", &TFBase::btnOkClick)
                                   .Build();
  return cls;
}

// Declares FormShow again and forgets to publish it: the definitions still bind TFBase's.
class TFEsquece : public TFBase {
 public:
  using TFBase::TFBase;
  static const FormClass& Class() {
    static const FormClass cls =
        FormClassBuilder<TFEsquece>("TFEsquece", &TFBase::Class(), "FEsquece.form",
                                    "inherited FEsquece: TFEsquece\nend\n")
            .Build();
    return cls;
  }
  void FormShow(TObject*) { calls.push_back("TFEsquece::FormShow"); }
};

// Declares it and publishes it: the definitions bind this one.
class TFPublica : public TFBase {
 public:
  using TFBase::TFBase;
  static const FormClass& Class() {
    static const FormClass cls =
        FormClassBuilder<TFPublica>("TFPublica", &TFBase::Class(), "FPublica.form",
                                    "inherited FPublica: TFPublica\nend\n")
            .Handler("FormShow", &TFPublica::FormShow)
            .Build();
    return cls;
  }
  void FormShow(TObject*) { calls.push_back("TFPublica::FormShow"); }
};

// Declares nothing: what it inherits is published.
class TFHerda : public TFPublica {
 public:
  using TFPublica::TFPublica;
  static const FormClass& Class() {
    static const FormClass cls =
        FormClassBuilder<TFHerda>("TFHerda", &TFPublica::Class(), "FHerda.form",
                                  "inherited FHerda: TFHerda\nend\n")
            .Build();
    return cls;
  }
};

// Hides btnOkClick with two overloads, and FormShow with a private one.
class TFEsconde : public TFBase {
 public:
  using TFBase::TFBase;
  static const FormClass& Class() {
    static const FormClass cls =
        FormClassBuilder<TFEsconde>("TFEsconde", &TFBase::Class(), "FEsconde.form",
                                    "inherited FEsconde: TFEsconde\nend\n")
            .Build();
    return cls;
  }
  void btnOkClick(TObject*) {}
  void btnOkClick(TObject*, int) {}

 private:
  void FormShow(TObject*) {}
};

// A class in the middle of the chain forgets; the class under it declares nothing.
class TFMeio : public TFBase {
 public:
  using TFBase::TFBase;
  static const FormClass& Class() {
    static const FormClass cls = FormClassBuilder<TFMeio>("TFMeio", &TFBase::Class(), "FMeio.form",
                                                          "inherited FMeio: TFMeio\nend\n")
                                     .Build();
    return cls;
  }
  void btnOkClick(TObject*) {}
};

class TFFim : public TFMeio {
 public:
  using TFMeio::TFMeio;
  static const FormClass& Class() {
    static const FormClass cls = FormClassBuilder<TFFim>("TFFim", &TFMeio::Class(), "FFim.form",
                                                         "inherited FFim: TFFim\nend\n")
                                     .Build();
    return cls;
  }
};

std::vector<const FormClass*> Registered() {
  return {&TFBase::Class(),    &TFEsquece::Class(), &TFPublica::Class(), &TFHerda::Class(),
          &TFEsconde::Class(), &TFMeio::Class(),    &TFFim::Class()};
}

std::string Replace(std::string text, const std::string& from, const std::string& to) {
  const auto at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

struct CheckCase {
  const char* name;
  std::vector<std::pair<std::string, std::string>> files;  // stand-ins: file name, text
  int problems;
  std::string output;  // all the check prints; {dir} stands for the stand-ins' folder
};

void PrintTo(const CheckCase& c, std::ostream* out) { *out << c.name; }

class FormClassCheck : public testing::TestWithParam<CheckCase> {};

TEST_P(FormClassCheck, SaysTheFix) {
  const CheckCase& c = GetParam();
  QTemporaryDir dir;
  const std::string folder = dir.path().toStdString();
  std::vector<std::string> paths;
  for (const auto& [name, text] : c.files) {
    paths.push_back(folder + "/" + name);
    std::ofstream(paths.back()) << text;
  }
  std::ostringstream out;
  EXPECT_EQ(CheckDefinitions(paths, Registered(), out), c.problems) << out.str();
  EXPECT_EQ(out.str(), ReplaceAll(c.output, "{dir}", folder));
}

const std::string kHeader = "inherited F{0}: TF{0}\nend\n";
std::string Derived(const std::string& name) { return ReplaceAll(kHeader, "{0}", name); }

const std::string kFieldAt =
    " (.Field at FormClassMessagesTest.cpp:" + std::to_string(kLblNomeLine) + ")";

INSTANTIATE_TEST_SUITE_P(
    Cases, FormClassCheck,
    testing::Values(
        CheckCase{"NothingToSay",
                  {{"FPublica.form", Derived("Publica")}, {"FHerda.form", Derived("Herda")}},
                  0,
                  ""},
        CheckCase{"UnknownHandlerOfAComponent",
                  {{"FBase.form",
                    Replace(std::string(kBase), "OnClick = btnOkClick", "OnClick = Confirmar")}},
                  1,
                  "{dir}/FBase.form:9:15: unknown handler 'Confirmar' for OnClick of btnOk: "
                  "publish it with .Handler(\"Confirmar\", &TFBase::Confirmar) in "
                  "TFBase::Class()\n"},
        // A near miss is most likely a slip: the nearest published name is offered too.
        CheckCase{
            "UnknownHandlerOfTheFormNearAPublishedOne",
            {{"FBase.form", Replace(std::string(kBase), "OnShow = FormShow", "OnShow = FormShwo")}},
            1,
            "{dir}/FBase.form:3:12: unknown handler 'FormShwo' for OnShow of FBase: publish "
            "it with .Handler(\"FormShwo\", &TFBase::FormShwo) in TFBase::Class() (did you "
            "mean FormShow?)\n"},
        // The class whose definition binds it publishes it, not the class built from it.
        CheckCase{
            "UnknownHandlerInADescendantsDefinition",
            {{"FHerda.form", "inherited FHerda: TFHerda\n  OnCreate = FormCriar\nend\n"}},
            1,
            "{dir}/FHerda.form:2:14: unknown handler 'FormCriar' for OnCreate of FHerda: "
            "publish it with .Handler(\"FormCriar\", &TFHerda::FormCriar) in TFHerda::Class()\n"},
        CheckCase{
            "FieldWithoutComponent",
            {{"FBase.form", Replace(std::string(kBase), "lblNome: TLabel", "lblNom: TLabel")}},
            1,
            "{dir}/FBase.form:1:1: field lblNome of TFBase" + kFieldAt +
                " has no component of that name: add 'object lblNome: TLabel ... end' to "
                "{dir}/FBase.form, or drop the .Field\n"},
        CheckCase{"HandlerDeclaredButNotPublished",
                  {{"FEsquece.form", Derived("Esquece")}},
                  0,
                  "{dir}/FEsquece.form:1:1: warning: TFEsquece::FormShow is never called: "
                  "TFEsquece does not publish it, so FormShow in a definition binds "
                  "TFBase::FormShow; publish it with .Handler(\"FormShow\", &TFEsquece::FormShow) "
                  "in TFEsquece::Class()\n"},
        // Overloads and a private method hide the handler as surely.
        CheckCase{"HandlersHiddenByOverloadsAndAPrivateMethod",
                  {{"FEsconde.form", Derived("Esconde")}},
                  0,
                  "{dir}/FEsconde.form:1:1: warning: TFEsconde::FormShow is never called: "
                  "TFEsconde does not publish it, so FormShow in a definition binds "
                  "TFBase::FormShow; publish it with .Handler(\"FormShow\", &TFEsconde::FormShow) "
                  "in TFEsconde::Class()\n"
                  "{dir}/FEsconde.form:1:1: warning: TFEsconde::btnOkClick is never called: "
                  "TFEsconde does not publish it, so btnOkClick in a definition binds "
                  "TFBase::btnOkClick; publish it with .Handler(\"btnOkClick\", "
                  "&TFEsconde::btnOkClick) in TFEsconde::Class()\n"},
        // Told at the definition of the class that forgot, whichever class is built.
        CheckCase{"HandlerHiddenInTheMiddleOfTheChain",
                  {{"FFim.form", Derived("Fim")}},
                  0,
                  "FMeio.form:1:1: warning: TFMeio::btnOkClick is never called: TFMeio does not "
                  "publish it, so btnOkClick in a definition binds TFBase::btnOkClick; publish it "
                  "with .Handler(\"btnOkClick\", &TFMeio::btnOkClick) in TFMeio::Class()\n"}),
    [](const testing::TestParamInfo<CheckCase>& info) { return std::string(info.param.name); });

// What the warning is about: the method declared and not published never runs.
TEST(FormClassMessages, OnlyAPublishedMethodRuns) {
  for (const FormClass* cls : {&TFEsquece::Class(), &TFPublica::Class()}) {
    calls.clear();
    std::unique_ptr<TForm> form(cls->create(nullptr));
    form->Load(*cls);
    form->Show();
    form->Hide();
    EXPECT_EQ(calls, std::vector<std::string>{cls == &TFEsquece::Class() ? "TFBase::FormShow"
                                                                         : "TFPublica::FormShow"});
  }
}

// Loaded from its class alone, the descendant meets its ancestor's unknown handler, and the
// message names the ancestor: published in the descendant, the ancestor would still fail alone.
TEST(FormClassMessages, AnUnknownHandlerIsPublishedWhereItsDefinitionBindsIt) {
  FormClass base = TFBase::Class();
  const std::string text = Replace(std::string(kBase), "OnShow = FormShow", "OnShow = Mostrar");
  base.definitionText = text;
  FormClass derived = TFHerda::Class();
  derived.parent = &base;
  TFHerda form(nullptr);
  try {
    form.Load(derived);
    FAIL() << "loaded without error";
  } catch (const FormLoadError& e) {
    ASSERT_EQ(e.Diagnostics().size(), 1u) << e.what();
    EXPECT_EQ(e.Diagnostics()[0].ToString(),
              "FBase.form:3:12: unknown handler 'Mostrar' for OnShow of FHerda: publish it with "
              ".Handler(\"Mostrar\", &TFBase::Mostrar) in TFBase::Class()");
  }
}

}  // namespace
