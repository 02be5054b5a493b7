// The reader's limits give errors, not stack overflows or hangs; and no input, however broken,
// crashes it. Under the sanitizer preset these tests also prove the absence of memory faults.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include "platform/definitions/Reader.h"
#include "platform/definitions/TreePrinter.h"
#include "tests/platform/definitions/DefinitionTestSupport.h"

namespace def {
namespace {

using test::ErrorText;

// The header of o<i> is on line i + 1 and starts in column 1, so a limit error shows directly
// which level was refused.
std::string NestedObjects(int levels) {
  std::string text;
  for (int i = 0; i < levels; ++i) text += "object o" + std::to_string(i) + ": TPanel\n";
  for (int i = 0; i < levels; ++i) text += "end\n";
  return text;
}

// `levels` collections, each in the single item of the one around it.
std::string NestedCollections(int levels) {
  // The root F takes one level itself, so `levels` collections make levels + 1 in all.
  std::string text = "object F: TF\n";
  for (int i = 0; i < levels; ++i) text += "P = <\nitem\n";
  // Each line closes an item and the collection around it, from the inside out.
  for (int i = 0; i < levels; ++i) text += "end>\n";
  return text + "end\n";
}

// The limit itself is still allowed. Together with the next test this fixes the boundary at
// exactly 64.
TEST(ReaderLimitTest, SixtyFourLevelsOfObjectsAreRead) {
  const ReadResult result = ReadDefinition(NestedObjects(kMaxNesting), "F.form");
  EXPECT_TRUE(result.ok()) << ErrorText(result.errors);
}

TEST(ReaderLimitTest, ThousandsOfNestedObjectsGiveOneError) {
  const ReadResult result = ReadDefinition(NestedObjects(5000), "F.form");
  EXPECT_EQ(
      ErrorText(result.errors),
      "F.form:65:1: nesting too deep: objects and collections may nest at most 64 levels deep\n");
}

TEST(ReaderLimitTest, CollectionsCountTowardsTheNesting) {
  // 63 collections and the root make 64 levels, the most that is allowed.
  EXPECT_TRUE(ReadDefinition(NestedCollections(kMaxNesting - 1), "F.form").ok());
  const ReadResult result = ReadDefinition(NestedCollections(5000), "F.form");
  EXPECT_EQ(
      ErrorText(result.errors),
      "F.form:128:5: nesting too deep: objects and collections may nest at most 64 levels deep\n");
}

// Apart from its size the text is a correct definition, because the filling is only blanks. The
// size is 4194304 + 13 + 4 = 4194321 bytes, so the header and the end alone push it over the
// limit.
TEST(ReaderLimitTest, ATooLargeFileIsNotRead) {
  std::string text = "object F: TF\n";
  text.append(kMaxDefinitionBytes, ' ');
  text += "end\n";
  EXPECT_EQ(ErrorText(ReadDefinition(text, "F.form").errors),
            "F.form:1:1: definition too large: " + std::to_string(text.size()) +
                " bytes; a definition may hold at most 4194304 bytes (4 MiB)\n");
}

TEST(ReaderLimitTest, StringLength) {
  // The limit counts the content without the quotes: 65536 bytes pass and one more fails. The
  // error points at the opening quote, not at the byte that is too many.
  const std::string atLimit(kMaxStringBytes, 'x');
  EXPECT_TRUE(ReadDefinition("object F: TF\n  S = '" + atLimit + "'\nend\n", "F.form").ok());
  EXPECT_EQ(
      ErrorText(ReadDefinition("object F: TF\n  S = '" + atLimit + "x'\nend\n", "F.form").errors),
      "F.form:2:7: string too long: a string may hold at most 65536 bytes of UTF-8\n");
  // Joined parts count together; reading goes on after the last part.
  EXPECT_EQ(ErrorText(ReadDefinition("object F: TF\n  S = '" + atLimit +
                                         "' +\n  'x' +\n  'y'\n  T = 1x\nend\n",
                                     "F.form")
                          .errors),
            "F.form:2:7: string too long: a string may hold at most 65536 bytes of UTF-8\n"
            "F.form:5:7: bad number: 1x: expected only digits, with an optional - in front\n");
}

// a0 to a255 are the 256 allowed elements, and z is the 257th. The names are all different, so the
// count is the one thing that can be wrong.
TEST(ReaderLimitTest, SetElements) {
  std::string set = "a0";
  for (std::size_t i = 1; i < kMaxSetElements; ++i) set += ", a" + std::to_string(i);
  EXPECT_TRUE(ReadDefinition("object F: TF\nS = [" + set + "]\nend\n", "F.form").ok());
  const std::string text = "object F: TF\nS = [" + set + ", z]\nend\n";
  const ReadResult result = ReadDefinition(text, "F.form");
  ASSERT_EQ(result.errors.size(), 1u);
  // Only the message is compared; the column would depend on the length of all the generated
  // names.
  EXPECT_EQ(result.errors[0].message, "bad set: a set may hold at most 256 identifiers");
}

TEST(ReaderLimitTest, CollectionItems) {
  std::string items;
  for (std::size_t i = 0; i < kMaxCollectionItems; ++i) items += "item\nend\n";
  EXPECT_TRUE(ReadDefinition("object F: TF\nP = <\n" + items + ">\nend\n", "F.form").ok());
  const ReadResult result =
      ReadDefinition("object F: TF\nP = <\n" + items + "item\nend\n>\nend\n", "F.form");
  ASSERT_EQ(result.errors.size(), 1u);
  EXPECT_EQ(result.errors[0].ToString(),
            "F.form:20003:1: too many items: a collection may hold at most 10000 items");
}

TEST(ReaderLimitTest, StringsInOneList) {
  std::string strings;
  // One string to a line, without a +, so each is an element of its own and is not joined to the
  // one before.
  for (std::size_t i = 0; i < kMaxListStrings; ++i) strings += "'x'\n";
  const ReadResult full = ReadDefinition("object F: TF\nL = (\n" + strings + ")\nend\n", "F.form");
  ASSERT_TRUE(full.ok()) << ErrorText(full.errors);
  // The count proves that a full list is kept whole, not merely accepted.
  EXPECT_EQ(full.root.properties[0].value.strings.size(), kMaxListStrings);
  const ReadResult result =
      ReadDefinition("object F: TF\nL = (\n" + strings + "'y')\nend\n", "F.form");
  EXPECT_EQ(ErrorText(result.errors),
            "F.form:100003:1: too many strings: a list may hold at most 100000 strings\n");
}

TEST(ReaderLimitTest, AStringInAListTooLongIsReportedAndTheListReadOn) {
  const std::string atLimit(kMaxStringBytes, 'x');
  EXPECT_TRUE(ReadDefinition("object F: TF\nL = ('" + atLimit + "')\nend\n", "F.form").ok());
  EXPECT_EQ(ErrorText(ReadDefinition("object F: TF\nL = ('" + atLimit + "' + 'x' 'ok'\n'no' +\n" +
                                         "#65)\nT = 1x\nend\n",
                                     "F.form")
                          .errors),
            "F.form:2:6: string too long: a string may hold at most 65536 bytes of UTF-8\n"
            "F.form:5:5: bad number: 1x: expected only digits, with an optional - in front\n");
}

// `bytes` bytes of binary data as the class library writes it, 32 to a line.
std::string BinaryOf(std::size_t bytes) {
  std::string text = "{";
  // A new line starts before bytes 0, 32, 64 and so on, so the data begins on the line after the
  // {. Each A5 is one byte.
  for (std::size_t i = 0; i < bytes; ++i) text += (i % 32 == 0 ? "\n  A5" : "A5");
  return text + "}";
}

TEST(ReaderLimitTest, BinaryDataSize) {
  const ReadResult full =
      ReadDefinition("object F: TF\nD = " + BinaryOf(kMaxBinaryBytes) + "\nend\n", "F.form");
  ASSERT_TRUE(full.ok()) << ErrorText(full.errors);
  // Two digits make one byte, so the size is counted in bytes and not in characters of the text.
  EXPECT_EQ(full.root.properties[0].value.bytes.size(), kMaxBinaryBytes);
  // Reported at the value, and reading stops.
  EXPECT_EQ(ErrorText(ReadDefinition(
                          "object F: TF\nD = " + BinaryOf(kMaxBinaryBytes + 1) + "\nT = 1x\nend\n",
                          "F.form")
                          .errors),
            "F.form:2:5: binary data too large: D holds more than 1048576 bytes; binary data may "
            "hold at most 1 MiB\n");
}

// The root counts as an object too, which is why the children are numbered from 1: 9999 of them
// fill the limit of 10000.
TEST(ReaderLimitTest, ObjectsInOneDefinition) {
  std::string children;
  for (std::size_t i = 1; i < kMaxObjects; ++i)
    children += "object o" + std::to_string(i) + ": T\nend\n";
  EXPECT_TRUE(ReadDefinition("object F: TF\n" + children + "end\n", "F.form").ok());
  const ReadResult result =
      ReadDefinition("object F: TF\n" + children + "object z: T\nend\nend\n", "F.form");
  ASSERT_EQ(result.errors.size(), 1u);
  EXPECT_EQ(result.errors[0].ToString(),
            "F.form:20000:1: too many objects: a definition may hold at most 10000 objects");
}

// ---- robustness: whatever the bytes, the reader returns, with sensible positions

constexpr std::string_view kValid =
    "inherited FCliente: TFCliente\n"
    "  Caption = 'Padr'#227'o '' Lista \xC3\xA3' +\n"
    "    'x'\n"
    "  Font.Height = -11\n"
    "  Anchors = [akLeft, akTop]\n"
    "  Items.Strings = (\n"
    "    'a' + 'b'\n"
    "    #13#10)\n"
    "  Date = -45292.75E-1\n"
    "  inherited pnlCabecalho: TPanel\n"
    "    Width = 500\n"
    "    Picture.Data = {\n"
    "      89504E47\n"
    "      0d0a}\n"
    "  end\n"
    "  object stbClientes: TStatusBar\n"
    "    Panels = <\n"
    "      item\n"
    "        Width = 350\n"
    "        Sub = <>\n"
    "      end\n"
    "      item\n"
    "      end>\n"
    "  end\n"
    "end\n";

// Checks what must hold for any input: each error has the file and a position from 1; a
// definition read without errors prints back to the same content.
void CheckAnyInput(std::string_view text) {
  // Any bytes are allowed here, also invalid UTF-8 and an empty text. The input may be refused,
  // but then the errors themselves must be well formed.
  const ReadResult result = ReadDefinition(text, "F.form");
  for (const Diagnostic& error : result.errors) {
    EXPECT_EQ(error.pos.file, "F.form");
    EXPECT_GE(error.pos.line, 1);
    EXPECT_GE(error.pos.column, 1);
    EXPECT_FALSE(error.message.empty());
  }
  // The extra one is the line that says reading stopped.
  EXPECT_LE(result.errors.size(), kMaxErrors + 1);
  if (result.ok()) {
    // Printing and reading again checks the reader and the printer against each other. The trees
    // are compared, not the texts, since the layout of the input need not survive.
    const ReadResult again = ReadDefinition(PrintTree(result.root), "F.form");
    EXPECT_TRUE(again.ok()) << ErrorText(again.errors);
    EXPECT_TRUE(SameContent(result.root, again.root)) << text;
  }
}

// Guards the two tests that start from the sample: if it were faulty, they would mostly repeat
// that one fault instead of reaching the rest of the syntax.
TEST(ReaderRobustnessTest, TheSampleIsValid) {
  const ReadResult result = ReadDefinition(kValid, "F.form");
  EXPECT_TRUE(result.ok()) << ErrorText(result.errors);
}

TEST(ReaderRobustnessTest, EveryTruncationOfAValidDefinition) {
  // Both ends are included: the empty text and the whole sample. The cuts also fall inside
  // strings, binary data and the two bytes of ã.
  for (std::size_t length = 0; length <= kValid.size(); ++length)
    CheckAnyInput(kValid.substr(0, length));
}

TEST(ReaderRobustnessTest, RandomBytes) {
  // The fixed seed makes a failure repeatable with the same standard library.
  std::mt19937 random(20240607);
  std::uniform_int_distribution<int> byte(0, 255);
  std::uniform_int_distribution<std::size_t> length(0, 300);
  for (int round = 0; round < 3000; ++round) {
    std::string text(length(random), '\0');
    // The distribution works on int because the standard does not allow character types for it;
    // the cast then gives every byte value.
    for (char& c : text) c = static_cast<char>(byte(random));
    CheckAnyInput(text);
  }
}

TEST(ReaderRobustnessTest, RandomEditsOfAValidDefinition) {
  // Bytes from the syntax's own alphabet make edits that reach deep into the parser.
  static constexpr std::string_view kAlphabet = "'#$+-=:.,[]<>(){}\n\r\t 09azAZ_\xC3\xA3\x80";
  static constexpr std::string_view kWords[] = {"object ", "inherited ", "end", "item",
                                                "end>",    "<",          "\n"};
  std::mt19937 random(7);
  std::uniform_int_distribution<int> kind(0, 3);
  for (int round = 0; round < 5000; ++round) {
    // Each round starts from a fresh copy, so edits do not pile up and the text stays close to
    // valid.
    std::string text(kValid);
    const int edits = 1 + static_cast<int>(random() % 4);
    // An erase can empty a short text. The loop then ends, because the position below is taken
    // modulo the size, which must not be 0.
    for (int e = 0; e < edits && !text.empty(); ++e) {
      const std::size_t at = random() % text.size();
      switch (kind(random)) {
        case 0:
          // Removes 1 to 8 bytes; near the end erase takes just what is left.
          text.erase(at, 1 + random() % 8);
          break;
        case 1:
          text[at] = kAlphabet[random() % kAlphabet.size()];
          break;
        case 2:
          // The alphabet is used byte by byte, so a lone C3, A3 or 80 can go in and break the
          // UTF-8.
          text.insert(at, 1, kAlphabet[random() % kAlphabet.size()]);
          break;
        default:
          // Whole words change the nesting, by opening or closing objects and items, which single
          // bytes would rarely do.
          text.insert(at, kWords[random() % std::size(kWords)]);
          break;
      }
    }
    CheckAnyInput(text);
  }
}

}  // namespace
}  // namespace def
