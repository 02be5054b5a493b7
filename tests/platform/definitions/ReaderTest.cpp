// Reading well-formed definitions: the tree, the values and the positions they give.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "platform/definitions/Reader.h"
#include "tests/platform/definitions/DefinitionTestSupport.h"

namespace def {
namespace {

using test::ReadOk;

// A linear search by exact, case-sensitive name: the first match wins, and a missing name gives
// nullptr. The pointer leads into the caller's vector, so it lasts as long as that vector stays
// alive and unchanged.
const Property* Find(const std::vector<Property>& properties, std::string_view name) {
  for (const Property& property : properties) {
    if (property.name == name) return &property;
  }
  return nullptr;
}

// Two tests lean on this text, and RecordsWhereEachPartStands pins its lines and columns. An added
// line or a changed indent here shifts the numbers expected there, so edit both together.
constexpr std::string_view kCliente =
    "inherited FCliente: TFCliente\n"
    "  Caption = 'Clientes'\n"
    "  OnShow = FormShow\n"
    "  Font.Name = 'Tahoma'\n"
    "  Font.Height = -11\n"
    "  Font.Style = [fsBold]\n"
    "  Anchors = [akLeft, akTop, akRight]\n"
    "  inherited pnlCabecalho: TPanel\n"
    "    Width = 500\n"
    "  end\n"
    "  object stbClientes: TStatusBar\n"
    "    Top = 300\n"
    "    Panels = <\n"
    "      item\n"
    "        Width = 350\n"
    "      end>\n"
    "  end\n"
    "end\n";

TEST(ReaderTest, ReadsHeadersPropertiesAndChildren) {
  const ReadResult result = ReadDefinition(kCliente, "FCliente.form");
  // A fatal check, since what follows indexes into the tree. On failure the reader's errors are
  // printed instead of a crash.
  ASSERT_TRUE(result.ok()) << test::ErrorText(result.errors);
  const Node& root = result.root;
  EXPECT_TRUE(root.inherited);
  EXPECT_EQ(root.name, "FCliente");
  EXPECT_EQ(root.className, "TFCliente");
  // The root counts its own six properties, Caption to Anchors. Width, Top and Panels belong to
  // the two children and must not leak upwards.
  ASSERT_EQ(root.properties.size(), 6u);
  ASSERT_EQ(root.children.size(), 2u);

  EXPECT_EQ(root.properties[0].name, "Caption");
  EXPECT_EQ(root.properties[0].value.kind, Value::Kind::String);
  EXPECT_EQ(root.properties[0].value.text, "Clientes");
  EXPECT_EQ(root.properties[1].value.kind, Value::Kind::Identifier);
  EXPECT_EQ(root.properties[1].value.text, "FormShow");
  // A dotted name stays one flat string on the property; no nested Font object is built from it.
  EXPECT_EQ(root.properties[2].name, "Font.Name");
  EXPECT_EQ(root.properties[3].value.kind, Value::Kind::Integer);
  EXPECT_EQ(root.properties[3].value.integer, -11);
  EXPECT_EQ(root.properties[4].value.kind, Value::Kind::Set);
  EXPECT_EQ(root.properties[4].value.set, std::vector<std::string>{"fsBold"});
  // The extra parentheses are for the macro: the preprocessor splits arguments at commas inside
  // braces, so a list of several elements needs them, while the single fsBold above does not.
  EXPECT_EQ(root.properties[5].value.set, (std::vector<std::string>{"akLeft", "akTop", "akRight"}));

  const Node& header = root.children[0];
  EXPECT_TRUE(header.inherited);
  EXPECT_EQ(header.name, "pnlCabecalho");
  EXPECT_EQ(header.className, "TPanel");
  ASSERT_EQ(header.properties.size(), 1u);
  EXPECT_EQ(header.properties[0].value.integer, 500);

  const Node& status = root.children[1];
  EXPECT_FALSE(status.inherited);
  const Property* panels = Find(status.properties, "Panels");
  // Panels is dereferenced from here on, so a missing property has to end the test at this line.
  ASSERT_NE(panels, nullptr);
  ASSERT_EQ(panels->value.kind, Value::Kind::Collection);
  ASSERT_EQ(panels->value.items.size(), 1u);
  // The item's Width = 350 is held by the item, apart from the properties of the status bar that
  // owns the collection.
  ASSERT_EQ(panels->value.items[0].properties.size(), 1u);
  EXPECT_EQ(panels->value.items[0].properties[0].name, "Width");
  EXPECT_EQ(panels->value.items[0].properties[0].value.integer, 350);
}

TEST(ReaderTest, RecordsWhereEachPartStands) {
  const ReadResult result = ReadDefinition(kCliente, "FCliente.form");
  ASSERT_TRUE(result.ok());
  const Node& root = result.root;
  // Joins a position into one string, so that a mismatch shows file, line and column together.
  // Lines and columns count from 1.
  const auto at = [](const SourcePos& pos) {
    return pos.file.str() + ":" + std::to_string(pos.line) + ":" + std::to_string(pos.column);
  };
  EXPECT_EQ(at(root.pos), "FCliente.form:1:1");
  // "inherited" and its space fill columns 1 to 10, so the name starts at 11. FCliente, the colon
  // and a space take 10 more, which puts the class at 21.
  EXPECT_EQ(at(root.namePos), "FCliente.form:1:11");
  EXPECT_EQ(at(root.classPos), "FCliente.form:1:21");
  EXPECT_EQ(at(root.properties[0].pos), "FCliente.form:2:3");         // Caption
  EXPECT_EQ(at(root.properties[0].value.pos), "FCliente.form:2:13");  // 'Clientes'
  // A negative number is placed at its minus sign, not at its first digit.
  EXPECT_EQ(at(root.properties[3].value.pos), "FCliente.form:5:17");  // -11
  // An object is placed at its opening keyword, here the o of object after two spaces. Its name
  // and class have positions of their own.
  EXPECT_EQ(at(root.children[1].pos), "FCliente.form:11:3");
  const Value& panels = root.children[1].properties[1].value;
  EXPECT_EQ(at(panels.pos), "FCliente.form:13:14");
  // An item is placed at the word item, and the collection at its opening <, one line earlier.
  EXPECT_EQ(at(panels.items[0].pos), "FCliente.form:14:7");
  EXPECT_EQ(at(panels.items[0].properties[0].pos), "FCliente.form:15:9");
}

TEST(ReaderTest, KeywordsIgnoreCaseAndIdentifiersKeepIt) {
  const Node root = ReadOk(
      "OBJECT FMenu: TFMenu\n"
      "  Inherited pnlA: TPanel\n"
      "    Panels = <\n"
      "      ITEM\n"
      "      End>\n"
      "  END\n"
      "eNd\n");
  EXPECT_FALSE(root.inherited);
  EXPECT_EQ(root.name, "FMenu");
  ASSERT_EQ(root.children.size(), 1u);
  EXPECT_TRUE(root.children[0].inherited);
  EXPECT_EQ(root.children[0].name, "pnlA");
  // The item has no properties and is still counted. End> closes first the item and then the
  // collection, whatever the case of the keyword.
  EXPECT_EQ(root.children[0].properties[0].value.items.size(), 1u);
}

TEST(ReaderTest, IndentationAndBlankLinesAreFree) {
  const Node root = ReadOk(
      "\n\n   object F: TF\n"
      "Caption = 'a'\n"
      "\n"
      "          object p: TPanel\n"
      "end\n"
      "      end");  // no newline at the end either
  // Nesting follows the keywords alone. Caption stands further left than the object that owns it,
  // and the first end closes p although it is at column 1.
  EXPECT_EQ(root.properties.size(), 1u);
  EXPECT_EQ(root.children.size(), 1u);
}

TEST(ReaderTest, AcceptsCrLfAndTabsAndAByteOrderMark) {
  const ReadResult result = ReadDefinition(
      "\xEF\xBB\xBFobject F: TF\r\n\tWidth\t=\t5\r\n\tTag = x x\r\nend\r\n", "F.form");
  // The second x on the Tag line is there on purpose: the error it raises prints a line and a
  // column, which shows how CR LF and tabs were counted.
  ASSERT_EQ(result.errors.size(), 1u);
  // Line 3, and the tab counts as one column: the second x is the 10th character.
  EXPECT_EQ(result.errors[0].ToString(),
            "F.form:3:10: expected the end of the line after the value of Tag, found x");
  // An error does not empty the tree: Width, read before the faulty line, is still there with its
  // value.
  EXPECT_EQ(result.root.properties[0].value.integer, 5);
  EXPECT_EQ(result.root.pos.column, 1);  // the byte order mark is not a column
}

TEST(ReaderTest, IntegersCoverTheInt32Range) {
  const Node root = ReadOk(
      "object F: TF\n"
      "  A = 0\n"
      "  B = 2147483647\n"
      "  C = -2147483648\n"
      "  D = 007\n"
      "  E = -0\n"
      "end\n");
  ASSERT_EQ(root.properties.size(), 5u);
  EXPECT_EQ(root.properties[0].value.integer, 0);
  EXPECT_EQ(root.properties[1].value.integer, 2147483647);
  // The lower bound has one more unit than the upper: 2147483648 without its sign would be out of
  // range, so the limit has to be judged with the minus included.
  EXPECT_EQ(root.properties[2].value.integer, -2147483648LL);
  // Leading zeros are accepted and add nothing to the value.
  EXPECT_EQ(root.properties[3].value.integer, 7);
  EXPECT_EQ(root.properties[4].value.integer, 0);
}

// Wraps the written value in a one-property object and returns the resolved text. The value may
// span lines, since it is pasted in as it stands.
std::string ReadString(std::string_view written) {
  const Node root = ReadOk("object F: TF\n  S = " + std::string(written) + "\nend\n");
  if (root.properties.size() != 1 || root.properties[0].value.kind != Value::Kind::String) {
    // ASSERT macros cannot be used in a function that returns a value, so the failure is recorded
    // by hand. It matters for the empty-string case, where the returned {} would otherwise equal
    // the expected text.
    ADD_FAILURE() << "no string in " << written;
    return {};
  }
  return root.properties[0].value.text;
}

TEST(ReaderTest, StringsResolveQuotesAndCharacterCodes) {
  EXPECT_EQ(ReadString("''"), "");
  EXPECT_EQ(ReadString("'it''s'"), "it's");
  // The outer quotes delimit, and the pair between them stands for one quote.
  EXPECT_EQ(ReadString("''''"), "'");
  EXPECT_EQ(ReadString("#39"), "'");
  // Parts that touch form one string. Code 227 is U+00E3, which comes out as the two UTF-8 bytes
  // C3 A3.
  EXPECT_EQ(ReadString("'Padr'#227'o Lista'"), "Padr\xC3\xA3o Lista");
  EXPECT_EQ(ReadString("'a'#13#10'b'"), "a\r\nb");
  // A $ after # makes the code hexadecimal, with digits in either case: $41 is 65, the letter A,
  // and $e3 is 227 again.
  EXPECT_EQ(ReadString("#$41#$e3"), "A\xC3\xA3");
  EXPECT_EQ(ReadString("#8364"), "\xE2\x82\xAC");             // €
  EXPECT_EQ(ReadString("#128512"), "\xF0\x9F\x98\x80");       // a code point beyond U+FFFF
  // The two halves must be combined before encoding: (55357 - 55296) * 1024 + (56832 - 56320) +
  // 65536 = 128512. Encoded one by one they would give invalid UTF-8.
  EXPECT_EQ(ReadString("#55357#56832"), "\xF0\x9F\x98\x80");  // the same as a surrogate pair
  EXPECT_EQ(ReadString("'tab\there'"), "tab\there");          // raw tab inside quotes
  EXPECT_EQ(ReadString("'a // not a comment { }'"), "a // not a comment { }");
}

TEST(ReaderTest, Utf8InsideQuotesComesOutByteExact) {
  EXPECT_EQ(ReadString("'Padr\xC3\xA3o Lista'"), "Padr\xC3\xA3o Lista");
  EXPECT_EQ(ReadString("'\xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x98\x80'"),
            "\xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x98\x80");
}

TEST(ReaderTest, StringPartsJoinWithPlus) {
  EXPECT_EQ(ReadString("'abc' +\n    'def'"), "abcdef");
  EXPECT_EQ(ReadString("'abc' + 'def' +\n\n  #33"), "abcdef!");
  // The + may also open the next line, so the end of a line does not yet end a string: the reader
  // has to look past it for a + first.
  EXPECT_EQ(ReadString("'abc'\n  + 'def'"), "abcdef");
}

TEST(ReaderTest, ColumnsCountCharactersNotBytes) {
  // "ã" is two bytes and one column: the stray x is character 22 of its line.
  const ReadResult result =
      ReadDefinition("object F: TF\n  Caption = 'Padr\xC3\xA3o' x\nend\n", "F.form");
  ASSERT_EQ(result.errors.size(), 1u);
  // Counted in bytes, the stray x would be at 23. The opening quote is at 13 and the closing one
  // at 20.
  EXPECT_EQ(result.errors[0].ToString(),
            "F.form:2:22: expected the end of the line after the value of Caption, found x");
}

TEST(ReaderTest, IdentifiersSetsAndDottedValues) {
  const Node root = ReadOk(
      "object F: TF\n"
      "  Align = alTop\n"
      "  Visible = True\n"
      "  Anchors = []\n"
      "  Style = [ fsBold ,fsItalic ]\n"
      "  PopupMenu = FPadrao.pmMenu\n"
      "  _x1 = a_1\n"
      "end\n");
  ASSERT_EQ(root.properties.size(), 6u);
  EXPECT_EQ(root.properties[0].value.text, "alTop");
  EXPECT_EQ(root.properties[1].value.text, "True");
  EXPECT_EQ(root.properties[2].value.kind, Value::Kind::Set);
  // An empty set still has the kind Set; the kind, not the content, tells it from other values
  // without elements.
  EXPECT_TRUE(root.properties[2].value.set.empty());
  EXPECT_EQ(root.properties[3].value.set, (std::vector<std::string>{"fsBold", "fsItalic"}));
  EXPECT_EQ(root.properties[4].value.kind, Value::Kind::Identifier);
  // The dot does not split a value either: component and member come back as one identifier.
  EXPECT_EQ(root.properties[4].value.text, "FPadrao.pmMenu");
  EXPECT_EQ(root.properties[5].name, "_x1");
}

TEST(ReaderTest, SetsMayGoOnOverSeveralLines) {
  const Node root = ReadOk(
      "object F: TF\n"
      "  Anchors = [akLeft,\n"
      "    akTop\n"
      "    , akRight]\n"
      "  Tag = 1\n"
      "end\n");
  // Tag after the bracket shows that the set ended where it should and that the line breaks around
  // the commas did not cut it short.
  ASSERT_EQ(root.properties.size(), 2u);
  EXPECT_EQ(root.properties[0].value.set, (std::vector<std::string>{"akLeft", "akTop", "akRight"}));
}

TEST(ReaderTest, CollectionsEmptyManyAndNested) {
  const Node root = ReadOk(
      "object F: TF\n"
      "  Empty = <>\n"
      "  AlsoEmpty = <\n"
      "  >\n"
      "  Columns = <\n"
      "    item\n"
      "      Caption = 'A'\n"
      "      Items = <\n"
      "        item\n"
      "          Tag = 1\n"
      "        end\n"
      "        item\n"
      "        end>\n"
      "    end\n"
      "    item\n"
      "      Caption = 'B'\n"
      "    end>\n"
      "end\n");
  // Of the many ends in this text, the inner end> closes the second nested item and the Items
  // collection, and the end below it closes the first column. A wrong pairing would change this
  // count or those below.
  ASSERT_EQ(root.properties.size(), 3u);
  EXPECT_EQ(root.properties[0].value.kind, Value::Kind::Collection);
  EXPECT_TRUE(root.properties[0].value.items.empty());
  EXPECT_TRUE(root.properties[1].value.items.empty());
  const Value& columns = root.properties[2].value;
  ASSERT_EQ(columns.items.size(), 2u);
  ASSERT_EQ(columns.items[0].properties.size(), 2u);
  const Value& inner = columns.items[0].properties[1].value;
  ASSERT_EQ(inner.items.size(), 2u);
  EXPECT_EQ(inner.items[0].properties[0].value.integer, 1);
  // An item with nothing between item and end is kept as an empty entry, not dropped.
  EXPECT_TRUE(inner.items[1].properties.empty());
  EXPECT_EQ(columns.items[1].properties[0].value.text, "B");
}

// The one value of "object F: TF / V = `written` / end".
Value ReadValue(std::string_view written) {
  const Node root = ReadOk("object F: TF\n  V = " + std::string(written) + "\nend\n");
  if (root.properties.size() != 1) {
    // The failure is recorded here and a default Value goes back, so a loop over a table carries
    // on with its next row.
    ADD_FAILURE() << "no value in " << written;
    return {};
  }
  return root.properties[0].value;
}

using Strings = std::vector<std::string>;

TEST(ReaderTest, StringListsHoldStringsWrittenAsElsewhere) {
  // White space separates strings and touching parts join. So 'Padr'#227'o' #13#10 #$41 gives
  // three strings: the word, a line break and the letter A.
  const struct {
    std::string_view written;
    Strings strings;
  } cases[] = {
      {"( 'Ativo' 'Inativo' )", {"Ativo", "Inativo"}},
      {"()", {}},
      {"(\n  )", {}},
      {"(\n    'Ativo'\n    'Inativo')", {"Ativo", "Inativo"}},
      {"('a''b' '')", {"a'b", ""}},
      {"('Padr'#227'o' #13#10 #$41)", {"Padr\xC3\xA3o", "\r\n", "A"}},
      // + joins parts into one string, over lines too; without it they are two.
      {"('a' + 'b'\n  'c' +\n  'd'\n  'e')", {"ab", "cd", "e"}},
      {"('a'\n  + 'b')", {"ab"}},
      {"('x'\t'y')", {"x", "y"}},
  };
  for (const auto& c : cases) {
    const Value value = ReadValue(c.written);
    // The written form is added to the message because the rows share these lines; without it a
    // failure would not tell which row broke.
    EXPECT_EQ(value.kind, Value::Kind::StringList) << c.written;
    EXPECT_EQ(value.strings, c.strings) << c.written;
  }
}

TEST(ReaderTest, FloatsAreTheNearestDouble) {
  const struct {
    std::string_view written;
    double real;
  } cases[] = {
      {"45292.000000000000000000", 45292.0},
      {"45292.750000000000000000", 45292.75},
      {"-0.5", -0.5},
      {"0.1", 0.1},
      {"1.5E+003", 1500.0},
      {"1.5e-3", 0.0015},
      {"1E5", 100000.0},
      {"2.5E0", 2.5},
      {"007.50", 7.5},
      {"99999999999.5", 99999999999.5},  // beyond the integers' range, but a float
      {"1.7976931348623157E+308", 1.7976931348623157E+308},
      {"4.9E-324", 4.9E-324},  // the smallest subnormal
      {"0.30000000000000004", 0.30000000000000004},
  };
  for (const auto& c : cases) {
    const Value value = ReadValue(c.written);
    EXPECT_EQ(value.kind, Value::Kind::Float) << c.written;
    // Exact equality is intended. The compiler rounds the literal to the nearest double, and the
    // reader must reach the same one, so an error in the last bit fails.
    EXPECT_EQ(value.real, c.real) << c.written;
  }
  // Kept out of the table because -0.0 == 0.0 holds: an equality check would pass even if the sign
  // were lost.
  const Value negativeZero = ReadValue("-0.0");
  EXPECT_EQ(negativeZero.kind, Value::Kind::Float);
  EXPECT_TRUE(std::signbit(negativeZero.real));
  // Without a point or an exponent a number stays whole.
  EXPECT_EQ(ReadValue("45292").kind, Value::Kind::Integer);
}

// Narrows ints to bytes, keeping the low eight bits, so pass values from 0 to 255.
std::vector<std::uint8_t> Bytes(std::initializer_list<int> values) {
  std::vector<std::uint8_t> bytes;
  for (int v : values) bytes.push_back(static_cast<std::uint8_t>(v));
  return bytes;
}

TEST(ReaderTest, BinaryDataIsPairsOfHexadecimalDigits) {
  // White space between pairs carries no meaning: spaces, tabs and line breaks may separate them,
  // and both digit cases are read. The order of the bytes is that of the text.
  const struct {
    std::string_view written;
    std::vector<std::uint8_t> bytes;
  } cases[] = {
      {"{ 89504E47 }", Bytes({0x89, 0x50, 0x4E, 0x47})},
      {"{}", {}},
      {"{\n  }", {}},
      {"{\n    0A0B0C\n    FF00}", Bytes({0x0A, 0x0B, 0x0C, 0xFF, 0x00})},
      {"{ab cd\tef\r\n  01 }", Bytes({0xAB, 0xCD, 0xEF, 0x01})},
  };
  for (const auto& c : cases) {
    const Value value = ReadValue(c.written);
    EXPECT_EQ(value.kind, Value::Kind::Binary) << c.written;
    EXPECT_EQ(value.bytes, c.bytes) << c.written;
  }
}

TEST(ReaderTest, PositionsAroundTheNewValuesStayExact) {
  // The lexer reads binary data raw and lists over several lines: what follows must still be
  // placed where it stands.
  const ReadResult result = ReadDefinition(
      "object F: TF\n"
      "  Items.Strings = (\n"
      "    'a'\n"
      "    'b')\n"
      "  Date = -1.5E+003\n"
      "  Picture.Data = {\n"
      "    0A0B\n"
      "    0C}\n"
      "  Tag = 1\n"
      "  D = {00} x\n"
      "end\n",
      "F.form");
  // The x after {00} is deliberate. It sits on the last property line, so its position is right
  // only if the lines inside the list and the binary data were counted.
  ASSERT_EQ(result.errors.size(), 1u);
  EXPECT_EQ(result.errors[0].ToString(),
            "F.form:10:12: expected the end of the line after the value of D, found x");
  const std::vector<Property>& properties = result.root.properties;
  // D is among the five: its value was complete before the stray x, so the property is kept along
  // with the error.
  ASSERT_EQ(properties.size(), 5u);
  const auto at = [](const SourcePos& pos) {
    return std::to_string(pos.line) + ":" + std::to_string(pos.column);
  };
  EXPECT_EQ(at(properties[0].value.pos), "2:19");  // the (
  EXPECT_EQ(at(properties[1].value.pos), "5:10");  // the - of the number
  EXPECT_EQ(at(properties[2].value.pos), "6:18");  // the {
  EXPECT_EQ(at(properties[3].pos), "9:3");
  EXPECT_EQ(properties[2].value.bytes, Bytes({0x0A, 0x0B, 0x0C}));
}

TEST(ReaderTest, KeywordsCanNameProperties) {
  // A word followed by = or . is a property name, whatever it spells.
  const Node root = ReadOk(
      "object F: TF\n"
      "  Item = 1\n"
      "  Object.End = 2\n"
      "  Panels = <\n"
      "    item\n"
      "      Item = 3\n"
      "    end>\n"
      "end\n");
  // Item = 3 inside the collection must not open a second item, and Object.End must open or close
  // nothing. Telling them apart takes a look at the sign after the word.
  ASSERT_EQ(root.properties.size(), 3u);
  EXPECT_EQ(root.properties[1].name, "Object.End");
  EXPECT_EQ(root.properties[2].value.items[0].properties[0].name, "Item");
}

}  // namespace
}  // namespace def
