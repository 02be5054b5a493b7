// MergeChain: a chain of definitions, ancestors first, folded into one tree.
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "platform/definitions/Merge.h"
#include "platform/definitions/Reader.h"
#include "platform/definitions/TreePrinter.h"
#include "tests/platform/definitions/DefinitionTestSupport.h"

namespace def {
namespace {

using test::ErrorText;

// A chain of definitions, read anew for each merge, as the merge takes the trees apart.
class Chain {
 public:
  // `form` is "FMenu" for the form FMenu of class TFMenu, read from "FMenu.form".
  Chain& Add(const std::string& form, std::string_view text) {
    // This reading only checks the text, so that a slip in a test's definition shows here and not
    // as a puzzling merge result. The tree is dropped and Merge reads the text again. The link is
    // added even if the check fails.
    const ReadResult read = ReadDefinition(text, form + ".form");
    EXPECT_TRUE(read.ok()) << ErrorText(read.errors);
    links_.push_back({form, std::string(text), true});
    return *this;
  }
  // A link whose definition is missing.
  Chain& AddMissing(const std::string& form) {
    // The false flag makes Merge pass an empty optional for this link, while the form and class
    // names are still given.
    links_.push_back({form, {}, false});
    return *this;
  }
  // Takes off the most derived link. The chain must hold at least one, as pop_back on an empty
  // vector is undefined.
  void DropLast() { links_.pop_back(); }

  // Builds new links on each call, so one Chain can be merged, shortened and merged again. The
  // names the merge expects come from `form` and not from the text: "FMenu" gives the file
  // FMenu.form, the form FMenu and the class TFMenu. The header tests rely on this to make text
  // and class disagree.
  MergeResult Merge() const {
    std::vector<ChainLink> links;
    for (const Link& link : links_) {
      std::optional<Node> tree;
      // Errors of this second reading are not looked at, because Add has already reported them for
      // the same text.
      if (link.present) tree = ReadDefinition(link.text, link.form + ".form").root;
      links.push_back({std::move(tree), link.form, "T" + link.form});
    }
    return MergeChain(std::move(links));
  }

 private:
  // The text is kept as an owned string, since some tests pass temporaries that are gone by the
  // time Merge runs.
  struct Link {
    std::string form, text;
    bool present;
  };
  std::vector<Link> links_;
};

// An empty base, there to group the tests and to be derived from by the error and limit suites.
class MergeTest : public testing::Test {};

// The common ancestor. Tests quote positions in it, such as pnlCabecalho at 4:3, lblCabecalho at
// 7:5 and stbPadrao at 11:3, so a line added or removed here changes their expected text. It must
// also stay in the exact layout PrintTree writes, because one test compares the printed tree with
// this very string.
constexpr std::string_view kPadrao =
    "object FPadrao: TFPadrao\n"
    "  Caption = 'FPadrao'\n"
    "  Color = clBtnFace\n"
    "  object pnlCabecalho: TPanel\n"
    "    Height = 41\n"
    "    Align = alTop\n"
    "    object lblCabecalho: TLabel\n"
    "      Caption = 'Teste'\n"
    "    end\n"
    "  end\n"
    "  object stbPadrao: TStatusBar\n"
    "    Panels = <\n"
    "      item\n"
    "        Width = 100\n"
    "      end\n"
    "      item\n"
    "        Width = 200\n"
    "      end>\n"
    "  end\n"
    "end\n";

constexpr std::string_view kPadraoMenu =
    "inherited FPadraoMenu: TFPadraoMenu\n"
    "  Caption = 'Menu'\n"
    "  OnShow = FormShow\n"
    "  inherited pnlCabecalho: TPanel\n"
    "    inherited lblCabecalho: TLabel\n"
    "      caption = 'Menu'\n"
    "    end\n"
    "    object imgMenu: TImage\n"
    "      Width = 32\n"
    "    end\n"
    "  end\n"
    "  object ALPadrao: TActionList\n"
    "  end\n"
    "end\n";

// The last level. Its Panels has one item against the ancestor's two, so a merge that joined
// collections item by item would show up in the printed tree.
constexpr std::string_view kMenu =
    "inherited FMenu: TFMenu\n"
    "  Caption = 'Menu principal'\n"
    "  inherited stbPadrao: TStatusBar\n"
    "    Panels = <\n"
    "      item\n"
    "        Width = 350\n"
    "      end>\n"
    "  end\n"
    "  object btnSair: TSpeedButton\n"
    "  end\n"
    "end\n";

// Covers all the rules together. ALPadrao follows pnlCabecalho, the entry listed before it, and so
// lands ahead of stbPadrao; btnSair follows stbPadrao for the same reason.
TEST_F(MergeTest, AThreeLevelChainPrintsAsOneDefinition) {
  Chain chain;
  chain.Add("FPadrao", kPadrao).Add("FPadraoMenu", kPadraoMenu).Add("FMenu", kMenu);
  const MergeResult merged = chain.Merge();
  ASSERT_TRUE(merged.ok()) << ErrorText(merged.errors);
  // The root carries the name and class of the last definition, but Color, which only FPadrao
  // sets, is still there.
  EXPECT_EQ(PrintTree(merged.tree),
            "object FMenu: TFMenu\n"
            "  Caption = 'Menu principal'\n"
            "  Color = clBtnFace\n"
            "  OnShow = FormShow\n"
            "  object pnlCabecalho: TPanel\n"
            "    Height = 41\n"
            "    Align = alTop\n"
            "    object lblCabecalho: TLabel\n"
            "      Caption = 'Menu'\n"
            "    end\n"
            "    object imgMenu: TImage\n"
            "      Width = 32\n"
            "    end\n"
            "  end\n"
            "  object ALPadrao: TActionList\n"
            "  end\n"
            "  object stbPadrao: TStatusBar\n"
            "    Panels = <\n"
            "      item\n"
            "        Width = 350\n"
            "      end>\n"
            "  end\n"
            "  object btnSair: TSpeedButton\n"
            "  end\n"
            "end\n");
}

// Gives a position in the file:line:column form that the error messages begin with.
std::string At(const SourcePos& pos) {
  return pos.file.str() + ":" + std::to_string(pos.line) + ":" + std::to_string(pos.column);
}

// A property takes the position of the definition that set it last, while a component keeps the
// place where it was created. The root is the exception: it takes the header of the last
// definition.
TEST_F(MergeTest, EveryPartKeepsThePositionOfTheDefinitionThatSetIt) {
  Chain chain;
  chain.Add("FPadrao", kPadrao).Add("FPadraoMenu", kPadraoMenu).Add("FMenu", kMenu);
  const MergeResult merged = chain.Merge();
  ASSERT_TRUE(merged.ok());
  const Node& root = merged.tree;
  EXPECT_EQ(At(root.pos), "FMenu.form:1:1");
  EXPECT_EQ(At(root.properties[0].pos), "FMenu.form:2:3");  // Caption, set last by FMenu
  // The value has a position of its own: after two spaces, "Caption" fills columns 3 to 9 and " =
  // " columns 10 to 12, so the value starts at 13.
  EXPECT_EQ(At(root.properties[0].value.pos), "FMenu.form:2:13");
  EXPECT_EQ(At(root.properties[1].pos), "FPadrao.form:3:3");      // Color
  EXPECT_EQ(At(root.properties[2].pos), "FPadraoMenu.form:3:3");  // OnShow
  const Node& header = root.children[0];
  EXPECT_EQ(At(header.pos), "FPadrao.form:4:3");  // a node: where its `object` stands
  EXPECT_EQ(At(header.children[0].properties[0].pos), "FPadraoMenu.form:6:7");
  EXPECT_EQ(At(header.children[1].pos), "FPadraoMenu.form:8:5");
  // stbPadrao is third here, not second as in kPadrao, because FPadraoMenu put ALPadrao before it.
  EXPECT_EQ(At(root.children[2].properties[0].pos), "FMenu.form:4:5");
}

// No node may still be marked inherited once the chain is folded, at any depth, even those that a
// later definition listed with that word.
TEST_F(MergeTest, MergedNodesAreAllObjects) {
  Chain chain;
  chain.Add("FPadrao", kPadrao).Add("FPadraoMenu", kPadraoMenu).Add("FMenu", kMenu);
  const MergeResult merged = chain.Merge();
  ASSERT_TRUE(merged.ok());
  // A std::function and not a plain auto lambda, because the body calls itself by name.
  std::function<void(const Node&)> check = [&](const Node& node) {
    EXPECT_FALSE(node.inherited) << node.name;
    for (const Node& child : node.children) check(child);
  };
  check(merged.tree);
}

// Property names match with case ignored, and the match changes only the value, never the name or
// the place in the list.
TEST_F(MergeTest, APropertyKeepsItsPlaceAndFirstSpellingAndTakesTheLaterValue) {
  Chain chain;
  chain.Add("FPadrao", kPadrao).Add("FPadraoMenu", kPadraoMenu);
  const MergeResult merged = chain.Merge();
  ASSERT_TRUE(merged.ok());
  const Node& label = merged.tree.children[0].children[0];
  // One property shows that "caption" was matched and not added beside "Caption". It is an ASSERT
  // because the next lines index into the list.
  ASSERT_EQ(label.properties.size(), 1u);
  EXPECT_EQ(label.properties[0].name, "Caption");  // the later definition wrote "caption"
  EXPECT_EQ(label.properties[0].value.text, "Menu");
}

// An empty collection counts as a value: "<>" clears the two inherited items and does not mean
// that nothing was given.
TEST_F(MergeTest, ACollectionGivenAgainReplacesTheOldOneWhole) {
  Chain chain;
  chain.Add("FPadrao", kPadrao)
      .Add("FMenu",
           "inherited FMenu: TFMenu\n"
           "  inherited stbPadrao: TStatusBar\n"
           "    Panels = <>\n"
           "  end\n"
           "end\n");
  const MergeResult merged = chain.Merge();
  ASSERT_TRUE(merged.ok());
  // With FPadraoMenu left out of this chain, nothing stands between pnlCabecalho and stbPadrao, so
  // stbPadrao is child 1.
  EXPECT_TRUE(merged.tree.children[1].properties[0].value.items.empty());
}

// FMenu gives Picture.Data before Date and writes items.strings in lower case, yet the result
// keeps the ancestor's order and spelling. Lines.Strings, which FMenu does not mention, has to
// come through unchanged.
TEST_F(MergeTest, ListsNumbersAndBinaryDataGivenAgainReplaceTheOldOnesWhole) {
  Chain chain;
  chain
      .Add("FPadrao",
           "object FPadrao: TFPadrao\n"
           "  Items.Strings = (\n"
           "    'um'\n"
           "    'dois'\n"
           "    'tres')\n"
           "  Date = 45292.5\n"
           "  Picture.Data = {0A0B0C0D}\n"
           "  Lines.Strings = ('fica')\n"
           "end\n")
      .Add("FMenu",
           "inherited FMenu: TFMenu\n"
           "  items.strings = ('novo')\n"
           "  Picture.Data = {FF}\n"
           "  Date = 7\n"
           "end\n");
  const MergeResult merged = chain.Merge();
  ASSERT_TRUE(merged.ok()) << ErrorText(merged.errors);
  EXPECT_EQ(PrintTree(merged.tree),
            "object FMenu: TFMenu\n"
            "  Items.Strings = (\n"
            "    'novo')\n"
            "  Date = 7\n"
            "  Picture.Data = {\n"
            "    FF}\n"
            "  Lines.Strings = (\n"
            "    'fica')\n"
            "end\n");
  // The values the derived definition set carry its positions, for the builder's errors.
  EXPECT_EQ(At(merged.tree.properties[0].value.pos), "FMenu.form:2:19");
  // Index 2 follows the ancestor's order (Items, Date, Picture, Lines), whereas the line number,
  // 3, is where FMenu wrote the value.
  EXPECT_EQ(At(merged.tree.properties[2].value.pos), "FMenu.form:3:18");
  // A value that was not given again still points into the ancestor's file.
  EXPECT_EQ(At(merged.tree.properties[3].value.pos), "FPadrao.form:8:19");
}

// A chain of one goes through the same folding, and nothing may be lost or reordered on the way.
// The expected text is the source itself.
TEST_F(MergeTest, ASingleDefinitionMergesToItself) {
  Chain chain;
  chain.Add("FPadrao", kPadrao);
  const MergeResult merged = chain.Merge();
  ASSERT_TRUE(merged.ok());
  EXPECT_EQ(PrintTree(merged.tree), kPadrao);
}

// ---- child order

struct OrderCase {
  // Becomes the last part of the test's name, so it must be unique in the table and hold only
  // characters that GoogleTest allows there.
  const char* name;
  std::vector<std::string> base;     // children of the ancestor, in order
  std::vector<std::string> derived;  // "+X" a new child X, "X" the inherited child X
  // Every child after the merge, those the derived definition does not list included.
  std::vector<std::string> expected;
};

class ChildOrderTest : public testing::TestWithParam<OrderCase> {};

// Writes both definitions from the table and compares only the names of the merged children. For
// example, {"+X", "B"} becomes "object X: TPanel" followed by "inherited B: TPanel".
TEST_P(ChildOrderTest, FollowsTheDerivedListing) {
  const OrderCase& c = GetParam();
  std::string base = "object FBase: TFBase\n";
  for (const std::string& name : c.base) base += "  object " + name + ": TPanel\n  end\n";
  base += "end\n";
  std::string derived = "inherited FDerived: TFDerived\n";
  for (const std::string& entry : c.derived) {
    // The plus is only the table's mark for a new child, so substr(1) drops it before the name is
    // written.
    derived += entry[0] == '+' ? "  object " + entry.substr(1) : "  inherited " + entry;
    derived += ": TPanel\n  end\n";
  }
  derived += "end\n";
  Chain chain;
  chain.Add("FBase", base).Add("FDerived", derived);
  const MergeResult merged = chain.Merge();
  ASSERT_TRUE(merged.ok()) << ErrorText(merged.errors);
  std::vector<std::string> order;
  for (const Node& child : merged.tree.children) order.push_back(child.name);
  EXPECT_EQ(order, c.expected);
}

// The cases follow one rule, applied entry by entry. A new child goes right after the entry listed
// before it, or to the front if it is the first. An inherited child stays where it is if it
// already stands after the previous entry, and otherwise moves to just after it. MixedListing on A
// B C: +X gives X A B C, C stays, +Y gives X A B C Y, and A, now before Y, moves to give X B C Y
// A.
INSTANTIATE_TEST_SUITE_P(
    Table, ChildOrderTest,
    testing::Values(
        OrderCase{"NothingListed", {"A", "B", "C"}, {}, {"A", "B", "C"}},
        OrderCase{"NewAloneGoesFirst", {"A", "B", "C"}, {"+X"}, {"X", "A", "B", "C"}},
        OrderCase{"NewBeforeInherited", {"A", "B", "C"}, {"+X", "B"}, {"X", "A", "B", "C"}},
        OrderCase{"NewAfterInherited", {"A", "B", "C"}, {"B", "+X"}, {"A", "B", "X", "C"}},
        OrderCase{"NewAfterTheLast", {"A", "B", "C"}, {"C", "+X"}, {"A", "B", "C", "X"}},
        OrderCase{
            "NewOnesKeepTheirOrder", {"A", "B", "C"}, {"A", "+X", "+Y"}, {"A", "X", "Y", "B", "C"}},
        OrderCase{"InheritedReordered", {"A", "B", "C"}, {"C", "A"}, {"B", "C", "A"}},
        OrderCase{"InheritedReversed", {"A", "B", "C"}, {"C", "B", "A"}, {"C", "B", "A"}},
        OrderCase{"InheritedInOrderStay", {"A", "B", "C"}, {"A", "C"}, {"A", "B", "C"}},
        OrderCase{
            "MixedListing", {"A", "B", "C"}, {"+X", "C", "+Y", "A"}, {"X", "B", "C", "Y", "A"}},
        OrderCase{"InheritedAfterANewOne", {"A", "B", "C"}, {"B", "+X", "A"}, {"B", "X", "A", "C"}},
        OrderCase{"AllListedThenNew", {"A", "B", "C"}, {"A", "B", "C", "+X"}, {"A", "B", "C", "X"}},
        OrderCase{"NoAncestorChildren", {}, {"+X", "+Y"}, {"X", "Y"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Each definition must be ordered against the list the previous one left, not against the first
// ancestor's: FC names y, which exists only since FB. The reordering happens inside pnl, so it
// also shows that the rule is not limited to the form's direct children.
TEST_F(MergeTest, ChildOrderAppliesAtEveryLevel) {
  Chain chain;
  chain
      .Add("FA",
           "object FA: TFA\n"
           "  object pnl: TPanel\n"
           "    object a: TLabel\n    end\n"
           "    object b: TLabel\n    end\n"
           "  end\n"
           "end\n")
      .Add("FB",
           "inherited FB: TFB\n"
           "  inherited pnl: TPanel\n"
           "    object x: TLabel\n    end\n"
           "    inherited b: TLabel\n    end\n"
           "    object y: TLabel\n    end\n"
           "  end\n"
           "end\n")
      .Add("FC",
           "inherited FC: TFC\n"
           "  inherited pnl: TPanel\n"
           "    inherited y: TLabel\n    end\n"
           "    inherited a: TLabel\n    end\n"
           "  end\n"
           "end\n");
  const MergeResult merged = chain.Merge();
  ASSERT_TRUE(merged.ok()) << ErrorText(merged.errors);
  std::vector<std::string> order;
  for (const Node& child : merged.tree.children[0].children) order.push_back(child.name);
  // After FB: x a b y. FC lists y then a: a moves to just after y.
  EXPECT_EQ(order, (std::vector<std::string>{"x", "b", "y", "a"}));
}

// ---- errors

class MergeErrorTest : public MergeTest {};

// Merges and gives only the errors, positions included. An empty string means the merge reported
// none.
std::string MergeErrors(Chain& chain) { return ErrorText(chain.Merge().errors); }

// The form and class names are right here, so the word "inherited" is the only thing to report,
// and the error stands at the start of the header.
TEST_F(MergeErrorTest, TheFirstDefinitionBeginsWithObject) {
  Chain chain;
  chain.Add("FPadrao", "inherited FPadrao: TFPadrao\nend\n");
  EXPECT_EQ(MergeErrors(chain),
            "FPadrao.form:1:1: TFPadrao is the first form class of its chain, so its definition "
            "must begin with object, not inherited\n");
}

// One definition derived from kPadrao, and the one error its merge must report.
struct DerivedErrorCase {
  // Used as the test's name, under the same limits as OrderCase's.
  const char* name;
  std::string_view derived;  // the definition of FMenu: TFMenu
  // The whole error text with its closing newline. A second error would make the text longer and
  // fail the case.
  std::string_view error;
};

class MergeDerivedError : public testing::TestWithParam<DerivedErrorCase> {};

// kPadrao is always the ancestor, so positions in FPadrao.form inside the messages refer to that
// text.
TEST_P(MergeDerivedError, ReportsTheOneErrorAtItsPlace) {
  const DerivedErrorCase& c = GetParam();
  Chain chain;
  chain.Add("FPadrao", kPadrao).Add("FMenu", c.derived);
  EXPECT_EQ(MergeErrors(chain), c.error);
}

// The column tells which part is at fault. An error about a name points past the word "inherited"
// and its space, ten characters on: column 13 for a direct child (3 + 10) and 15 one level deeper
// (5 + 10). A wrong class points at the class, column 27 for pnlCabecalho. The "first at"
// positions instead give the start of the entry. The misspelt pnlCabecalo is one letter short of
// an existing name, which earns it the suggestion.
INSTANTIATE_TEST_SUITE_P(
    Table, MergeDerivedError,
    testing::Values(
        DerivedErrorCase{
            "LaterDefinitionsBeginWithInherited", "object FMenu: TFMenu\nend\n",
            "FMenu.form:1:1: TFMenu derives from TFPadrao, so its definition must begin with "
            "inherited, not object\n"},
        DerivedErrorCase{
            "InheritedNamesAComponentAnAncestorCreated",
            "inherited FMenu: TFMenu\n  inherited pnlCabecalo: TPanel\n  end\nend\n",
            "FMenu.form:2:13: inherited pnlCabecalo: no ancestor of TFMenu created a component "
            "named pnlCabecalo (did you mean pnlCabecalho?)\n"},
        DerivedErrorCase{"InheritedKeepsTheAncestorsClass",
                         "inherited FMenu: TFMenu\n  inherited pnlCabecalho: TLabel\n  end\nend\n",
                         "FMenu.form:2:27: inherited pnlCabecalho: TLabel: the ancestor created "
                         "pnlCabecalho as "
                         "a TPanel (FPadrao.form:4:3)\n"},
        DerivedErrorCase{
            "AnInheritedComponentStaysUnderItsParent",
            "inherited FMenu: TFMenu\n"
            "  inherited stbPadrao: TStatusBar\n"
            "    inherited lblCabecalho: TLabel\n"
            "    end\n"
            "  end\n"
            "end\n",
            "FMenu.form:3:15: inherited lblCabecalho: lblCabecalho stands inside pnlCabecalho "
            "(FPadrao.form:7:5), not inside stbPadrao; an inherited component cannot move to "
            "another parent\n"},
        DerivedErrorCase{
            "AComponentOfTheFormStaysOnTheForm",
            "inherited FMenu: TFMenu\n"
            "  inherited pnlCabecalho: TPanel\n"
            "    inherited stbPadrao: TStatusBar\n"
            "    end\n"
            "  end\n"
            "end\n",
            "FMenu.form:3:15: inherited stbPadrao: stbPadrao stands inside FPadrao "
            "(FPadrao.form:11:3), not inside pnlCabecalho; an inherited component cannot move "
            "to "
            "another parent\n"},
        DerivedErrorCase{
            "AnInheritedComponentIsListedOnce",
            "inherited FMenu: TFMenu\n"
            "  inherited stbPadrao: TStatusBar\n"
            "  end\n"
            "  inherited stbpadrao: TStatusBar\n"
            "  end\n"
            "end\n",
            "FMenu.form:4:13: inherited stbpadrao is listed twice in this definition (first at "
            "FMenu.form:2:3)\n"},
        DerivedErrorCase{
            "InheritedDoesNotNameAComponentOfTheSameDefinition",
            "inherited FMenu: TFMenu\n"
            "  object btnOk: TSpeedButton\n"
            "  end\n"
            "  inherited btnOk: TSpeedButton\n"
            "  end\n"
            "end\n",
            "FMenu.form:4:13: inherited btnOk: btnOk is created by this same definition (at "
            "FMenu.form:2:3), not by an ancestor\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// Form name and class are checked separately but reported together. Each of the three mismatches
// gives a single error at the form's name, column 11.
TEST_F(MergeErrorTest, TheHeaderNamesTheFormClass) {
  Chain chain;
  chain.Add("FPadrao", kPadrao).Add("FMenu", "inherited FMenu: TFOutro\nend\n");
  EXPECT_EQ(MergeErrors(chain),
            "FMenu.form:1:11: the definition is for TFOutro, but the form class is TFMenu\n");

  // Here the class is right and the name wrong, so the message states which form that class
  // expects.
  Chain named;
  named.Add("FPadrao", kPadrao).Add("FMenu", "inherited FOutro: TFMenu\nend\n");
  EXPECT_EQ(MergeErrors(named),
            "FMenu.form:1:11: the definition names the form FOutro, but the form class TFMenu "
            "expects FMenu\n");

  // With both wrong there is one combined message, not the two above one after the other.
  Chain both;
  both.Add("FPadrao", kPadrao).Add("FMenu", "inherited FOutro: TFOutro\nend\n");
  EXPECT_EQ(MergeErrors(both),
            "FMenu.form:1:11: the definition is for FOutro: TFOutro, but the form class is TFMenu, "
            "whose form is FMenu\n");

  Chain caseOnly;  // names compare as the class library compares them
  // A header that differs from FPadrao and TFPadrao only in case is accepted, so no error is
  // expected.
  caseOnly.Add("FPadrao", "object fpadrao: tfpadrao\nend\n");
  EXPECT_EQ(MergeErrors(caseOnly), "");
}

// Creating a component again with "object" is an error even when its class and parent match the
// ancestor's; changing an existing one takes "inherited".
TEST_F(MergeErrorTest, AComponentNameIsUsedOnceInTheChainCaseIgnored) {
  Chain chain;
  chain.Add("FPadrao", kPadrao)
      .Add("FMenu", "inherited FMenu: TFMenu\n  object PNLCABECALHO: TPanel\n  end\nend\n");
  EXPECT_EQ(MergeErrors(chain),
            "FMenu.form:2:10: component name PNLCABECALHO is already used (first at "
            "FPadrao.form:4:3)\n");

  Chain same;  // twice in one definition, at different depths
  same.Add("FPadrao",
           "object FPadrao: TFPadrao\n"
           "  object pnlA: TPanel\n"
           "    object lbl: TLabel\n    end\n"
           "  end\n"
           "  object Lbl: TLabel\n  end\n"
           "end\n");
  // Names are unique over the whole form and not per parent: lbl inside pnlA already rules out Lbl
  // directly on the form.
  EXPECT_EQ(MergeErrors(same),
            "FPadrao.form:6:10: component name Lbl is already used (first at FPadrao.form:3:5)\n");
}

// A fault does not end the merge. Errors come out in chain order, ancestors first, and FMenu's
// components are still checked after its header was found wrong. Messages about them name TFMenu,
// the class the chain expects, not the TFOutro that was written. pnlX is given no suggestion,
// unlike the near miss in the table above.
TEST_F(MergeErrorTest, CollectsTheErrorsOfEveryDefinition) {
  Chain chain;
  chain.Add("FPadrao", kPadrao)
      .Add("FPadraoMenu",
           "inherited FPadraoMenu: TFPadraoMenu\n"
           "  inherited pnlX: TPanel\n"
           "    object lblDentro: TLabel\n"
           "    end\n"
           "  end\n"
           "  object stbPadrao: TStatusBar\n"
           "  end\n"
           "end\n")
      .Add("FMenu", "inherited FMenu: TFOutro\n  inherited lblDentro: TLabel\n  end\nend\n");
  // The subtree of a faulty entry is left out, so lblDentro never exists: its error in FMenu is
  // a true one, as the chain stands.
  EXPECT_EQ(
      MergeErrors(chain),
      "FPadraoMenu.form:2:13: inherited pnlX: no ancestor of TFPadraoMenu created a component "
      "named pnlX\n"
      "FPadraoMenu.form:6:10: component name stbPadrao is already used (first at "
      "FPadrao.form:11:3)\n"
      "FMenu.form:1:11: the definition is for TFOutro, but the form class is TFMenu\n"
      "FMenu.form:2:13: inherited lblDentro: no ancestor of TFMenu created a component named "
      "lblDentro\n");
}

// Neither error begins with a position, since there is no text to point into.
TEST_F(MergeErrorTest, AnEmptyChainOrAMissingTree) {
  EXPECT_EQ(ErrorText(MergeChain({}).errors),
            "the chain of definitions is empty: there is nothing to merge\n");
  Chain chain;
  chain.Add("FPadrao", kPadrao);
  chain.AddMissing("FMenu");
  // Only the class name from the link can identify the missing definition, and it is the sole
  // error although kPadrao itself is good.
  EXPECT_EQ(MergeErrors(chain), "no definition was given for the form class TFMenu\n");
}

class MergeLimitTest : public MergeTest {};

// A chain one class longer than allowed is refused whole, at the first definition past the
// limit; components are counted over the whole chain.
TEST_F(MergeLimitTest, ChainLengthAndComponents) {
  Chain longChain;
  longChain.Add("F0", "object F0: TF0\nend\n");
  // The bound is included, so with F0 this makes kMaxChainLength + 1 definitions. The message
  // counts 33, and F32, the last one added, is the first past the limit.
  for (std::size_t i = 1; i <= kMaxChainLength; ++i) {
    const std::string form = "F" + std::to_string(i);
    longChain.Add(form, "inherited " + form + ": T" + form + "\nend\n");
  }
  EXPECT_EQ(MergeErrors(longChain),
            "F32.form:1:1: the chain of form classes is 33 long; a form class may have at most 31 "
            "ancestors\n");
  // Without F32 the chain is exactly as long as allowed and must merge, which tests the limit from
  // both sides.
  longChain.DropLast();
  EXPECT_TRUE(longChain.Merge().ok());

  // Two definitions of 6000 components each: the second runs past the limit once.
  auto components = [](const std::string& header, int first) {
    // `first` keeps the names apart: FA creates c0 to c5999 and FB c6000 to c11999. Shared names
    // would give errors about reuse instead of the one about the limit.
    std::string text = header + "\n";
    for (int i = first; i < first + 6000; ++i)
      text += "  object c" + std::to_string(i) + ": TPanel\n  end\n";
    return text + "end\n";
  };
  Chain wide;
  wide.Add("FA", components("object FA: TFA", 0)).Add("FB", components("inherited FB: TFB", 6000));
  EXPECT_EQ(MergeErrors(wide),
            "FB.form:8002:3: too many components: a form may hold at most 10000, its ancestors' "
            "included\n");
}

// Past kMaxErrors the merge lists no more, and says so once.
TEST_F(MergeLimitTest, ErrorsStopAtTheLimit) {
  // Each of the 30 entries names a component that FA never created, so each would give one error
  // if there were no limit.
  std::string text = "inherited FB: TFB\n";
  for (int i = 0; i < 30; ++i) text += "  inherited x" + std::to_string(i) + ": TPanel\n  end\n";
  Chain chain;
  chain.Add("FA", "object FA: TFA\nend\n").Add("FB", text + "end\n");
  const MergeResult merged = chain.Merge();
  ASSERT_EQ(merged.errors.size(), kMaxErrors + 1);
  EXPECT_EQ(merged.errors.back().ToString(),
            "FB.form:42:13: too many errors; later ones are not listed");
}

}  // namespace
}  // namespace def
