// The documentation's table of classes and properties is the registry's own description, and
// every registered class can be created.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/widgets/Controls.h"
#include "platform/widgets/Form.h"
#include "platform/widgets/Registry.h"

namespace {

// A file that cannot be opened gives an empty string, so the test below stops at its first marker
// check.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(Registry, DocumentationTableMatchesTheRegistry) {
  const std::string docs = ReadFile(PADRAO_SOURCE_DIR "/docs/definitions.md");
  const std::string begin = "<!-- classes:begin -->\n", end = "<!-- classes:end -->";
  const auto from = docs.find(begin), to = docs.find(end);
  ASSERT_NE(from, std::string::npos) << "docs/definitions.md lacks " << begin;
  ASSERT_NE(to, std::string::npos) << "docs/definitions.md lacks " << end;
  // Starts after the begin marker's line break and stops right before the end marker, so the
  // comparison is exact, spaces and line breaks included.
  const std::string table = docs.substr(from + begin.size(), to - from - begin.size());
  EXPECT_EQ(table, DescribeClasses(StandardClasses()))
      << "Replace the table in docs/definitions.md with the text above (formview --classes).";
}

TEST(Registry, EveryCreatableClassCanBeMadeAndFreed) {
  TForm form(nullptr);
  for (const ClassInfo* info : StandardClasses().All()) {
    if (!info->create) continue;
    TComponent* c = info->create(&form);
    EXPECT_EQ(c->ClassName(), info->name);
    EXPECT_EQ(dynamic_cast<TControl*>(c) != nullptr, info->visual) << info->name;
    // A control is deleted while it still has a parent, as it would be on a form in use.
    if (auto* control = dynamic_cast<TControl*>(c)) control->SetParent(&form);
    delete c;
  }
  // Each component was created with the form as its owner, so zero here means every delete also
  // took it off the owner's list.
  EXPECT_EQ(form.ComponentCount(), 0);
}

}  // namespace
