// Every bad definition of the test corpora, loaded as a form derived from the standard menu form:
// the load fails with exactly the errors its NAME.expected lists, leaves as many objects,
// widgets and windows alive as there were before, and runs no handler.
//   tests/forms/bad                 the builder's faults: names, ranges, sizes, merge rules
//   tests/platform/definitions/bad  the reader's faults
// PADRAO_UPDATE_GOLDEN=1 rewrites the .expected files instead (tests/support/Golden.h).
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "forms/UPadraoMenu.h"
#include "platform/widgets/Builder.h"
#include "tests/support/Golden.h"

namespace {

namespace fs = std::filesystem;

int handlerRuns = 0;

// Its handlers stand in for the standard forms' ones of the same names, and count every run.
class TFBad : public TFPadraoMenu {
 public:
  explicit TFBad(TComponent* owner) : TFPadraoMenu(owner) {}
  void FormCreate(TObject*) { ++handlerRuns; }
  void FormShow(TObject*) { ++handlerRuns; }
};

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<fs::path> BadDefinitions() {
  std::vector<fs::path> files;
  for (const char* dir : {PADRAO_FORMS_BAD_DIR, PADRAO_DEFINITIONS_BAD_DIR})
    for (const fs::directory_entry& entry : fs::directory_iterator(dir))
      if (entry.path().extension() == ".form") files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

struct LiveCounts {
  std::int64_t objects = TObject::LiveCount();
  qsizetype widgets = QApplication::allWidgets().size();
  qsizetype windows = QGuiApplication::allWindows().size();
  bool operator==(const LiveCounts&) const = default;
};

class LoadFailure : public testing::TestWithParam<fs::path> {};

TEST_P(LoadFailure, ReportsEveryErrorAndLeavesNothingBehind) {
  const fs::path& file = GetParam();
  const std::string text = ReadBytes(file);
  const std::string fileName = file.filename().string();
  // A definition that begins with `object` stands alone; any other derives from the menu form.
  const FormClass* parent = text.starts_with("object") ? nullptr : &TFPadraoMenu::Class();
  FormClass cls = FormClassBuilder<TFBad>("TFBad", parent, fileName, text)
                      .Handler("FormCreate", &TFBad::FormCreate)
                      .Handler("FormShow", &TFBad::FormShow)
                      .Build();
  cls.formName = "FBad";
  handlerRuns = 0;
  const LiveCounts before;
  std::string errors;
  auto* form = static_cast<TFBad*>(cls.create(nullptr));
  try {
    form->Load(cls);
    ADD_FAILURE() << fileName << " loaded without error";
  } catch (const FormLoadError& e) {
    for (const def::Diagnostic& d : e.Diagnostics()) errors += d.ToString() + "\n";
  }
  delete form;
  test::ExpectGolden(errors, fs::path(file).replace_extension(".expected"));
  EXPECT_TRUE(LiveCounts() == before)
      << "objects " << TObject::LiveCount() << " (before " << before.objects << "), widgets "
      << QApplication::allWidgets().size() << " (before " << before.widgets << ")";
  EXPECT_EQ(handlerRuns, 0);
}

INSTANTIATE_TEST_SUITE_P(Corpus, LoadFailure, testing::ValuesIn(BadDefinitions()),
                         [](const testing::TestParamInfo<fs::path>& info) {
                           return info.param.parent_path().parent_path().filename().string() + "_" +
                                  info.param.stem().string();
                         });

}  // namespace
