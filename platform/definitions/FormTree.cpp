/*
 * Compares two definition trees by content and keeps file names once for the whole program.
 * SameContent walks the nodes, SameProperties their lists and SameValue a single value; a
 * collection leads back to SameProperties for its items. FileName looks names up in one set behind
 * a lock, so a position holds just a pointer into it.
 */
#include "platform/definitions/FormTree.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <ostream>
#include <unordered_set>

namespace def {

namespace {

bool SameProperties(const std::vector<Property>& a, const std::vector<Property>& b);

// Compares the field that the kind selects, so leftovers in the other fields make no difference.
bool SameValue(const Value& a, const Value& b) {
  if (a.kind != b.kind) return false;
  switch (a.kind) {
    case Value::Kind::Integer:
      return a.integer == b.integer;
    case Value::Kind::String:
    case Value::Kind::Identifier:
      return a.text == b.text;
    case Value::Kind::Set:
      return a.set == b.set;
    case Value::Kind::Collection:
      if (a.items.size() != b.items.size()) return false;
      for (std::size_t i = 0; i < a.items.size(); ++i) {
        if (!SameProperties(a.items[i].properties, b.items[i].properties)) return false;
      }
      return true;
    case Value::Kind::StringList:
      return a.strings == b.strings;
    case Value::Kind::Float:
      // Bit for bit: 0.0 and -0.0 are different numbers to write back.
      return std::bit_cast<std::uint64_t>(a.real) == std::bit_cast<std::uint64_t>(b.real);
    case Value::Kind::Binary:
      return a.bytes == b.bytes;
  }
  return false;
}

// Order counts: A, B against B, A is a difference, even with equal values.
bool SameProperties(const std::vector<Property>& a, const std::vector<Property>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].name != b[i].name || !SameValue(a[i].value, b[i].value)) return false;
  }
  return true;
}

}  // namespace

FileName::FileName(std::string_view name) {
  // An empty name keeps the null pointer, which is what empty() tests.
  if (name.empty()) return;
  static std::mutex mutex;
  // Never freed: positions in diagnostics may outlive any load, up to the program's end.
  static auto* const names = new std::unordered_set<std::string>;
  const std::lock_guard<std::mutex> lock(mutex);
  // The set does not move its elements when it grows, so the pointer stays good; a name given
  // twice yields the same pointer.
  name_ = &*names->emplace(name).first;
}

const std::string& FileName::str() const {
  static const std::string kNone;
  return name_ ? *name_ : kNone;
}

std::ostream& operator<<(std::ostream& out, const FileName& name) { return out << name.str(); }

bool SameContent(const Node& a, const Node& b) {
  if (a.inherited != b.inherited || a.name != b.name || a.className != b.className ||
      !SameProperties(a.properties, b.properties) || a.children.size() != b.children.size()) {
    return false;
  }
  for (std::size_t i = 0; i < a.children.size(); ++i) {
    if (!SameContent(a.children[i], b.children[i])) return false;
  }
  return true;
}

}  // namespace def
