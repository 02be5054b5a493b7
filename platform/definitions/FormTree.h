// The tree a form definition describes: objects with properties and children. The reader makes
// it from text, the merge folds a chain of them into one, the builder turns it into components.
// Pure data: no Qt.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace def {

// A definition's file name as positions carry it: every name is kept once, for the life of the
// program, so a position copies a pointer rather than the name, on every node, property and
// value. A program reads few distinct files, so the names kept stay few.
class FileName {
 public:
  FileName() = default;
  FileName(std::string_view name);  // NOLINT: a name converts implicitly, as a string would
  FileName(const std::string& name) : FileName(std::string_view(name)) {}
  FileName(const char* name) : FileName(std::string_view(name)) {}

  const std::string& str() const;
  operator const std::string&() const { return str(); }
  bool empty() const { return name_ == nullptr; }

  friend bool operator==(const FileName& a, std::string_view b) { return a.str() == b; }
  friend std::ostream& operator<<(std::ostream& out, const FileName& name);

 private:
  const std::string* name_ = nullptr;  // kept for good; null for no name
};

// Where something stands in a definition; line and column count from 1.
struct SourcePos {
  FileName file;  // the definition's file name, as in "FPadrao.form"
  int line = 0;
  int column = 0;
};

// Characters of one name or value a message shows; past them it is cut with "...".
inline constexpr std::size_t kMaxShownChars = 80;

// `text` as a terminal may show it: C0 and C1 controls, DEL and bytes that are not UTF-8 as
// escapes (\x1B, \u009B, \xFF), other UTF-8 as it stands, cut after `maxChars` characters.
std::string Printable(std::string_view text, std::size_t maxChars = kMaxShownChars);

// One problem found in a definition. Printed as "FPadrao.form:12:5: message".
struct Diagnostic {
  SourcePos pos;
  std::string message;  // as composed, with the names and values the definition wrote

  // The printed line. Names and values in it come from the definition or the command line, so
  // it escapes controls and cuts every part of the message longer than kMaxShownChars.
  std::string ToString() const;
};

struct Property;

// One `item ... end` of a collection.
struct CollectionItem {
  SourcePos pos;
  std::vector<Property> properties;
};

struct Value {
  enum class Kind { Integer, String, Identifier, Set, Collection, StringList, Float, Binary };

  Kind kind = Kind::Integer;
  SourcePos pos;
  std::int64_t integer = 0;           // Integer
  std::string text;                   // String (UTF-8, quotes and escapes resolved) or Identifier
  std::vector<std::string> set;       // Set: the identifiers between the brackets, in order
  std::vector<CollectionItem> items;  // Collection
  std::vector<std::string> strings;   // StringList: the strings between ( and ), in order (UTF-8)
  double real = 0;                    // Float: finite, exactly the number written, rounded once
  std::vector<std::uint8_t> bytes;    // Binary: the bytes the hexadecimal digits in { } give
};

struct Property {
  std::string name;  // dotted path as written: "Font.Name"
  SourcePos pos;     // where the name stands
  Value value;
};

// `object Name: TClass ... end` or `inherited Name: TClass ... end`.
struct Node {
  bool inherited = false;
  std::string name;
  std::string className;
  SourcePos pos;  // where the keyword stands
  std::vector<Property> properties;
  std::vector<Node> children;
  // Added after the fields above so that code naming them stays valid: where the component name
  // and the class name stand in the header, for errors that concern one of the two.
  SourcePos namePos;
  SourcePos classPos;
};

// True when the two trees hold the same objects, properties and values in the same order;
// positions (every SourcePos) are ignored. For tests of round trips and merges.
bool SameContent(const Node& a, const Node& b);

}  // namespace def
