/*
 * Checks TStringList both as text and as an indexed list: SetText and Text convert between one
 * string and its lines, each edit that changes something calls OnChange once, and a bad index
 * throws EStringListError.
 */
#include "platform/widgets/Strings.h"

#include <gtest/gtest.h>

namespace {

using Lines = std::vector<std::string>;

struct TextCase {
  const char* text;
  Lines lines;
};

TEST(StringsTest, SetTextSplitsLinesAndTextJoinsThem) {
  const TextCase cases[] = {
      {"", {}},
      {"one", {"one"}},
      {"one\n", {"one"}},
      {"one\r\ntwo\n", {"one", "two"}},
      {"\n\nthree", {"", "", "three"}},
      {"a\rb\n", {"a\rb"}},  // only a "\r" right before "\n" ends a line
  };
  for (const TextCase& c : cases) {
    TStringList list;
    list.SetText(c.text);
    EXPECT_EQ(list.Items(), c.lines) << c.text;
    // Text ends every line with "\n", the last one too, so "one" reads back as "one\n" and a
    // "\r\n" comes back as "\n".
    std::string joined;
    for (const std::string& line : c.lines) joined += line + "\n";
    EXPECT_EQ(list.Text(), joined) << c.text;
  }
}

TEST(StringsTest, EditsKeepOrderAndNoticeEachChange) {
  TStringList list;
  int notices = 0;
  list.OnChange = [&] { ++notices; };
  EXPECT_EQ(list.Add("b"), 0);
  list.Insert(0, "a");
  list.Insert(2, "d");
  list.Put(2, "c");
  EXPECT_EQ(list.ToVector(), (Lines{"a", "b", "c"}));
  EXPECT_EQ(list.IndexOf("c"), 2);
  EXPECT_EQ(list.IndexOf("C"), -1);
  list.Delete(1);
  EXPECT_EQ(list.ToVector(), (Lines{"a", "c"}));
  list.Assign({"x"});
  list.Clear();
  list.Clear();  // nothing left to change
  // Seven: Add, two Inserts, Put, Delete, Assign and the first Clear.
  EXPECT_EQ(notices, 7);
}

TEST(StringsTest, AnIndexOutsideTheListIsRefusedAndNamed) {
  TStringList list({"a", "b"});
  // With two items, Insert takes 0 to 2, where 2 appends, so 3 is its first refused index; Get and
  // Delete already refuse 2.
  const std::function<void()> faults[] = {
      [&] { list.Get(2); },         [&] { list.Get(-1); },      [&] { list.Delete(2); },
      [&] { list.Insert(3, "x"); }, [&] { list.Put(-1, "x"); },
  };
  for (const auto& fault : faults) EXPECT_THROW(fault(), EStringListError);
  try {
    list.Get(7);
    FAIL() << "no error";
  } catch (const EStringListError& e) {
    EXPECT_STREQ(e.what(), "List index out of bounds (7)");
  }
  EXPECT_EQ(list.ToVector(), (Lines{"a", "b"}));
}

}  // namespace
