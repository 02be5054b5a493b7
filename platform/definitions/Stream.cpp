/*
 * Turns a definition's tree into a compact byte stream and back, so a compiled form loads without
 * parsing its text again. Writer walks the tree once, filling separate buffers for tree and
 * positions while it gathers names and files into tables, then joins the parts. Reader takes the
 * tables first, then walks tree and positions with two cursors in the order Writer used, so the
 * two walks must change together. It applies the text reader's limits and throws Damaged at the
 * first fault; ReadStream checks signature and version beforehand and turns that exception into an
 * error.
 */
#include "platform/definitions/Stream.h"

#include <bit>
#include <climits>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "platform/definitions/Names.h"
#include "platform/definitions/Utf8.h"

// Layout, version 1. Every number is an unsigned LEB128 varint unless said otherwise.
//
//   signature     kStreamSignature (8 bytes)
//   version       kStreamVersion
//   files         count, then each file name as a string; a position's file 0 is no file,
//                 1 the first name
//   names         count, then each name as a string: component, class and property names,
//                 identifier values and set elements, each spelling once
//   tree length   bytes of the tree that follows
//   tree          the root node
//   positions     to the end: file, line, column of each position, in the order the tree's
//                 walk meets them
//
//   string        length, then the bytes
//   node          flags (bit 0: inherited), name, class (name indexes), property count,
//                 properties, child count, children
//                 positions: the header, the name, the class
//   property      name (name index), value kind (Value::Kind, one byte), value
//                 positions: the name, the value
//   value         Integer: zigzag varint; String: string; Identifier: name index;
//                 Set: count, name indexes; Collection: count, items; StringList: count,
//                 strings; Float: 8 bytes, IEEE 754 binary64, little-endian; Binary: string
//   item          property count, properties; position: the item's `item`
//
// A node's positions come before its properties', a property's before its items', an item's
// before its properties'.

namespace def {

namespace {

// Together with the reader's limits: a stream larger than this is refused unread. The text's own
// limit is 4 MiB; a stream of a text within it is smaller or, at worst, a little larger.
constexpr std::size_t kMaxStreamBytes = 4 * kMaxDefinitionBytes;

// ---------------------------------------------------------------------------------------------
// Writing

class Writer {
 public:
  // The walk comes first because it fills the tables of files and names, which stand before the
  // tree in the output. The tree's length goes ahead of it so that Reader can find the positions
  // without walking the tree.
  std::string Run(const Node& root) {
    WriteNode(root);
    std::string out(kStreamSignature);
    Varint(out, kStreamVersion);
    Varint(out, files_.size());
    for (const std::string* file : files_) String(out, *file);
    Varint(out, names_.size());
    for (const std::string& name : names_) String(out, name);
    Varint(out, tree_.size());
    out += tree_;
    out += positions_;
    return out;
  }

 private:
  // Seven bits go into each byte, lowest first, and the high bit says that more follow: 300
  // becomes 0xAC 0x02. Zero still takes one byte, which Reader::Count relies on.
  static void Varint(std::string& out, std::uint64_t v) {
    while (v >= 0x80) {
      out += static_cast<char>((v & 0x7F) | 0x80);
      v >>= 7;
    }
    out += static_cast<char>(v);
  }
  static void String(std::string& out, std::string_view s) {
    Varint(out, s.size());
    out.append(s);
  }

  // A new name gets the table's size before the push as its index; a known one keeps its old
  // index. Names are matched exactly, so two spellings that differ in case get two entries.
  void Name(const std::string& name) {
    const auto [it, added] = nameIndex_.try_emplace(name, names_.size());
    if (added) names_.push_back(name);
    Varint(tree_, it->second);
  }

  void Pos(const SourcePos& pos) {
    std::size_t file = 0;
    if (!pos.file.empty()) {
      // FileName keeps each name once: its address identifies it.
      const std::string* key = &pos.file.str();
      // Indexes start at 1 because 0 is written for a position without a file.
      const auto [it, added] = fileIndex_.try_emplace(key, files_.size() + 1);
      if (added) files_.push_back(key);
      file = it->second;
    }
    Varint(positions_, file);
    // Casting to 32 bits keeps each number to five varint bytes at most.
    Varint(positions_, static_cast<std::uint32_t>(pos.line));
    Varint(positions_, static_cast<std::uint32_t>(pos.column));
  }

  // Reader::ReadNode must read the same fields in the same order. Tree bytes and positions go to
  // separate buffers, so what matters is the order within each buffer.
  void WriteNode(const Node& node) {
    tree_ += static_cast<char>(node.inherited ? 1 : 0);
    Name(node.name);
    Name(node.className);
    Pos(node.pos);
    Pos(node.namePos);
    Pos(node.classPos);
    WriteProperties(node.properties);
    Varint(tree_, node.children.size());
    for (const Node& child : node.children) WriteNode(child);
  }

  void WriteProperties(const std::vector<Property>& properties) {
    Varint(tree_, properties.size());
    for (const Property& property : properties) {
      Name(property.name);
      Pos(property.pos);
      WriteValue(property.value);
    }
  }

  void WriteValue(const Value& value) {
    // The enumerator's number itself goes into the stream, so reordering Value::Kind changes the
    // layout and calls for a new kStreamVersion.
    tree_ += static_cast<char>(value.kind);
    Pos(value.pos);
    switch (value.kind) {
      case Value::Kind::Integer:
        // Zigzag puts the sign in the lowest bit, so small negative numbers stay short: 0, -1, 1,
        // -2 become 0, 1, 2, 3. The shift by 63 gives all ones for a negative number, which flips
        // the doubled value: -3 doubles to -6 and flips to 5.
        Varint(tree_, (static_cast<std::uint64_t>(value.integer) << 1) ^
                          static_cast<std::uint64_t>(value.integer >> 63));
        break;
      case Value::Kind::String:
        String(tree_, value.text);
        break;
      case Value::Kind::Identifier:
        Name(value.text);
        break;
      case Value::Kind::Set:
        Varint(tree_, value.set.size());
        for (const std::string& element : value.set) Name(element);
        break;
      case Value::Kind::Collection:
        Varint(tree_, value.items.size());
        for (const CollectionItem& item : value.items) {
          Pos(item.pos);
          WriteProperties(item.properties);
        }
        break;
      case Value::Kind::StringList:
        Varint(tree_, value.strings.size());
        for (const std::string& s : value.strings) String(tree_, s);
        break;
      case Value::Kind::Float: {
        const std::uint64_t bits = std::bit_cast<std::uint64_t>(value.real);
        // Shifting the bits out lowest byte first gives the same stream whatever the byte order of
        // the machine. 1.0 is written as six zero bytes, then 0xF0 0x3F.
        for (int i = 0; i < 8; ++i) tree_ += static_cast<char>((bits >> (8 * i)) & 0xFF);
        break;
      }
      case Value::Kind::Binary:
        String(tree_, std::string_view(reinterpret_cast<const char*>(value.bytes.data()),
                                       value.bytes.size()));
        break;
    }
  }

  // Tree and positions grow side by side during one walk and are joined at the end of Run, which
  // is why a Writer serves for one tree.
  std::string tree_;
  std::string positions_;
  std::vector<std::string> names_;
  std::unordered_map<std::string, std::size_t> nameIndex_;
  // Pointers to strings owned elsewhere: the names must stay alive until Run has written them.
  std::vector<const std::string*> files_;
  std::unordered_map<const std::string*, std::size_t> fileIndex_;
};

// ---------------------------------------------------------------------------------------------
// Reading

// Why a stream was refused, and at which byte.
struct Damaged {
  std::string what;
  // Counted from the first byte of the whole stream. It is where the cursor stood when the fault
  // was found, often just past the refused item.
  std::size_t at;
};

// Plain ASCII ranges, independent of the locale; the underscore counts as a letter.
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// An identifier as the reader takes it; with `dotted`, parts of one joined by dots.
bool IsIdentifier(std::string_view s, bool dotted) {
  // True while the next character must open a part, at the beginning and after each dot. That
  // refuses a leading dot, a doubled dot and a part that begins with a digit.
  bool start = true;
  for (const char c : s) {
    if (start) {
      if (!IsLetter(c)) return false;
      start = false;
    } else if (c == '.' && dotted) {
      start = true;
    } else if (!IsLetter(c) && !IsDigit(c)) {
      return false;
    }
  }
  // Still waiting for a part here means that the text was empty or ended in a dot, as in "Font.".
  return !start;
}

bool IsUtf8(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    // Plain ASCII runs are most of any text: skipped a byte at a time without decoding.
    if (static_cast<unsigned char>(s[i]) < 0x80) {
      ++i;
      continue;
    }
    const std::size_t length = WellFormedLength(s, i);
    // A length of 0 marks a malformed sequence; going on with it would leave the index standing
    // still.
    if (length == 0) return false;
    i += length;
  }
  return true;
}

// Rebuilds a tree from a stream, checking each piece before it is used. The tree and the positions
// have a cursor each, and both advance during one walk. A Reader is good for one Run, since the
// tables and the object count are not reset.
class Reader {
 public:
  explicit Reader(std::string_view stream) : stream_(stream) {}

  Node Run() {
    if (stream_.size() > kMaxStreamBytes) {
      throw Damaged{"it is " + std::to_string(stream_.size()) + " bytes long, more than any " +
                        "definition within the reader's limits gives",
                    0};
    }
    // Starts past the signature without testing it, so the caller must have found IsStream true
    // first.
    Cursor header{kStreamSignature.size(), stream_.size()};
    Varint(header, "the version");  // checked by the caller
    const std::uint64_t fileCount = Count(header, "file names");
    files_.reserve(fileCount);
    for (std::uint64_t i = 0; i < fileCount; ++i) {
      const std::string_view name = Bytes(header, "a file name");
      if (name.empty() || !IsUtf8(name))
        throw Damaged{"a file name is empty or not UTF-8", header.at};
      files_.emplace_back(name);
    }
    const std::uint64_t nameCount = Count(header, "names");
    names_.reserve(nameCount);
    for (std::uint64_t i = 0; i < nameCount; ++i) {
      const std::string_view name = Bytes(header, "a name");
      // Dots are accepted here because the table serves every use of a name; Name refuses them
      // where a plain name is needed.
      if (!IsIdentifier(name, true)) throw Damaged{"a name is not an identifier", header.at};
      names_.push_back(name);
    }
    const std::uint64_t treeBytes = Count(header, "the tree's bytes");
    // The tree's cursor ends where the positions begin, so a damaged tree runs into its own end
    // instead of taking positions for nodes. Count has already made sure that this boundary lies
    // within the stream.
    tree_ = {header.at, header.at + treeBytes};
    positions_ = {header.at + treeBytes, stream_.size()};
    Node root;
    ReadNode(root, 1);
    // Both cursors must stop exactly at their ends. Bytes left over mean that the lengths and
    // counts do not agree with the content.
    if (tree_.at != tree_.end) throw Damaged{"bytes follow the tree", tree_.at};
    if (positions_.at != positions_.end) {
      throw Damaged{"bytes follow the table of positions", positions_.at};
    }
    return root;
  }

 private:
  // A half-open range of offsets into stream_, with `at` no greater than `end`; Left would wrap
  // around otherwise.
  struct Cursor {
    std::size_t at;
    std::size_t end;
    std::size_t Left() const { return end - at; }
  };

  unsigned char Byte(Cursor& c, const char* what) {
    if (c.at >= c.end) throw Damaged{std::string("it ends inside ") + what, c.at};
    return static_cast<unsigned char>(stream_[c.at++]);
  }

  // Undoes Writer::Varint: 0xAC 0x02 gives 44 + (2 << 7) = 300. Ten bytes are the most it takes.
  std::uint64_t Varint(Cursor& c, const char* what) {
    std::uint64_t value = 0;
    for (int shift = 0; shift < 64; shift += 7) {
      const unsigned char b = Byte(c, what);
      // The tenth byte holds the 64th bit alone.
      if (shift == 63 && b > 1) break;
      value |= std::uint64_t(b & 0x7F) << shift;
      if (!(b & 0x80)) return value;
    }
    throw Damaged{std::string("a number too large in ") + what, c.at};
  }

  // A count of elements that each take at least one byte: no more than the bytes left.
  std::uint64_t Count(Cursor& c, const char* what) {
    const std::uint64_t n = Varint(c, what);
    // Comparing with the bytes left comes before any reserve or resize, so a huge count in a short
    // stream is refused before memory is asked for. It also keeps c.at + n from overflowing in
    // Bytes.
    if (n > c.Left()) throw Damaged{std::string("a count of ") + what + " past its end", c.at};
    return n;
  }

  std::string_view Bytes(Cursor& c, const char* what) {
    const std::uint64_t n = Count(c, what);
    const std::string_view bytes = stream_.substr(c.at, n);
    c.at += n;
    return bytes;
  }

  int Number(Cursor& c, const char* what) {
    const std::uint64_t n = Varint(c, what);
    // Tested before the cast, which would otherwise change a number above 2147483647.
    if (n > std::uint64_t(INT_MAX)) throw Damaged{std::string(what) + " out of range", c.at};
    return static_cast<int>(n);
  }

  // Each call takes the next three numbers of the table, with nothing to say whose position they
  // are. One call too many or too few in the walk would shift every position after it.
  SourcePos Pos() {
    SourcePos pos;
    const std::uint64_t file = Varint(positions_, "the table of positions");
    if (file > files_.size()) throw Damaged{"a position names no file", positions_.at};
    if (file > 0) pos.file = files_[file - 1];
    pos.line = Number(positions_, "a line");
    pos.column = Number(positions_, "a column");
    return pos;
  }

  // Property names and identifier values may be dotted; object names, class names and set elements
  // may not.
  std::string_view Name(bool dotted = false) {
    const std::uint64_t i = Varint(tree_, "a name");
    if (i >= names_.size()) throw Damaged{"a name's index is past the names", tree_.at};
    const std::string_view name = names_[i];
    if (!dotted && name.find('.') != std::string_view::npos) {
      throw Damaged{"a dotted name stands where a plain one belongs", tree_.at};
    }
    return name;
  }

  // The root is at depth 1. Depth is checked before going down, which bounds the recursion, while
  // objects_ counts over the whole tree and not per level.
  void ReadNode(Node& node, int depth) {
    if (depth > kMaxNesting) throw Damaged{"objects nest too deep", tree_.at};
    if (++objects_ > kMaxObjects) throw Damaged{"too many objects", tree_.at};
    const unsigned char flags = Byte(tree_, "a node");
    // Bit 0 is the one flag known, so any value but 0 and 1 is refused.
    if (flags > 1) throw Damaged{"a node's flags are unknown", tree_.at};
    node.inherited = flags == 1;
    node.name = Name();
    node.className = Name();
    node.pos = Pos();
    node.namePos = Pos();
    node.classPos = Pos();
    ReadProperties(node.properties, depth);
    const std::uint64_t children = Count(tree_, "children");
    // The vector gets its full size before the loop, so the references to children stay valid
    // while they are filled.
    node.children.resize(children);
    for (Node& child : node.children) ReadNode(child, depth + 1);
  }

  void ReadProperties(std::vector<Property>& properties, int depth) {
    const std::uint64_t count = Count(tree_, "properties");
    properties.resize(count);
    for (Property& property : properties) {
      property.name = Name(true);
      property.pos = Pos();
      ReadValue(property.value, depth);
    }
    CheckOnce(properties);
  }

  // A property set twice in one object or item, whatever the case of the names: the reader of
  // text refuses it, so a stream may not hold it either.
  void CheckOnce(const std::vector<Property>& properties) {
    // Up to 32 names are compared pair by pair, at most 496 comparisons with no set to build.
    // Longer lists go through a hash set, so the work does not grow with the square of the count.
    constexpr std::size_t kScanned = 32;
    if (properties.size() <= kScanned) {
      for (std::size_t i = 1; i < properties.size(); ++i) {
        for (std::size_t j = 0; j < i; ++j) {
          if (EqualsIgnoreCase(properties[i].name, properties[j].name)) Twice(properties[i]);
        }
      }
      return;
    }
    std::unordered_set<std::string> seen;
    for (const Property& property : properties) {
      // Names passed IsIdentifier in Run and are therefore ASCII, so lowering ASCII letters is
      // enough to ignore case.
      if (!seen.insert(LowerAscii(property.name)).second) Twice(property);
    }
  }

  [[noreturn]] void Twice(const Property& property) {
    // The byte reported lies after the whole list of properties, since CheckOnce runs once they
    // have all been read.
    throw Damaged{"the property " + property.name + " is set twice in one object", tree_.at};
  }

  // The limit counts bytes, not characters, and a string of exactly `limit` bytes passes.
  std::string ReadString(const char* what, std::size_t limit) {
    const std::string_view s = Bytes(tree_, what);
    if (s.size() > limit) throw Damaged{std::string(what) + " is too long", tree_.at};
    if (!IsUtf8(s)) throw Damaged{std::string(what) + " is not UTF-8", tree_.at};
    return std::string(s);
  }

  void ReadValue(Value& value, int depth) {
    const unsigned char kind = Byte(tree_, "a value");
    // Checked before the cast, so the switch meets known kinds. Binary serves as the upper bound
    // and must stay the last enumerator.
    if (kind > static_cast<unsigned char>(Value::Kind::Binary)) {
      throw Damaged{"a value of unknown kind", tree_.at};
    }
    value.kind = static_cast<Value::Kind>(kind);
    value.pos = Pos();
    switch (value.kind) {
      case Value::Kind::Integer: {
        const std::uint64_t z = Varint(tree_, "a number");
        // Undoes the zigzag: 5 gives 2 from the shift and -1 from the lowest bit, and 2 ^ -1 is
        // -3.
        const std::int64_t n =
            static_cast<std::int64_t>(z >> 1) ^ -static_cast<std::int64_t>(z & 1);
        // The field holds 64 bits, but a value must fit in 32.
        if (n < INT32_MIN || n > INT32_MAX) throw Damaged{"a number out of range", tree_.at};
        value.integer = n;
        break;
      }
      case Value::Kind::String:
        value.text = ReadString("a string", kMaxStringBytes);
        break;
      case Value::Kind::Identifier:
        value.text = Name(true);
        break;
      case Value::Kind::Set: {
        const std::uint64_t count = Count(tree_, "a set");
        if (count > kMaxSetElements) throw Damaged{"a set too large", tree_.at};
        value.set.reserve(count);
        for (std::uint64_t i = 0; i < count; ++i) value.set.emplace_back(Name());
        break;
      }
      case Value::Kind::Collection: {
        // A collection counts as one level below its object, so one in an object at level 64 is
        // refused, even when empty.
        if (depth + 1 > kMaxNesting) throw Damaged{"collections nest too deep", tree_.at};
        const std::uint64_t count = Count(tree_, "a collection");
        if (count > kMaxCollectionItems) throw Damaged{"a collection too large", tree_.at};
        value.items.resize(count);
        for (CollectionItem& item : value.items) {
          item.pos = Pos();
          ReadProperties(item.properties, depth + 1);
        }
        break;
      }
      case Value::Kind::StringList: {
        const std::uint64_t count = Count(tree_, "a list of strings");
        if (count > kMaxListStrings) throw Damaged{"a list of strings too long", tree_.at};
        value.strings.reserve(count);
        for (std::uint64_t i = 0; i < count; ++i) {
          value.strings.push_back(ReadString("a string of a list", kMaxStringBytes));
        }
        break;
      }
      case Value::Kind::Float: {
        std::uint64_t bits = 0;
        // The first byte is the lowest, matching the order Writer used.
        for (int i = 0; i < 8; ++i) bits |= std::uint64_t(Byte(tree_, "a number")) << (8 * i);
        value.real = std::bit_cast<double>(bits);
        // Infinities and NaN have valid bit patterns, so they must be refused by value.
        if (!std::isfinite(value.real)) throw Damaged{"a number that is not finite", tree_.at};
        break;
      }
      case Value::Kind::Binary: {
        const std::string_view bytes = Bytes(tree_, "binary data");
        if (bytes.size() > kMaxBinaryBytes) throw Damaged{"binary data too large", tree_.at};
        // Copied out as raw bytes, with no UTF-8 check, since binary data may hold any byte.
        value.bytes.assign(bytes.begin(), bytes.end());
        break;
      }
    }
  }

  std::string_view stream_;
  std::vector<FileName> files_;
  // Views into stream_, whose bytes must outlive the Reader.
  std::vector<std::string_view> names_;
  Cursor tree_{0, 0};
  Cursor positions_{0, 0};
  std::size_t objects_ = 0;
};

// File names are compared by their text, so positions match even if their names are stored apart.
bool SamePos(const SourcePos& a, const SourcePos& b) {
  return a.file.str() == b.file.str() && a.line == b.line && a.column == b.column;
}

// Compares positions and counts, going down into collection items; names, kinds and values are not
// looked at. Sizes are compared before each loop because both lists are indexed together.
bool SamePropertyPositions(const std::vector<Property>& a, const std::vector<Property>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (!SamePos(a[i].pos, b[i].pos) || !SamePos(a[i].value.pos, b[i].value.pos)) return false;
    const std::vector<CollectionItem>& x = a[i].value.items;
    const std::vector<CollectionItem>& y = b[i].value.items;
    if (x.size() != y.size()) return false;
    for (std::size_t k = 0; k < x.size(); ++k) {
      if (!SamePos(x[k].pos, y[k].pos) || !SamePropertyPositions(x[k].properties, y[k].properties))
        return false;
    }
  }
  return true;
}

}  // namespace

// Looks at the first bytes alone: true does not mean that the version or the rest can be read.
bool IsStream(std::string_view bytes) { return bytes.starts_with(kStreamSignature); }

// Checks nothing about the tree. One that breaks the reader's limits, such as 65 nested objects,
// is written all the same and then refused by ReadStream.
std::string WriteStream(const Node& root) { return Writer().Run(root); }

// The stream is set when the text has no errors; otherwise the errors are handed over and nothing
// is written.
CompileResult CompileDefinition(std::string_view text, std::string_view fileName) {
  ReadResult read = ReadDefinition(text, fileName);
  CompileResult result;
  if (read.ok()) {
    result.stream = WriteStream(read.root);
  } else {
    result.errors = std::move(read.errors);
  }
  return result;
}

ReadResult ReadStream(std::string_view stream, std::string_view fileName,
                      std::string_view className) {
  ReadResult result;
  const std::string whose = "the compiled definition of " + std::string(className);
  const std::string rebuild = "; build the program again against this library";
  if (!IsStream(stream)) {
    result.errors.push_back({{fileName, 0, 0},
                             whose + " is not a form stream: it does not " +
                                 "begin with the stream's signature" + rebuild});
    return result;
  }
  // The version is read before anything else: a stream of another layout is not read further.
  std::uint64_t version = 0;
  // Tells a stream that ends inside its version, or gives more than five bytes to it, from one
  // whose version was read in full.
  bool versionRead = false;
  for (std::size_t i = kStreamSignature.size(), shift = 0; i < stream.size() && shift < 35;
       ++i, shift += 7) {
    const auto b = static_cast<unsigned char>(stream[i]);
    version |= std::uint64_t(b & 0x7F) << shift;
    if (!(b & 0x80)) {
      versionRead = true;
      break;
    }
  }
  // The version must match exactly, so older and newer layouts are both refused.
  if (!versionRead || version != kStreamVersion) {
    result.errors.push_back({{fileName, 0, 0},
                             whose + " is a form stream of version " +
                                 (versionRead ? std::to_string(version) : std::string("unknown")) +
                                 ", but this library reads version " +
                                 std::to_string(kStreamVersion) + rebuild});
    return result;
  }
  try {
    result.root = Reader(stream).Run();
  } catch (const Damaged& damaged) {
    result.root = Node();
    result.errors.push_back({{fileName, 0, 0},
                             whose + " is damaged at byte " + std::to_string(damaged.at) + ": " +
                                 damaged.what + rebuild});
  }
  return result;
}

// Walks two trees in step and stops at the first difference, for instance to compare a tree read
// from text with the same one read back from its stream. The counts of children are compared
// before the loop, so indexing both lists stays in range.
bool SamePositions(const Node& a, const Node& b) {
  if (!SamePos(a.pos, b.pos) || !SamePos(a.namePos, b.namePos) ||
      !SamePos(a.classPos, b.classPos) || !SamePropertyPositions(a.properties, b.properties) ||
      a.children.size() != b.children.size()) {
    return false;
  }
  for (std::size_t i = 0; i < a.children.size(); ++i) {
    if (!SamePositions(a.children[i], b.children[i])) return false;
  }
  return true;
}

}  // namespace def
