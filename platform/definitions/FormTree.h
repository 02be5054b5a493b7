// The tree a form definition describes: objects with properties and children. The reader makes
// it from text, the merge folds a chain of them into one, the builder turns it into components.
// Pure data: no Qt.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/definitions/Diagnostics.h"

namespace def {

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
