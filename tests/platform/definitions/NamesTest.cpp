// Diagnostic text and the name helpers the reader, the merge and the builder share.
#include <gtest/gtest.h>

#include "platform/definitions/Diagnostics.h"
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

// What a definition or a command line wrote reaches a terminal as text: controls and bytes that
// are no UTF-8 escaped, every over-long name or value cut, any language's letters as written.
TEST(DiagnosticTest, ShowsWhatWasWrittenAsHarmlessShortText) {
  const std::string a80(80, 'A'), huge(3 << 20, 'A');
  std::string accents80;
  for (int i = 0; i < 80; ++i) accents80 += "\xC3\xA3";  // ã: two bytes, one character
  struct Case {
    std::string message, shown;
  };
  const Case cases[] = {
      {"unknown class TPain\xC3\xA9l for Padr\xC3\xA3o",
       "unknown class TPain\xC3\xA9l for Padr\xC3\xA3o"},
      {"unknown class T\x1B]0;title\x07 for x\x1B[2J",
       "unknown class T\\x1B]0;title\\x07 for x\\x1B[2J"},
      {"tab\there, line\nbreak, DEL\x7F", "tab\\x09here, line\\x0Abreak, DEL\\x7F"},
      {"C1 \xC2\x9B"
       "2J and \xC2\x85, not \xC2\xA0",
       "C1 \\u009B2J and \\u0085, not \xC2\xA0"},
      {"stray \xFF, cut \xC3 and overlong \xC0\xAF",
       "stray \\xFF, cut \\xC3 and overlong \\xC0\\xAF"},
      {"unknown property TForm." + huge + " (x)", "unknown property TForm." + a80 + "... (x)"},
      {"name " + a80 + " fits", "name " + a80 + " fits"},
      {"name " + accents80 + "\xC3\xA3 is cut", "name " + accents80 + "... is cut"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ((Diagnostic{{"F.form", 1, 2}, c.message}).ToString(), "F.form:1:2: " + c.shown);
  }
  // A file name is escaped but never cut: an editor must still find the file.
  const std::string folder = "/" + std::string(100, 'd');
  EXPECT_EQ((Diagnostic{{folder + "/F\x1B.form", 3, 4}, "m"}).ToString(),
            folder + "/F\\x1B.form:3:4: m");
}

TEST(DiagnosticTest, APositionIsWrittenOneWay) {
  EXPECT_EQ(Where({"FMenu.form", 12, 5}), "FMenu.form:12:5");
  EXPECT_EQ(Where({"FMenu.form", 12, 0}), "FMenu.form:12");
  EXPECT_EQ(Where({"FMenu.form", 0, 0}), "FMenu.form");
  EXPECT_EQ(LineColumn({"FMenu.form", 12, 5}), "12:5");
}

// Every stage lists kMaxErrors, then one line that says why no more follow, and nothing after.
TEST(DiagnosticListTest, StopsAtTheCapWithOneLineThatSaysSo) {
  struct Case {
    DiagnosticList::Kind kind;
    std::string prefix, last;
  };
  const Case cases[] = {
      {DiagnosticList::Kind::Errors, "", "too many errors; later ones are not listed"},
      {DiagnosticList::Kind::Reading, "", "too many errors: reading stopped here"},
      {DiagnosticList::Kind::Warnings,
       "warning: ", "warning: too many warnings; later ones are not listed"},
  };
  for (const Case& c : cases) {
    DiagnosticList list(c.kind);
    std::size_t accepted = 0;
    for (int i = 0; i < 30; ++i) {
      EXPECT_EQ(list.Full(), std::size_t(i) > kMaxErrors) << i;
      if (list.Add({"F.form", i + 1, 1}, "m" + std::to_string(i))) ++accepted;
    }
    EXPECT_EQ(accepted, kMaxErrors);
    const std::vector<Diagnostic> items = list.Take();
    ASSERT_EQ(items.size(), kMaxErrors + 1);
    EXPECT_EQ(items.front().message, c.prefix + "m0");
    EXPECT_EQ(items[kMaxErrors - 1].message, c.prefix + "m19");
    // The closing line stands where the first diagnostic left out would have.
    EXPECT_EQ(items.back().ToString(), "F.form:21:1: " + c.last);
  }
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
