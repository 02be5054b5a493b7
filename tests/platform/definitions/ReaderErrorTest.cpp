// Faults the golden files do not show one by one: each case is a short definition and the exact
// errors it gives, all of them, so a test also proves that no nonsense follows a fault.
#include <gtest/gtest.h>

#include "platform/definitions/Reader.h"
#include "tests/platform/definitions/DefinitionTestSupport.h"

namespace def {
namespace {

using test::ReadErrors;

// `body` stands between "object F: TF" on line 1 and "end" on the last line.
std::string InObject(std::string_view body) {
  return ReadErrors("object F: TF\n" + std::string(body) + "end\n");
}

// Each value starts in column 7, after the six characters of "  A = ", and the error points at its
// first character. 2147483648 and -2147483649 are each one step outside the range of a signed
// 32-bit integer, so they pin both bounds exactly.
TEST(ReaderErrorTest, Numbers) {
  EXPECT_EQ(InObject("  A = 2147483648\n"),
            "F.form:2:7: bad number: 2147483648 is out of range; numbers go from -2147483648 to "
            "2147483647\n");
  EXPECT_EQ(InObject("  A = -2147483649\n"),
            "F.form:2:7: bad number: -2147483649 is out of range; numbers go from -2147483648 to "
            "2147483647\n");
  EXPECT_EQ(InObject("  A = 12abc\n"),
            "F.form:2:7: bad number: 12abc: expected only digits, with an optional - in front\n");
  EXPECT_EQ(InObject("  A = $FF\n"),
            "F.form:2:7: bad number: $FF: hexadecimal numbers are not supported; write the number "
            "in decimal\n");
  // The error points at the - in column 7, not at the 5 in column 9, and the 5 gives no second
  // error.
  EXPECT_EQ(InObject("  A = - 5\n"),
            "F.form:2:7: bad number: the - must stand directly before the digits\n");
}

// Faults of form and faults of range have different messages. A number gets the range message only
// when it is well formed, so each tail below is shared by the cases of one kind.
TEST(ReaderErrorTest, Floats) {
  const std::string kForm =
      ": a floating-point number is digits, a point, digits and an optional exponent (-0.5, "
      "45292.0, 1.5E+003)\n";
  EXPECT_EQ(InObject("  A = 1.\n"), "F.form:2:7: bad number: 1." + kForm);
  EXPECT_EQ(InObject("  A = 1.5.2\n"), "F.form:2:7: bad number: 1.5.2" + kForm);
  EXPECT_EQ(InObject("  A = 1.5x\n"), "F.form:2:7: bad number: 1.5x" + kForm);
  // The message quotes 1.5E without the +, and the + left behind gives no error of its own.
  EXPECT_EQ(InObject("  A = 1.5E+\n"), "F.form:2:7: bad number: 1.5E" + kForm);
  // A digit must follow the point even when an exponent comes next.
  EXPECT_EQ(InObject("  A = 1.e5\n"), "F.form:2:7: bad number: 1.e5" + kForm);
  const std::string kRange =
      " is out of range; floating-point numbers go from 4.9E-324 to 1.7976931348623157E+308 in "
      "magnitude, and 0\n";
  // 1E400 has no point, yet the exponent alone makes it a floating-point number, so it gets this
  // range message and not the one for integers.
  EXPECT_EQ(InObject("  A = 1E400\n"), "F.form:2:7: bad number: 1E400" + kRange);
  // Just above the largest double: 1.8E308 against 1.7976931348623157E+308. The exponent alone
  // would not show that it is too large.
  EXPECT_EQ(InObject("  A = 1.8E308\n"), "F.form:2:7: bad number: 1.8E308" + kRange);
  // Too small is a fault as well: 1E-400 lies below 4.9E-324 and is reported instead of becoming
  // 0. The limits apply to the magnitude, so the sign does not matter.
  EXPECT_EQ(InObject("  A = -1E-400\n"), "F.form:2:7: bad number: -1E-400" + kRange);
  EXPECT_EQ(InObject("  A = - 1.5\n"),
            "F.form:2:7: bad number: the - must stand directly before the digits\n");
}

// The faulty number 1x after a list is a probe. If its error is in the expected text, the reader
// recovered and went on; if it is absent, reading stopped at the first fault.
TEST(ReaderErrorTest, Lists) {
  const std::string kBadNumber =
      "bad number: 1x: expected only digits, with an optional - in front\n";
  // A fault with the ) on its line: reading goes on after it.
  EXPECT_EQ(InObject("  L = ( 'a' 5 'b' )\n  Tag = 1x\n"),
            "F.form:2:13: bad list: expected a string or the closing ) of L, found 5\n"
            "F.form:3:9: " +
                kBadNumber);
  // Strings in a list are separated by blanks or line ends, so a comma is a fault. It is reported
  // once, at column 11, and the 'b' after it gives no further error.
  EXPECT_EQ(InObject("  L = ('a', 'b')\n  Tag = 1x\n"),
            "F.form:2:11: bad list: expected a string or the closing ) of L, found ,\n"
            "F.form:3:9: " +
                kBadNumber);
  EXPECT_EQ(InObject("  L = ('a' + )\n  Tag = 1x\n"),
            "F.form:2:14: expected a string after +, found )\n"
            "F.form:3:9: " +
                kBadNumber);
  // A property where a string should be: the ) was left out, and the property is read.
  EXPECT_EQ(InObject("  L = (\n    'a'\n  Tag = 1\n  W = 1x\n"),
            "F.form:4:3: bad list: expected a string or the closing ) of L, found Tag\n"
            "F.form:5:7: " +
                kBadNumber);
  // The end that interrupts the list still closes F, so no error about a missing end follows.
  EXPECT_EQ(InObject("  L = (\n    'a'\n"),
            "F.form:4:1: bad list: expected a string or the closing ) of L, found end\n");
  // Two errors, because two things are open when the text stops. The list is reported where the
  // text ends, the object at its header in 1:1.
  EXPECT_EQ(ReadErrors("object F: TF\n  L = ('a'"),
            "F.form:2:11: bad list: expected a string or the closing ) of L, found the end of the "
            "file\n"
            "F.form:1:1: missing end: object F: TF is not closed before the end of the file\n");
  // A fault that leaves the list open: nothing after it can be trusted.
  EXPECT_EQ(InObject("  L = (\n    'a'\n    5\n    'b')\n  Tag = 1x\n"),
            "F.form:4:5: bad list: expected a string or the closing ) of L, found 5\n");
  EXPECT_EQ(InObject("  L = ('a\n  Tag = 1x\n"),
            "F.form:2:8: unterminated string: the closing ' is missing before the end of the "
            "line\n");
  EXPECT_EQ(InObject("  L = ('a' +\n  Tag = 1x)\n  W = 1x\n"),
            "F.form:3:3: expected a string after +, found Tag\n");
}

// As with lists, the 1x on a later line shows whether reading went on. What decides is whether the
// closing } stands on the line of the fault.
TEST(ReaderErrorTest, BinaryData) {
  const std::string kBadNumber =
      "bad number: 1x: expected only digits, with an optional - in front\n";
  // A fault with the } on its line: reading goes on after it.
  EXPECT_EQ(InObject("  D = { 0A0G }\n  Tag = 1x\n"),
            "F.form:2:9: bad binary data: expected pairs of hexadecimal digits or the closing } "
            "of D, found 0A0G\n"
            "F.form:3:9: " +
                kBadNumber);
  // Three digits cannot be split into bytes. The error points at the start of the group, column 8,
  // not at the digit left over.
  EXPECT_EQ(InObject("  D = {0A0}\n  Tag = 1x\n"),
            "F.form:2:8: bad binary data: 0A0 has an odd number of hexadecimal digits; each byte "
            "is written as two\n"
            "F.form:3:9: " +
                kBadNumber);
  EXPECT_EQ(InObject("  D = {0A 'x'}\n"),
            "F.form:2:11: bad binary data: expected pairs of hexadecimal digits or the closing } "
            "of D, found 'x'\n");
  // The three bytes E2 80 98 are one typographic quote. It is quoted whole, together with the 0A
  // it touches, so the message itself stays valid UTF-8.
  EXPECT_EQ(InObject("  D = {0A\xE2\x80\x98}\n"),
            "F.form:2:8: bad binary data: expected pairs of hexadecimal digits or the closing } "
            "of D, found 0A\xE2\x80\x98\n");
  // A fault that leaves the data open stops reading: its end is unknown.
  EXPECT_EQ(InObject("  D = {\n    0A0B\n    0C0\n    }\n  Tag = 1x\n"),
            "F.form:4:5: bad binary data: 0C0 has an odd number of hexadecimal digits; each byte "
            "is written as two\n");
  // Caption would be a property name elsewhere, but inside open data it is just a bad group of
  // digits. Unlike a list, the data is not taken as ended by it.
  EXPECT_EQ(InObject("  D = {\n    0A0B\n  Caption = 'x'\n"),
            "F.form:4:3: bad binary data: expected pairs of hexadecimal digits or the closing } "
            "of D, found Caption\n");
  // The error points at the { in column 7, where the data began, not at the end of the text. No
  // error for the open object F follows, unlike a list that is cut off in the same way.
  EXPECT_EQ(ReadErrors("object F: TF\n  D = { 0A0B"),
            "F.form:2:7: missing }: the binary data of D is not closed before the end of the "
            "file\n");
  // The line of the } is the value's last: what follows on it is a fault.
  EXPECT_EQ(InObject("  D = {\n    0A} x\n"),
            "F.form:3:9: expected the end of the line after the value of D, found x\n");
  // The lexer reads the data raw: a } closes it wherever it stands.
  EXPECT_EQ(InObject("  D = {00}} x\n"),
            "F.form:2:11: expected the end of the line after the value of D, found }\n");
}

// Errors point at the # that begins the code, even if a quoted part stands before it: after 'a' in
// columns 7 to 9 the # is in column 10.
TEST(ReaderErrorTest, CharacterCodes) {
  EXPECT_EQ(
      InObject("  S = 'a'#\n"),
      "F.form:2:10: bad character code: expected digits after #, found the end of the line\n");
  // $ announces hexadecimal digits, so the message asks for those and not for decimal ones.
  EXPECT_EQ(InObject("  S = #$'a'\n"),
            "F.form:2:7: bad character code: expected hexadecimal digits after #$, found '\n");
  // 1114112 is hexadecimal 110000, exactly one past the last code point, 10FFFF.
  EXPECT_EQ(InObject("  S = #1114112\n"),
            "F.form:2:7: bad character code: #1114112 is beyond the last Unicode character, "
            "#1114111 (U+10FFFF)\n");
  // 55357 is hexadecimal D83D, a high surrogate. Its partner must be the very next code; the
  // quoted 'y' in between does not count, even though it belongs to the same string.
  EXPECT_EQ(InObject("  S = 'x'#55357'y'\n"),
            "F.form:2:10: bad character code: #55357 is the first half of a UTF-16 surrogate pair, "
            "but no code for the second half (#56320 to #57343) follows it\n");
  // 56832 is hexadecimal DE00, a low surrogate. It is a fault by itself, so the two halves are
  // checked in both directions.
  EXPECT_EQ(InObject("  S = #56832\n"),
            "F.form:2:7: bad character code: #56832 is the second half of a UTF-16 surrogate pair, "
            "without the first half (#55296 to #56319) directly before it\n");
}

// A string ends on its own line, and only a + carries it on. The cases check what follows a
// closing quote and what follows a +.
TEST(ReaderErrorTest, Strings) {
  EXPECT_EQ(ReadErrors("object F: TF\n  S = 'abc"),
            "F.form:2:7: unterminated string: the closing ' is missing before the end of the file\n"
            "F.form:1:1: missing end: object F: TF is not closed before the end of the file\n");
  // The second quote closes 'it' in column 10, so s in column 11 is left over; a quote inside a
  // string has to be doubled. The last quote on the line opens a string that is never closed, but
  // the line has already had its error.
  EXPECT_EQ(InObject("  S = 'it's'\n"),
            "F.form:2:11: expected the end of the line after the value of S, found s\n");
  // Outside a list, strings that stand side by side are not joined. Without a + the second one is
  // surplus text.
  EXPECT_EQ(InObject("  S = 'abc' 'def'\n"),
            "F.form:2:13: expected the end of the line after the value of S, found 'def'\n");
  EXPECT_EQ(InObject("  S = 'abc' +\n  Width = 5\n"),
            "F.form:3:3: expected a string after +, found Width\n");
  // A typographic quote does not open a string. The message adds its code point, because the
  // character is easily mistaken for a plain '.
  EXPECT_EQ(InObject("  S = \xE2\x80\x98x\xE2\x80\x99\n"),
            "F.form:2:7: bad value: expected a number, string, identifier, set, collection, list "
            "or binary data after S =, found the character \xE2\x80\x98 (U+2018)\n");
}

// No value at all and a wrong value get different messages. The first points just behind the =,
// the second at the character found there.
TEST(ReaderErrorTest, Values) {
  EXPECT_EQ(ReadErrors("object F: TF\n  Caption ="),
            "F.form:2:12: value missing: expected a value after Caption =, found the end of the "
            "file\n"
            "F.form:1:1: missing end: object F: TF is not closed before the end of the file\n");
  EXPECT_EQ(InObject("  Caption = =\n"),
            "F.form:2:13: bad value: expected a number, string, identifier, set, collection, list "
            "or binary data after Caption =, found =\n");
  EXPECT_EQ(InObject("  Caption = )\n"),
            "F.form:2:13: bad value: expected a number, string, identifier, set, collection, list "
            "or binary data after Caption =, found )\n");
  // A control character is named by its code, so the message holds no raw control byte.
  EXPECT_EQ(InObject("  A = x\x07\n"),
            "F.form:2:8: expected the end of the line after the value of A, found the control "
            "character U+0007\n");
}

// The column is that of the first thing that does not fit: for Visible, which ends in column 9,
// that is the line end in column 10.
TEST(ReaderErrorTest, PropertyNames) {
  EXPECT_EQ(InObject("  Caption 'x'\n"),
            "F.form:2:11: expected = after the property name Caption, found 'x'\n");
  EXPECT_EQ(InObject("  Visible\n"),
            "F.form:2:10: expected = after the property name Visible, found the end of the line\n");
  // A point promises another name part, so the fault is the = in column 9. Blanks after the point
  // are skipped before the check.
  EXPECT_EQ(InObject("  Font. = 1\n"), "F.form:2:9: expected a name after Font., found =\n");
  EXPECT_EQ(InObject("  Font.Name 'x'\n"),
            "F.form:2:13: expected = after the property name Font.Name, found 'x'\n");
  EXPECT_EQ(InObject("  5 = 1\n"),
            "F.form:2:3: expected a property, object, inherited or end, found 5\n");
}

// The error stands at the second setting and names the position of the first, so both can be
// found.
TEST(ReaderErrorTest, APropertySetTwiceInOneObjectOrItem) {
  // Names are compared without regard to case: caption repeats Caption. The message uses the
  // spelling of the second one.
  EXPECT_EQ(InObject("  Caption = 'a'\n  caption = 'b'\n"),
            "F.form:3:3: property caption is already set in this object (first at 2:3)\n");
  // An item keeps its own set of names, and the message says item instead of object.
  EXPECT_EQ(InObject("  P = <\n    item\n      W = 1\n      W = 2\n    end>\n"),
            "F.form:5:7: property W is already set in this item (first at 4:7)\n");
}

// A faulty header still opens an object. The inner end closes it and the last end closes F. If the
// header were dropped, the inner end would close F and the last one would be reported as one end
// too many.
TEST(ReaderErrorTest, Headers) {
  EXPECT_EQ(
      InObject("  object : TPanel\n  end\n"),
      "F.form:2:10: header without name: expected the component name after object, found :\n");
  EXPECT_EQ(InObject("  inherited\n  end\n"),
            "F.form:2:12: header without name: expected the component name after inherited, found "
            "the end of the line\n");
  EXPECT_EQ(
      InObject("  object pnlX: 5\n  end\n"),
      "F.form:2:16: header without class: expected the class name after object pnlX:, found 5\n");
  EXPECT_EQ(
      InObject("  object pnlX: TPanel [2]\n  end\n"),
      "F.form:2:23: expected the end of the line after the header object pnlX: TPanel, found [\n");
  // An unknown word followed by a name, a colon and a class is treated as a header, so its end is
  // matched too and only the keyword is reported.
  EXPECT_EQ(InObject("  inline fraX: TFrame\n  end\n"),
            "F.form:2:3: unknown keyword inline: expected object, inherited, end or a property\n");
}

TEST(ReaderErrorTest, TheRootObject) {
  EXPECT_EQ(
      ReadErrors(""),
      "F.form:1:1: empty definition: expected object or inherited, found the end of the file\n");
  EXPECT_EQ(
      ReadErrors("\n  \n"),
      "F.form:3:1: empty definition: expected object or inherited, found the end of the file\n");
  EXPECT_EQ(
      ReadErrors("Caption = 'x'\n"),
      "F.form:1:1: expected object or inherited at the start of the definition, found Caption\n");
  // Both misspelled headers still open objects, so the two ends match and just two errors remain.
  // The first message does not offer end or a property, since neither can start a definition.
  EXPECT_EQ(
      ReadErrors("objetc F: TF\n  objetc pnlX: TPanel\n  end\nend\n"),
      "F.form:1:1: unknown keyword objetc: expected object or inherited (did you mean object?)\n"
      "F.form:2:3: unknown keyword objetc: expected object, inherited, end or a property (did "
      "you mean object?)\n");
  // Reading stops at the second root. Its content and its end give no further errors.
  EXPECT_EQ(
      ReadErrors("object F: TF\nend\nobject G: TG\nend\n"),
      "F.form:3:1: expected the end of the file after the end of the root object F, found object; "
      "a definition holds one root object\n");
  // The message names the end that closed the root, since the surplus one may be far below the end
  // that came too early.
  EXPECT_EQ(ReadErrors("object F: TF\nend end\n"),
            "F.form:2:5: end too many: the root object F was already closed by the end at 2:1\n");
}

TEST(ReaderErrorTest, EndAndItemOutOfPlace) {
  EXPECT_EQ(InObject("  object p: TPanel\n  end Width\n"),
            "F.form:3:7: expected the end of the line after end, found Width\n");
  EXPECT_EQ(InObject("  item\n"),
            "F.form:2:3: unexpected item: items stand only inside a collection, between < and >\n");
  // edn counts as the end of p. Otherwise the last end would close p, and F would be reported as
  // not closed.
  EXPECT_EQ(
      InObject("  object p: TPanel\n  edn\n"),
      "F.form:3:3: unknown keyword edn: expected object, inherited, end or a property (did you "
      "mean end?)\n");
}

// A set may run over several lines, so a left-out ] is noticed only at the first word or sign that
// cannot belong to it.
TEST(ReaderErrorTest, Sets) {
  EXPECT_EQ(InObject("  S = [akLeft\n  Align = alTop\n"),
            "F.form:3:3: bad set: expected a comma or ] after akLeft, found Align\n");
  // After the comma Align is a valid element, so the fault shows only at the = in column 9. The
  // message therefore names Align, not akLeft, as the last element.
  EXPECT_EQ(InObject("  S = [akLeft,\n  Align = alTop\n"),
            "F.form:3:9: bad set: expected a comma or ] after Align, found =\n");
  EXPECT_EQ(ReadErrors("object F: TF\n  S = [akLeft"),
            "F.form:2:14: bad set: expected a comma or ] after akLeft, found the end of the file\n"
            "F.form:1:1: missing end: object F: TF is not closed before the end of the file\n");
  EXPECT_EQ(InObject("  S = [5]\n"), "F.form:2:8: bad set: expected an identifier or ], found 5\n");
  EXPECT_EQ(InObject("  S = [a; b]\n"),
            "F.form:2:9: bad set: expected a comma or ] after a, found ;\n");
}

// An item needs its own end, and > closes the collection. When one of them is left out, the
// message gives the position of the item that is still open.
TEST(ReaderErrorTest, Collections) {
  EXPECT_EQ(InObject("  P = <\n    item\n      W = 1\n    >\n"),
            "F.form:5:5: missing end: the item of P at 3:5 needs an end before the closing >\n");
  EXPECT_EQ(InObject("  P = <\n    item\n      W = 1\n    item\n    end>\n"),
            "F.form:5:5: missing end: the item of P at 3:5 needs an end before the next item\n");
  // iten is taken as item, so the end> below finds an open item to close.
  EXPECT_EQ(InObject("  P = <\n    iten\n    end>\n"),
            "F.form:3:5: unknown keyword iten: expected item or the closing > of P (did you mean "
            "item?)\n");
  // edn is taken as end, and the > attached to it still closes the collection.
  EXPECT_EQ(InObject("  P = <\n    item\n    edn>\n"),
            "F.form:4:5: unknown keyword edn: expected end or a property (did you mean end?)\n");
  EXPECT_EQ(InObject("  P = < 5 >\n"),
            "F.form:2:9: bad collection: expected item or the closing > of P, found 5\n");
  // When the text stops inside an item, the one error points at the item's start. The open
  // collection and F are not reported as well.
  EXPECT_EQ(ReadErrors("object F: TF\n  P = <\n    item\n"),
            "F.form:3:5: missing end: the item of P is not closed before the end of the file\n");
  // Between items no item is open, so the error stands where the text stops, 3:1. Again F is not
  // reported on top of it.
  EXPECT_EQ(ReadErrors("object F: TF\n  P = <\n"),
            "F.form:3:1: bad collection: expected item or the closing > of P, found the end of the "
            "file\n");
  // An object cannot stand in an item, so both the end and the > must have been left out. One
  // error covers the two.
  EXPECT_EQ(InObject("  P = <\n    item\n      W = 1\n  object x: TPanel\n  end\n"),
            "F.form:5:3: missing end: the item of P at 3:5 needs an end, and its collection a >, "
            "before object\n");
  // item must stand alone on its line, even if the item is empty. The sample with a property after
  // it fails in the same way.
  EXPECT_EQ(InObject("  P = <\n    item end>\n"),
            "F.form:3:10: expected the end of the line after item, found end\n");
  EXPECT_EQ(InObject("  P = <\n    item W = 1\n    end>\n"),
            "F.form:3:10: expected the end of the line after item, found W\n");
}

TEST(ReaderErrorTest, CollectsSeveralErrorsOnePerFault) {
  EXPECT_EQ(
      ReadErrors("object F: TF\n"
                 "  Width = 1x\n"
                 "  Caption = 'abc\n"
                 "  object pnlX\n"
                 "    Anchors = [akLeft akTop]\n"
                 "    Tag = 5\n"
                 "  end\n"
                 "  Height =\n"
                 "end\n"),
      "F.form:2:11: bad number: 1x: expected only digits, with an optional - in front\n"
      "F.form:3:13: unterminated string: the closing ' is missing before the end of the line\n"
      "F.form:4:14: header without class: expected : and the class name after object pnlX, "
      "found the end of the line\n"
      "F.form:5:23: bad set: expected a comma or ] after akLeft, found akTop\n"
      "F.form:8:11: value missing: expected a value after Height =, found the end of the line\n");
}

// Going on or stopping depends on whether the end of the faulty construct is known. A bad set with
// its ] on the same line is skipped and the later 1x is found; if the ] is on the next line,
// reading stops and that 1x is not reported.
TEST(ReaderErrorTest, RecoveryGivesNoSecondErrorForTheSameFault) {
  // The rest of a faulty line goes, with the string parts its `+` continues on the next line.
  EXPECT_EQ(InObject("  Caption$= 'a' +\n    'b'\n  Tag = 1\n"),
            "F.form:2:10: expected = after the property name Caption, found $\n");
  // One error per line.
  EXPECT_EQ(InObject("  A = 'x' +\n  ] 'y'\n  Tag = 1\n"),
            "F.form:3:3: expected a string after +, found ]\n");
  // A set whose fault leaves it open over the next line.
  EXPECT_EQ(InObject("  S = [akLeft akTop,\n    akRight]\n  Tag = 1x\n"),
            "F.form:2:15: bad set: expected a comma or ] after akLeft, found akTop\n");
  // A faulty line that opens a collection: what follows cannot be trusted, reading stops.
  EXPECT_EQ(
      InObject("  object stb: TStatusBar Panels = <\n    item\n    end>\n  end\n  Tag = 1x\n"),
      "F.form:2:26: expected the end of the line after the header object stb: TStatusBar, "
      "found Panels\n");
  // A bad set on one line does not stop reading.
  EXPECT_EQ(InObject("  S = [akLeft akTop]\n  Tag = 1x\n"),
            "F.form:2:15: bad set: expected a comma or ] after akLeft, found akTop\n"
            "F.form:3:9: bad number: 1x: expected only digits, with an optional - in front\n");
}

TEST(ReaderErrorTest, StopsAfterTwentyErrors) {
  std::string text = "object F: TF\n";
  // The names differ, so no property is set twice, and each line holds exactly one fault. Property
  // A<i> is on line i + 2.
  for (int i = 0; i < 30; ++i) text += "  A" + std::to_string(i) + " = 1x\n";
  text += "end\n";
  const ReadResult result = ReadDefinition(text, "F.form");
  ASSERT_EQ(result.errors.size(), kMaxErrors + 1);
  EXPECT_EQ(result.errors.back().ToString(), "F.form:22:9: too many errors: reading stopped here");
}

// The check covers the whole text, inside strings and outside. A run of bad bytes counts once and
// is named by its first byte: C0 AF gives one error for C0. No syntax error is added for the same
// place.
TEST(ReaderErrorTest, InvalidUtf8IsFoundWhereverItStands) {
  // A stray continuation byte, an overlong form, a surrogate, a cut sequence; one error per run.
  EXPECT_EQ(ReadErrors("object F: TF\n  \x80\xBF\n  S = '\xC0\xAF'\n  T = '\xED\xA0\x80'\n  U = "
                       "'\xE2\x82'\nend\n"),
            "F.form:2:3: invalid UTF-8: the byte 0x80 does not begin a valid UTF-8 character; "
            "definitions must be saved as UTF-8\n"
            "F.form:3:8: invalid UTF-8: the byte 0xC0 does not begin a valid UTF-8 character; "
            "definitions must be saved as UTF-8\n"
            "F.form:4:8: invalid UTF-8: the byte 0xED does not begin a valid UTF-8 character; "
            "definitions must be saved as UTF-8\n"
            "F.form:5:8: invalid UTF-8: the byte 0xE2 does not begin a valid UTF-8 character; "
            "definitions must be saved as UTF-8\n");
  // Columns before the fault count characters: "ã" is one.
  EXPECT_EQ(ReadErrors("object F: TF\n  S = '\xC3\xA3\xFF'\nend\n"),
            "F.form:2:9: invalid UTF-8: the byte 0xFF does not begin a valid UTF-8 character; "
            "definitions must be saved as UTF-8\n");
}

}  // namespace
}  // namespace def
