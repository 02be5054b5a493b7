// PrintTree writes the definition syntax back, and the reader reads it to the same tree.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

#include "platform/definitions/Reader.h"
#include "platform/definitions/TreePrinter.h"
#include "tests/platform/definitions/DefinitionTestSupport.h"

namespace def {
namespace {

using test::ReadOk;

// Written as PrintTree writes: printing what it reads gives the same text back.
constexpr std::string_view kCanonical =
    "inherited FCliente: TFCliente\n"
    "  Caption = 'Padr\xC3\xA3o Lista'\n"
    "  OnShow = FormShow\n"
    "  Font.Height = -11\n"
    "  Font.Style = []\n"
    "  Anchors = [akLeft, akTop, akRight]\n"
    "  Hint = 'it''s'#13#10'two lines'\n"
    "  Empty = ''\n"
    "  Nothing = <>\n"
    "  Items.Strings = (\n"
    "    'Ativo'\n"
    "    'it''s'#13#10'two lines'\n"
    "    '')\n"
    "  NoLines.Strings = ()\n"
    "  Date = 45292.75\n"
    "  Tiny = -1.5E-07\n"
    "  Whole = 1.0E+20\n"
    "  Picture.Data = {\n"
    "    000102030405060708090A0B0C0D0E0F101112131415161718191A1B1C1D1E1F\n"
    "    89504E47}\n"
    "  NoData = {}\n"
    "  inherited pnlCabecalho: TPanel\n"
    "    Width = 500\n"
    "  end\n"
    "  object stbClientes: TStatusBar\n"
    "    Top = 300\n"
    "    Panels = <\n"
    "      item\n"
    "        Width = 350\n"
    "        Lines = (\n"
    "          'x')\n"
    "        Data = {\n"
    "          FF}\n"
    "        Sub = <\n"
    "          item\n"
    "          end>\n"
    "      end\n"
    "      item\n"
    "        Text = 'x'\n"
    "      end>\n"
    "    object pnlDentro: TPanel\n"
    "    end\n"
    "  end\n"
    "end\n";

// kCanonical must stay exactly as the printer lays it out, with two-space indents, one list string
// to a line and a data row broken after 32 bytes (00 to 1F). Another spelling of the same tree
// would read without error and still fail here.
TEST(TreePrinterTest, PrintsWhatItReadsInTheSameText) {
  EXPECT_EQ(PrintTree(ReadOk(kCanonical)), kCanonical);
}

// Keywords read in any case and come out in lower case, a data block may break its bytes across
// lines, and 1.5E+003 comes out as 1500.0 because the value is kept and not its spelling.
TEST(TreePrinterTest, NormalisesLayoutAndStringForms) {
  // The space before #65 matters inside a list. In Caption, 'b'#65 is one run, so the three pieces
  // make 'abA'. In L, 'a' + 'b' are joined by the plus sign, but the #65 set apart by a space
  // starts a second string, which prints as 'A' on its own line.
  const Node root = ReadOk(
      "OBJECT F:TF\n"
      "Caption='a'+\n  'b'#65\n"
      "   S = [ x,y ]\n"
      "P = <  item\nW=1\n end  >\n"
      "L = ( 'a' + 'b' #65 )\n"
      "R = 1.5E+003\n"
      "D = { 0a0b\n 0c }\n"
      "eNd\n");
  EXPECT_EQ(PrintTree(root),
            "object F: TF\n"
            "  Caption = 'abA'\n"
            "  S = [x, y]\n"
            "  P = <\n"
            "    item\n"
            "      W = 1\n"
            "    end>\n"
            "  L = (\n"
            "    'ab'\n"
            "    'A')\n"
            "  R = 1500.0\n"
            "  D = {\n"
            "    0A0B0C}\n"
            "end\n");
}

// The value a definition holding only "V = `written`" reads.
double ReadFloat(const std::string& written) {
  // The text goes in unquoted, so it must be a number as the definition syntax writes one.
  const ReadResult read = ReadDefinition("object F: TF\n  V = " + written + "\nend\n", "F.form");
  // The order protects properties[0], which may be touched only once the list is known to hold
  // something. A value of another kind fails as well, so a printed float has to keep the form of a
  // float and not just its amount.
  if (!read.ok() || read.root.properties.empty() ||
      read.root.properties[0].value.kind != Value::Kind::Float) {
    // ADD_FAILURE is used because the ASSERT macros return void and cannot stand in a function
    // with a result. The NaN returned next differs in its bits from any finite value, so the
    // caller's comparison fails too.
    ADD_FAILURE() << written << " does not read as a float: " << test::ErrorText(read.errors);
    return std::nan("");
  }
  return read.root.properties[0].value.real;
}

// Comparing with == would call 0.0 and -0.0 equal. Their bits differ in the sign, so a minus lost
// in printing is noticed.
bool SameBits(double a, double b) {
  return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

// Each value prints with the fewest digits that still read back to it, at least one of them after
// the point. One third needs sixteen, while the smallest denormal needs only the 5 of 5.0E-324.
// Large and small magnitudes switch to an exponent of at least two digits, as in 1.5E-07.
TEST(TreePrinterTest, FloatsPrintShortAndReadBackBitForBit) {
  const struct {
    double value;
    std::string_view printed;
  } cases[] = {
      {45292.0, "45292.0"},
      {45292.75, "45292.75"},
      {-0.5, "-0.5"},
      {0.0, "0.0"},
      {-0.0, "-0.0"},
      {0.1, "0.1"},
      {1.0 / 3, "0.3333333333333333"},
      {1500.0, "1500.0"},
      {1e20, "1.0E+20"},
      {1.5e-7, "1.5E-07"},
      {std::numeric_limits<double>::max(), "1.7976931348623157E+308"},
      {std::numeric_limits<double>::denorm_min(), "5.0E-324"},
      {std::numeric_limits<double>::lowest(), "-1.7976931348623157E+308"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PrintFloat(c.value), c.printed);
    EXPECT_TRUE(SameBits(ReadFloat(PrintFloat(c.value)), c.value)) << c.printed;
  }
}

// The seed is fixed and the standard defines this generator's output, so each run tries the same
// values. Taking random bits as a double spreads the values over the whole range of exponents,
// which random decimal numbers would not do.
TEST(TreePrinterTest, AnyFiniteDoubleSurvivesARoundTrip) {
  std::mt19937_64 random(45292);
  for (int i = 0; i < 20000; ++i) {
    const double value = std::bit_cast<double>(random());
    // Infinities and NaNs have all eleven exponent bits set, about one pattern in 2048, so some
    // ten of the 20000 are skipped.
    if (!std::isfinite(value)) continue;
    const std::string printed = PrintFloat(value);
    // ASSERT stops at the first bad value, which would otherwise be followed by thousands of
    // similar failures.
    ASSERT_TRUE(SameBits(ReadFloat(printed), value)) << printed;
  }
}

// Builds the tree by hand, so the printer is given the exact bytes without the reader having
// handled them first. The kind has to be set along with the text.
Node WithString(std::string text) {
  Node node;
  node.name = "F";
  node.className = "TF";
  Property property;
  property.name = "S";
  property.value.kind = Value::Kind::String;
  property.value.text = std::move(text);
  node.properties.push_back(std::move(property));
  return node;
}

std::string PrintedString(std::string text) {
  const std::string printed = PrintTree(WithString(std::move(text)));
  // The header line "object F: TF" has no " = ", so the first match belongs to the property.
  // Cutting at the next line break keeps the whole value, since the line breaks inside a string
  // are printed as #13 and #10.
  const std::size_t begin = printed.find(" = ") + 3;
  return printed.substr(begin, printed.find('\n', begin) - begin);
}

TEST(TreePrinterTest, StringsQuoteTextAndCodeControlCharacters) {
  EXPECT_EQ(PrintedString(""), "''");
  EXPECT_EQ(PrintedString("'"), "''''");
  EXPECT_EQ(PrintedString("Padr\xC3\xA3o Lista"), "'Padr\xC3\xA3o Lista'");
  EXPECT_EQ(PrintedString("\r\n"), "#13#10");
  EXPECT_EQ(PrintedString("a\tb"), "'a'#9'b'");
  // The length is given because a plain literal would end at the zero byte and leave only "x".
  EXPECT_EQ(PrintedString(std::string("x\0y", 3)), "'x'#0'y'");
  // U+0085 takes two bytes in UTF-8 but prints as one code, 0x85 = 133: the printer codes
  // characters, not bytes.
  EXPECT_EQ(PrintedString("\x7F\xC2\x85"), "#127#133");  // DEL and a C1 control (U+0085)
  EXPECT_EQ(PrintedString("#'+"), "'#''+'");
  EXPECT_EQ(PrintedString("\xF0\x9F\x98\x80"), "'\xF0\x9F\x98\x80'");
}

TEST(TreePrinterTest, StringsSurviveARoundTripByteExact) {
  // Holds the zero byte, the line breaks and the quote among the 128 characters, so quoted runs
  // and codes alternate within one string.
  std::string everyAscii;
  for (int c = 0; c < 128; ++c) everyAscii += static_cast<char>(c);
  const std::string samples[] = {
      "",
      "Padr\xC3\xA3o Lista",
      everyAscii,
      "''''",
      "#13",
      "\xC2\x80\xC2\x9F\xC2\xA0\xE2\x80\xA8\xEF\xBB\xBF",  // C1 controls, NBSP, U+2028, a BOM
      "\xF0\x9F\x98\x80 \xE6\x97\xA5\xE6\x9C\xAC",
  };
  for (const std::string& sample : samples) {
    const Node original = WithString(sample);
    const ReadResult again = ReadDefinition(PrintTree(original), "F.form");
    ASSERT_TRUE(again.ok()) << test::ErrorText(again.errors);
    ASSERT_EQ(again.root.properties.size(), 1u);
    EXPECT_EQ(again.root.properties[0].value.text, sample);
  }
}

TEST(TreePrinterTest, ARoundTripGivesTheSameTree) {
  const Node original = ReadOk(kCanonical);
  const ReadResult again = ReadDefinition(PrintTree(original), "F.form");
  ASSERT_TRUE(again.ok()) << test::ErrorText(again.errors);
  // Relies on SameContent noticing differences, which the next test checks.
  EXPECT_TRUE(SameContent(original, again.root));
}

// Each step starts from a fresh copy and changes one thing, so a failure points at one kind of
// content. The indexes count the properties and children of kCanonical in order; inserting
// something there before them makes these lines change another value.
TEST(TreePrinterTest, SameContentSeesEveryDifference) {
  const Node original = ReadOk(kCanonical);
  EXPECT_TRUE(SameContent(original, original));
  Node changed = original;
  // Leads to Text = 'x' in the second item of stbClientes' Panels, so the comparison has to
  // descend through children and collection items.
  changed.children[1].properties[1].value.items[1].properties[0].value.text = "y";
  EXPECT_FALSE(SameContent(original, changed));
  changed = original;
  changed.children[0].inherited = false;
  EXPECT_FALSE(SameContent(original, changed));
  changed = original;
  changed.properties[4].value.set.pop_back();
  EXPECT_FALSE(SameContent(original, changed));
  changed = original;
  changed.properties[8].value.strings[1] += "x";
  EXPECT_FALSE(SameContent(original, changed));
  changed = original;
  changed.properties[10].value.real = 45292.5;
  EXPECT_FALSE(SameContent(original, changed));
  changed = original;
  // Flips the lowest bit of the last byte, 47 to 46, while the length stays the same.
  changed.properties[13].value.bytes.back() ^= 1;
  EXPECT_FALSE(SameContent(original, changed));
  changed = original;
  changed.pos.line = 99;  // positions do not count
  EXPECT_TRUE(SameContent(original, changed));
}

}  // namespace
}  // namespace def
