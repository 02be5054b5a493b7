// Golden files: each bad/NAME.form holds one fault, and bad/NAME.expected the exact errors
// reading it must give, one per line, as Diagnostic::ToString() prints them.
// invalid_utf8.form holds the Latin-1 byte 0xE3 for "ã"; it was written with
//   printf "object FBad: TFBad\n  Caption = 'Padr\xe3o Lista'\nend\n" > invalid_utf8.form
// (bad/.gitattributes keeps git from touching the bytes or line ends of these files).
// PADRAO_UPDATE_GOLDEN=1 rewrites the .expected files instead (tests/support/Golden.h).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "platform/definitions/Reader.h"
#include "tests/platform/definitions/DefinitionTestSupport.h"
#include "tests/support/Golden.h"

namespace def {
namespace {

namespace fs = std::filesystem;

const fs::path kBadDir = PADRAO_BAD_DEFINITIONS_DIR;

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> BadDefinitionNames() {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(kBadDir)) {
    if (entry.path().extension() == ".form") names.push_back(entry.path().stem().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

class BadDefinitionTest : public testing::TestWithParam<std::string> {};

TEST_P(BadDefinitionTest, GivesTheExpectedErrors) {
  const std::string name = GetParam();
  const fs::path form = kBadDir / (name + ".form");
  const ReadResult result = ReadDefinition(ReadBytes(form), name + ".form");
  ::test::ExpectGolden(test::ErrorText(result.errors), kBadDir / (name + ".expected"));
}

INSTANTIATE_TEST_SUITE_P(Bad, BadDefinitionTest, testing::ValuesIn(BadDefinitionNames()),
                         [](const testing::TestParamInfo<std::string>& info) {
                           return info.param;
                         });

TEST(BadDefinitionFilesTest, EveryExpectedFileHasItsDefinition) {
  for (const fs::directory_entry& entry : fs::directory_iterator(kBadDir)) {
    if (entry.path().extension() != ".expected") continue;
    fs::path form = entry.path();
    form.replace_extension(".form");
    EXPECT_TRUE(fs::exists(form)) << form << " is missing";
  }
  EXPECT_GE(BadDefinitionNames().size(), 10u);
}

}  // namespace
}  // namespace def
