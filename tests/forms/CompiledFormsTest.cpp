// Forms loaded from compiled definitions, as programs load them: the standard forms embed their
// definitions compiled, and a compiled definition builds, and fails, exactly as its text does,
// errors at the same places; a stream of another format version is refused naming its class.
#include <gtest/gtest.h>

#include <QApplication>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "forms/UMensagem.h"
#include "forms/UPadraoLista.h"
#include "forms/UPadraoMenu.h"
#include "forms/UPadraoOkCancel.h"
#include "platform/definitions/Reader.h"
#include "platform/definitions/Stream.h"
#include "platform/widgets/Builder.h"

namespace {

namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(CompiledForms, StandardFormsEmbedTheirDefinitionsCompiled) {
  for (const FormClass* cls :
       {&TFPadrao::Class(), &TFPadraoMenu::Class(), &TFPadraoOkCancel::Class(),
        &TFMensagem::Class(), &TFPadraoLista::Class()}) {
    SCOPED_TRACE(cls->className);
    ASSERT_TRUE(def::IsStream(cls->definitionText));
    const std::string file(cls->definitionFile);
    const def::ReadResult text =
        def::ReadDefinition(ReadBytes(fs::path(PADRAO_SOURCE_DIR) / "forms" / file), file);
    const def::ReadResult stream =
        def::ReadStream(cls->definitionText, cls->definitionFile, cls->className);
    ASSERT_TRUE(text.ok() && stream.ok());
    EXPECT_TRUE(def::SameContent(stream.root, text.root));
    EXPECT_TRUE(def::SamePositions(stream.root, text.root));
  }
}

int handlerRuns = 0;

class TFBad : public TFPadraoMenu {
 public:
  explicit TFBad(TComponent* owner) : TFPadraoMenu(owner) {}
  void FormCreate(TObject*) { ++handlerRuns; }
  void FormShow(TObject*) { ++handlerRuns; }
};

FormClass BadClass(const std::string& fileName, std::string_view definition, bool derived) {
  FormClass cls = FormClassBuilder<TFBad>("TFBad", derived ? &TFPadraoMenu::Class() : nullptr,
                                          fileName, definition)
                      .Handler("FormCreate", &TFBad::FormCreate)
                      .Handler("FormShow", &TFBad::FormShow)
                      .Build();
  cls.formName = "FBad";
  return cls;
}

struct LiveCounts {
  std::int64_t objects = TObject::LiveCount();
  qsizetype widgets = QApplication::allWidgets().size();
  bool operator==(const LiveCounts&) const = default;
};

// The errors loading the class gives, one line each; "" when it loads.
std::string LoadErrors(const FormClass& cls) {
  std::string errors;
  auto* form = static_cast<TFBad*>(cls.create(nullptr));
  try {
    form->Load(cls);
  } catch (const FormLoadError& e) {
    for (const def::Diagnostic& d : e.Diagnostics()) errors += d.ToString() + "\n";
  }
  delete form;
  return errors;
}

// The builder's faults of the corpus, each compiled first: the same errors at the same places
// as the text gives (tests/forms/LoadFailureTest.cpp loads the texts).
TEST(CompiledForms, ACompiledDefinitionFailsAsItsTextFails) {
  int compiled = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator(PADRAO_FORMS_BAD_DIR)) {
    if (entry.path().extension() != ".form") continue;
    SCOPED_TRACE(entry.path().filename().string());
    const std::string text = ReadBytes(entry.path());
    const std::string fileName = entry.path().filename().string();
    const def::CompileResult stream = def::CompileDefinition(text, fileName);
    if (!stream.ok()) continue;  // a fault of the reader: the build stops before embedding
    ++compiled;
    handlerRuns = 0;
    const LiveCounts before;
    EXPECT_EQ(LoadErrors(BadClass(fileName, stream.stream, !text.starts_with("object"))),
              ReadBytes(fs::path(entry.path()).replace_extension(".expected")));
    EXPECT_TRUE(LiveCounts() == before);
    EXPECT_EQ(handlerRuns, 0);
  }
  EXPECT_GT(compiled, 5);
}

TEST(CompiledForms, AStreamOfAnotherVersionIsRefusedNamingItsClass) {
  const def::CompileResult stream =
      def::CompileDefinition("inherited FBad: TFBad\n  Caption = 'Ruim'\nend\n", "FBad.form");
  ASSERT_TRUE(stream.ok());
  EXPECT_EQ(LoadErrors(BadClass("FBad.form", stream.stream, true)), "");
  std::string newer = stream.stream;
  newer[def::kStreamSignature.size()] = char(def::kStreamVersion + 1);
  const LiveCounts before;
  handlerRuns = 0;
  EXPECT_EQ(LoadErrors(BadClass("FBad.form", newer, true)),
            "FBad.form: the compiled definition of TFBad is a form stream of version 2, but "
            "this library reads version 1; build the program again against this library\n");
  EXPECT_TRUE(LiveCounts() == before);
  EXPECT_EQ(handlerRuns, 0);
}

}  // namespace
