// Diagnostic text and the name helpers the reader, the merge and the builder share.
#include <gtest/gtest.h>

#include "platform/definitions/FormTree.h"
#include "platform/definitions/Names.h"

namespace def {
namespace {

TEST(DiagnosticTest, PrintsFileLineColumnAndMessage) {
  const Diagnostic error{{"FPadrao.form", 12, 5}, "unknown property TLabel.Captoin"};
  EXPECT_EQ(error.ToString(), "FPadrao.form:12:5: unknown property TLabel.Captoin");
}

TEST(DiagnosticTest, WithoutLinePrintsTheFileOnly) {
  EXPECT_EQ((Diagnostic{{"FMenu.form", 0, 0}, "no definition"}).ToString(),
            "FMenu.form: no definition");
}

TEST(DiagnosticTest, WithoutFilePrintsTheMessageOnly) {
  EXPECT_EQ((Diagnostic{{}, "the chain is empty"}).ToString(), "the chain is empty");
}

TEST(NamesTest, EqualsIgnoreCaseIgnoresAsciiCaseOnly) {
  EXPECT_TRUE(EqualsIgnoreCase("pnlCabecalho", "PNLCABECALHO"));
  EXPECT_FALSE(EqualsIgnoreCase("pnlA", "pnlB"));
  EXPECT_FALSE(EqualsIgnoreCase("pnl", "pnlA"));
  EXPECT_FALSE(EqualsIgnoreCase("\xC3\xA3", "\xC3\x83"));  // ã and Ã: not ASCII, compared exactly
  EXPECT_EQ(LowerAscii("Font.Name"), "font.name");
}

TEST(NamesTest, SuggestsTheNearestCloseName) {
  const std::vector<std::string> keywords{"object", "inherited", "end"};
  EXPECT_EQ(NearestName("objet", keywords), "object");
  EXPECT_EQ(NearestName("OBJCET", keywords), "object");  // a swap is one edit
  EXPECT_EQ(NearestName("inheritd", keywords), "inherited");
  EXPECT_EQ(NearestName("edn", keywords), "end");
  EXPECT_EQ(DidYouMean("Captoin", {"Caption", "Color"}), " (did you mean Caption?)");
}

TEST(NamesTest, SuggestsNothingFarOrExact) {
  const std::vector<std::string> keywords{"object", "inherited", "end"};
  EXPECT_EQ(NearestName("Width", keywords), std::nullopt);
  EXPECT_EQ(NearestName("x", keywords), std::nullopt);
  EXPECT_EQ(NearestName("Object", keywords), std::nullopt);
  EXPECT_EQ(DidYouMean("Tag", {"Caption"}), "");
}

}  // namespace
}  // namespace def
