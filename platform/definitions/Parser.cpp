#include "platform/definitions/Parser.h"

#include <array>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

#include "platform/definitions/Diagnostics.h"
#include "platform/definitions/Lexer.h"
#include "platform/definitions/Names.h"
#include "platform/definitions/Reader.h"

namespace def {

namespace {

enum class Keyword { None, Object, Inherited, End, Item };

Keyword KeywordOf(const Token& t) {
  if (t.kind != TokenKind::Identifier) return Keyword::None;
  if (EqualsIgnoreCase(t.text, "object")) return Keyword::Object;
  if (EqualsIgnoreCase(t.text, "inherited")) return Keyword::Inherited;
  if (EqualsIgnoreCase(t.text, "end")) return Keyword::End;
  if (EqualsIgnoreCase(t.text, "item")) return Keyword::Item;
  return Keyword::None;
}

bool IsSymbol(const Token& t, char c) {
  return t.kind == TokenKind::Symbol && t.source.size() == 1 && t.source[0] == c;
}

// How a token is named in "found ..." messages.
std::string Describe(const Token& t) {
  switch (t.kind) {
    case TokenKind::EndOfFile:
      return "the end of the file";
    case TokenKind::Identifier:
    case TokenKind::Number:
    case TokenKind::Float:
    case TokenKind::String:
    case TokenKind::Error:
      return Shorten(t.source);
    case TokenKind::Symbol: {
      const char32_t cp = DecodeAt(t.source, 0);
      if (cp < 0x20 || cp == 0x7F) return "the control character " + CodePointName(cp);
      if (cp < 0x7F) return std::string(t.source);
      return "the character " + std::string(t.source) + " (" + CodePointName(cp) + ")";
    }
  }
  return {};
}

std::string HeaderText(const Node& node) {
  std::string text = node.inherited ? "inherited" : "object";
  if (!node.name.empty()) text += " " + node.name;
  if (!node.className.empty()) text += ": " + node.className;
  return text;
}

// Looks up the properties of one object or item read so far by name, case ignored. Most hold a
// handful, which a scan compares fastest; past that a map of lowered names keeps reading linear.
class SeenProperties {
 public:
  // The property of `properties` named `name`, or nullptr.
  const Property* Find(const std::vector<Property>& properties, std::string_view name) {
    if (properties.size() <= kScanned) {
      for (const Property& p : properties) {
        if (EqualsIgnoreCase(p.name, name)) return &p;
      }
      return nullptr;
    }
    for (; indexed_ < properties.size(); ++indexed_) {
      byName_.emplace(LowerAscii(properties[indexed_].name), indexed_);
    }
    const auto it = byName_.find(LowerAscii(name));
    return it == byName_.end() ? nullptr : &properties[it->second];
  }

 private:
  static constexpr std::size_t kScanned = 16;
  std::unordered_map<std::string, std::size_t> byName_;
  std::size_t indexed_ = 0;  // properties already in byName_
};

class Parser {
 public:
  Parser(std::string_view text, std::size_t start, FileName file)
      : lexer_(text, start), file_(file) {}

  void ParseDefinition(Node& root) {
    const Token& first = Peek();
    const Keyword keyword = KeywordOf(first);
    if (keyword == Keyword::Object || keyword == Keyword::Inherited) {
      const Token header = Take();
      ParseObject(root, keyword == Keyword::Inherited, header, /*isRoot=*/true, /*quiet=*/false);
    } else if (first.kind == TokenKind::EndOfFile) {
      Error(PosOf(first),
            "empty definition: expected object or inherited, found the end of the file");
      return;
    } else if (const auto suggestion = first.kind == TokenKind::Identifier
                                           ? NearestName(first.text, {"object", "inherited"})
                                           : std::nullopt) {
      Error(PosOf(first), "unknown keyword " + first.text +
                              ": expected object or inherited (did you mean " + *suggestion + "?)");
      const Token header = Take();
      ParseObject(root, *suggestion == "inherited", header, /*isRoot=*/true, /*quiet=*/true);
    } else {
      ErrorAt(first, "expected object or inherited at the start of the definition, found " +
                         Describe(first));
      return;
    }
    if (stopped_) return;
    const Token& after = Peek();
    if (after.kind == TokenKind::EndOfFile) return;
    if (KeywordOf(after) == Keyword::End) {
      Error(PosOf(after), "end too many: the root object " + root.name +
                              " was already closed by the end at " + LineColumn(rootEnd_));
    } else {
      ErrorAt(after, "expected the end of the file after the end of the root object " + root.name +
                         ", found " + Describe(after) + "; a definition holds one root object");
    }
  }

  std::vector<Diagnostic> TakeErrors() { return errors_.Take(); }

 private:
  // ---- tokens

  const Token& Peek(std::size_t ahead = 0) {
    while (count_ <= ahead) {
      ahead_[(first_ + count_) % kAhead] = lexer_.Next();
      ++count_;
    }
    return ahead_[(first_ + ahead) % kAhead];
  }

  Token Take() {
    Peek();
    Token t = std::move(ahead_[first_]);
    first_ = (first_ + 1) % kAhead;
    --count_;
    if (t.kind != TokenKind::EndOfFile) {
      lastLine_ = t.line;
      lastEndColumn_ = t.endColumn;
    }
    return t;
  }

  // Whether `t` stands on the line of the last token taken.
  bool SameLine(const Token& t) const {
    return t.kind != TokenKind::EndOfFile && t.line == lastLine_;
  }

  // `Name = ` or `Name.` on one line: a property, whatever the name (a keyword too).
  bool AtPropertyStart() {
    const Token& name = Peek();
    const Token& next = Peek(1);
    return name.kind == TokenKind::Identifier && next.kind == TokenKind::Symbol &&
           next.line == name.line && (IsSymbol(next, '=') || IsSymbol(next, '.'));
  }

  // Recovery after an error: the rest of the line is passed over, with the string parts a `+`
  // at its end continues on the next lines. `open` counts brackets the faulty entry opened
  // before the error. A bracket left open means the entry goes on over lines whose structure
  // cannot be guessed: reading stops rather than report what would follow from the first fault.
  void SkipRestOfLine(int open = 0) {
    bool continued = false;
    for (;;) {
      if (SameLine(Peek())) {
        const Token t = Take();
        if (IsSymbol(t, '[') || IsSymbol(t, '<') || IsSymbol(t, '(') || IsSymbol(t, '{')) ++open;
        if (IsSymbol(t, ']') || IsSymbol(t, '>') || IsSymbol(t, ')') || IsSymbol(t, '}')) --open;
        continued = IsSymbol(t, '+');
      } else if (continued && Peek().kind == TokenKind::String) {
        Take();
        continued = false;
      } else {
        break;
      }
    }
    if (open > 0) stopped_ = true;
  }

  SourcePos PosOf(const Token& t) const { return {file_, t.line, t.column}; }
  SourcePos LineEnd() const { return {file_, lastLine_, lastEndColumn_}; }

  // ---- errors

  void Error(SourcePos pos, std::string message) {
    if (quiet_ > 0 || stopped_) return;
    // One error per line: a second one on the line of the last is most likely its consequence.
    if (!errors_.empty() && errors_.back().pos.line == pos.line) return;
    if (!errors_.Add(std::move(pos), std::move(message))) stopped_ = true;
  }

  // An error about token `t`; when the token is itself malformed, its own fault is reported.
  void ErrorAt(const Token& t, std::string message) {
    if (t.kind == TokenKind::Error) {
      Error({file_, t.errorLine, t.errorColumn}, t.text);
    } else {
      Error(PosOf(t), std::move(message));
    }
  }

  // An error about what follows on the current line: the next token, or the end of the line.
  void ErrorOnLine(const std::string& expected) {
    const Token& t = Peek();
    if (SameLine(t)) {
      ErrorAt(t, expected + ", found " + Describe(t));
    } else {
      const bool fileEnds = t.kind == TokenKind::EndOfFile && t.line == lastLine_;
      Error(LineEnd(), expected + ", found the end of the " + (fileEnds ? "file" : "line"));
    }
  }

  // `after` and `more` name what the line should have ended with; the message is composed only
  // when it is needed, since nearly every line ends where it should.
  void ExpectLineEnd(std::string_view after, std::string_view more = {}) {
    if (!SameLine(Peek())) return;
    ErrorOnLine("expected the end of the line after " + std::string(after) + std::string(more));
    SkipRestOfLine();
  }

  // ---- objects

  void ParseObject(Node& node, bool inherited, const Token& keyword, bool isRoot, bool quiet) {
    node.inherited = inherited;
    node.pos = PosOf(keyword);
    if (depth_ + 1 > kMaxNesting) {
      Error(node.pos, "nesting too deep: objects and collections may nest at most " +
                          std::to_string(kMaxNesting) + " levels deep");
      stopped_ = true;
      return;
    }
    if (++objects_ > kMaxObjects) {
      Error(node.pos, "too many objects: a definition may hold at most " +
                          std::to_string(kMaxObjects) + " objects");
      stopped_ = true;
      return;
    }
    ++depth_;
    if (quiet) ++quiet_;
    ParseHeader(node);
    if (quiet) --quiet_;
    ParseObjectBody(node, isRoot);
    --depth_;
  }

  // `Name: TClass` after the keyword, all on the keyword's line. When the header is faulty, the
  // object is still read, so that its `end` closes it and not its parent.
  void ParseHeader(Node& node) {
    const std::string keyword = node.inherited ? "inherited" : "object";
    if (!SameLine(Peek()) || Peek().kind != TokenKind::Identifier) {
      ErrorOnLine("header without name: expected the component name after " + keyword);
      SkipRestOfLine();
      return;
    }
    const Token name = Take();
    node.name = name.text;
    node.namePos = PosOf(name);
    if (!SameLine(Peek()) || !IsSymbol(Peek(), ':')) {
      ErrorOnLine("header without class: expected : and the class name after " + keyword + " " +
                  node.name);
      SkipRestOfLine();
      return;
    }
    Take();
    if (!SameLine(Peek()) || Peek().kind != TokenKind::Identifier) {
      ErrorOnLine("header without class: expected the class name after " + keyword + " " +
                  node.name + ":");
      SkipRestOfLine();
      return;
    }
    const Token className = Take();
    node.className = className.text;
    node.classPos = PosOf(className);
    if (SameLine(Peek())) ExpectLineEnd("the header ", HeaderText(node));
  }

  void ParseObjectBody(Node& node, bool isRoot) {
    SeenProperties seen;
    for (;;) {
      if (stopped_) return;
      const Token& t = Peek();
      if (t.kind == TokenKind::EndOfFile) {
        Error(node.pos, "missing end: " + HeaderText(node) +
                            " is not closed before the end of the file" + MisplacedEndHint());
        stopped_ = true;
        return;
      }
      if (t.kind == TokenKind::Identifier) {
        if (AtPropertyStart()) {
          ParseProperty(node.properties, seen, "object");
          continue;
        }
        switch (KeywordOf(t)) {
          case Keyword::Object:
          case Keyword::Inherited: {
            const Token keyword = Take();
            node.children.emplace_back();
            ParseObject(node.children.back(), KeywordOf(keyword) == Keyword::Inherited, keyword,
                        /*isRoot=*/false, /*quiet=*/false);
            continue;
          }
          case Keyword::End: {
            const Token end = Take();
            NoteIndentation(node, end);
            if (isRoot) {
              rootEnd_ = PosOf(end);
            } else {
              ExpectLineEnd("end");
            }
            return;
          }
          case Keyword::Item:
            Error(PosOf(t),
                  "unexpected item: items stand only inside a collection, between < and >");
            Take();
            SkipRestOfLine();
            continue;
          case Keyword::None:
            if (ParseUnknownWordInObject(node, isRoot)) return;
            continue;
        }
      }
      ErrorAt(t, "expected a property, object, inherited or end, found " + Describe(t));
      Take();
      SkipRestOfLine();
    }
  }

  // A word where an entry of an object begins that is neither a keyword nor followed by = or `.`.
  // Returns true when it was taken as the `end` of `node`.
  bool ParseUnknownWordInObject(Node& node, bool isRoot) {
    const Token& word = Peek();
    const Token& next = Peek(1);
    const bool headerLike = next.kind == TokenKind::Identifier && next.line == word.line &&
                            IsSymbol(Peek(2), ':') && Peek(2).line == word.line;
    const auto suggestion = NearestName(word.text, {"object", "inherited", "end"});
    if (!suggestion && !headerLike) {
      const Token name = Take();
      ErrorOnLine("expected = after the property name " + name.text);
      SkipRestOfLine();
      return false;
    }
    Error(PosOf(word), "unknown keyword " + word.text +
                           ": expected object, inherited, end or a property" +
                           (suggestion ? " (did you mean " + *suggestion + "?)" : ""));
    const Token taken = Take();
    if (suggestion && *suggestion == "end") {
      if (isRoot) rootEnd_ = PosOf(taken);
      SkipRestOfLine();
      return true;
    }
    // Read the line as the header it looks like, so that its `end` does not close the parent.
    node.children.emplace_back();
    ParseObject(node.children.back(), suggestion && *suggestion == "inherited", taken,
                /*isRoot=*/false, /*quiet=*/true);
    return false;
  }

  // ---- properties and values

  // `Name = value` or `Name.Sub = value`; `where` names the holder ("object" or "item").
  void ParseProperty(std::vector<Property>& properties, SeenProperties& seen, const char* where) {
    const Token first = Take();
    Property property;
    property.name = first.text;
    property.pos = PosOf(first);
    while (SameLine(Peek()) && IsSymbol(Peek(), '.')) {
      Take();
      if (!SameLine(Peek()) || Peek().kind != TokenKind::Identifier) {
        ErrorOnLine("expected a name after " + property.name + ".");
        SkipRestOfLine();
        return;
      }
      property.name += "." + Take().text;
    }
    if (!SameLine(Peek()) || !IsSymbol(Peek(), '=')) {
      ErrorOnLine("expected = after the property name " + property.name);
      SkipRestOfLine();
      return;
    }
    Take();
    if (!ParseValue(property.value, property.name)) {
      SkipRestOfLine();
      return;
    }
    if (const Property* first = seen.Find(properties, property.name)) {
      Error(property.pos, "property " + property.name + " is already set in this " + where +
                              " (first at " + LineColumn(first->pos) + ")");
      ExpectLineEnd("the value of ", property.name);
      return;
    }
    properties.push_back(std::move(property));
    ExpectLineEnd("the value of ", properties.back().name);
  }

  // The value after `=`; it begins on the line of the `=`. False when it is faulty (reported).
  bool ParseValue(Value& value, const std::string& property) {
    const Token& t = Peek();
    if (!SameLine(t)) {
      ErrorOnLine("value missing: expected a value after " + property + " =");
      return false;
    }
    value.pos = PosOf(t);
    switch (t.kind) {
      case TokenKind::Number:
        value.kind = Value::Kind::Integer;
        value.integer = Take().number;
        return true;
      case TokenKind::Float:
        value.kind = Value::Kind::Float;
        value.real = Take().real;
        return true;
      case TokenKind::String:
        return ParseString(value);
      case TokenKind::Identifier:
        value.kind = Value::Kind::Identifier;
        value.text = Take().text;
        // A dotted name refers to a component of another form, as the class library allows.
        while (SameLine(Peek()) && IsSymbol(Peek(), '.') && Peek(1).kind == TokenKind::Identifier &&
               Peek(1).line == lastLine_) {
          Take();
          value.text += "." + Take().text;
        }
        return true;
      case TokenKind::Symbol:
        if (IsSymbol(t, '[')) return ParseSet(value);
        if (IsSymbol(t, '<')) return ParseCollection(value, property);
        if (IsSymbol(t, '-')) {
          Error(PosOf(t), "bad number: the - must stand directly before the digits");
          return false;
        }
        if (IsSymbol(t, '(')) return ParseList(value, property);
        if (IsSymbol(t, '{')) return ParseBinary(value, property);
        break;
      case TokenKind::Error:
      case TokenKind::EndOfFile:
        break;
    }
    ErrorAt(t,
            "bad value: expected a number, string, identifier, set, collection, list or binary "
            "data after " +
                property + " =, found " + Describe(t));
    return false;
  }

  // 'abc' + 'def': parts joined by +, on one line or over several.
  bool ParseString(Value& value) {
    value.kind = Value::Kind::String;
    switch (JoinStringParts(value.text)) {
      case Joined::Whole:
        return true;
      case Joined::TooLong:
        Error(value.pos, StringTooLong());
        return false;
      case Joined::Broken:
        return false;
    }
    return false;
  }

  enum class Joined { Whole, TooLong, Broken };

  // The string token at hand and the parts + joins to it, into `text`. Broken: a + without a
  // string after it, reported, and the token in its place is next.
  Joined JoinStringParts(std::string& text) {
    text = Take().text;
    bool tooLong = false;
    while (IsSymbol(Peek(), '+')) {
      Take();
      const Token& next = Peek();
      if (next.kind != TokenKind::String) {
        ErrorAt(next, "expected a string after +, found " + Describe(next));
        return Joined::Broken;
      }
      // Past the limit the parts are still read, so that reading goes on after the last one.
      tooLong = tooLong || text.size() + next.text.size() > kMaxStringBytes;
      const Token part = Take();
      if (!tooLong) text += part.text;
    }
    return tooLong ? Joined::TooLong : Joined::Whole;
  }

  static std::string StringTooLong() {
    return "string too long: a string may hold at most " + std::to_string(kMaxStringBytes) +
           " bytes of UTF-8";
  }

  // ( 'a' 'b' ): strings separated by blanks or line breaks; () is the empty list. Each string
  // may be joined from parts with +, as elsewhere.
  bool ParseList(Value& value, const std::string& property) {
    value.kind = Value::Kind::StringList;
    Take();
    bool ok = true;
    for (;;) {
      const Token& t = Peek();
      if (IsSymbol(t, ')')) {
        Take();
        return ok;
      }
      if (t.kind == TokenKind::String) {
        if (value.strings.size() == kMaxListStrings) {
          Error(PosOf(t), "too many strings: a list may hold at most " +
                              std::to_string(kMaxListStrings) + " strings");
          stopped_ = true;
          return false;
        }
        const SourcePos at = PosOf(t);
        std::string text;
        switch (JoinStringParts(text)) {
          case Joined::Whole:
            value.strings.push_back(std::move(text));
            continue;
          case Joined::TooLong:
            // Read whole, so the list goes on after it.
            Error(at, StringTooLong());
            ok = false;
            continue;
          case Joined::Broken:
            return FailInList();
        }
      }
      ErrorAt(t, "bad list: expected a string or the closing ) of " + property + ", found " +
                     Describe(t));
      // A property, end or header on a later line means the ) was left out: that line is read
      // as what it is.
      if (!SameLine(t) &&
          (t.kind == TokenKind::EndOfFile || AtPropertyStart() || KeywordOf(t) != Keyword::None)) {
        return false;
      }
      return FailInList();
    }
  }

  // After a fault inside a list: the rest of the line goes, and when the ) is not on it, nothing
  // after can be trusted.
  bool FailInList() {
    if (SameLine(Peek())) {
      SkipRestOfLine(1);
    } else {
      stopped_ = true;
    }
    return false;
  }

  // { 0A0B ... }: pairs of hexadecimal digits over any number of lines, read raw by the lexer.
  bool ParseBinary(Value& value, const std::string& property) {
    using Outcome = Lexer::BinaryScan::Outcome;
    value.kind = Value::Kind::Binary;
    const Token open = Take();
    // Tokens read ahead past the brace are no tokens here: the lexer reads them again, raw.
    count_ = 0;
    lexer_.RestartAfter(open);
    const Lexer::BinaryScan scan = lexer_.LexBinary(value.bytes, kMaxBinaryBytes);
    switch (scan.outcome) {
      case Outcome::Closed:
        lastLine_ = scan.line;
        lastEndColumn_ = scan.column;
        return true;
      case Outcome::TooLarge:
        Error(value.pos, "binary data too large: " + property + " holds more than " +
                             std::to_string(kMaxBinaryBytes) +
                             " bytes; binary data may hold at most 1 MiB");
        stopped_ = true;
        return false;
      case Outcome::EndOfFile:
        Error(value.pos, "missing }: the binary data of " + property +
                             " is not closed before the end of the file");
        stopped_ = true;
        return false;
      case Outcome::BadRun:
      case Outcome::OddRun:
        break;
    }
    const SourcePos at{file_, scan.line, scan.column};
    if (scan.outcome == Outcome::OddRun) {
      Error(at, "bad binary data: " + Shorten(scan.run) +
                    " has an odd number of hexadecimal digits; each byte is written as two");
    } else {
      Error(at, "bad binary data: expected pairs of hexadecimal digits or the closing } of " +
                    property + ", found " + Shorten(scan.run));
    }
    // Reading goes on after a } on the faulty line; without one the data's end is unknown.
    if (lexer_.SkipPastOnLine('}')) {
      lastLine_ = scan.line;
      lastEndColumn_ = lexer_.Column();
    } else {
      stopped_ = true;
    }
    return false;
  }

  // [a, b]; [] is the empty set. Like a collection, a set may go on over several lines.
  bool ParseSet(Value& value) {
    value.kind = Value::Kind::Set;
    Take();
    // After a fault on the set's line, the rest of it goes, up to the `]` if it is there. A fault
    // on a later line means the `]` was left out: that line is read as what it is.
    const auto fail = [&](const Token& at, std::string message) {
      ErrorAt(at, std::move(message));
      if (SameLine(at)) SkipRestOfLine(1);
      return false;
    };
    if (IsSymbol(Peek(), ']')) {
      Take();
      return true;
    }
    for (;;) {
      const Token& element = Peek();
      if (element.kind != TokenKind::Identifier) {
        return fail(element, std::string("bad set: expected an identifier") +
                                 (value.set.empty() ? " or ]" : " after the comma") + ", found " +
                                 Describe(element));
      }
      if (value.set.size() == kMaxSetElements) {
        Error(PosOf(element), "bad set: a set may hold at most " + std::to_string(kMaxSetElements) +
                                  " identifiers");
        stopped_ = true;
        return false;
      }
      value.set.push_back(Take().text);
      const Token& separator = Peek();
      if (IsSymbol(separator, ']')) {
        Take();
        return true;
      }
      if (!IsSymbol(separator, ',')) {
        return fail(separator, "bad set: expected a comma or ] after " + value.set.back() +
                                   ", found " + Describe(separator));
      }
      Take();
    }
  }

  // < item ... end item ... end >; <> is the empty collection.
  bool ParseCollection(Value& value, const std::string& property) {
    value.kind = Value::Kind::Collection;
    const Token open = Take();
    if (depth_ + 1 > kMaxNesting) {
      Error(PosOf(open), "nesting too deep: objects and collections may nest at most " +
                             std::to_string(kMaxNesting) + " levels deep");
      stopped_ = true;
      return false;
    }
    ++depth_;
    const bool ok = ParseItems(value, property);
    --depth_;
    return ok;
  }

  bool ParseItems(Value& value, const std::string& property) {
    const std::string expected = "bad collection: expected item or the closing > of " + property;
    for (;;) {
      if (stopped_) return false;
      const Token& t = Peek();
      if (IsSymbol(t, '>')) {
        Take();
        return true;
      }
      const Keyword keyword = KeywordOf(t);
      const bool propertyStart = AtPropertyStart();
      if (keyword == Keyword::Item && !propertyStart) {
        // An item, as it should be.
      } else if (t.kind == TokenKind::Identifier && propertyStart) {
        // A missing `item`: report it and read the properties as the item they were meant to be.
        Error(PosOf(t), expected + ", found " + Describe(t));
      } else if (keyword == Keyword::End) {
        // A missing `>`: report it and leave the `end` to the object that holds the collection.
        Error(PosOf(t), expected + ", found end");
        return true;
      } else if (t.kind == TokenKind::Identifier && NearestName(t.text, {"item"})) {
        Error(PosOf(t), "unknown keyword " + t.text + ": expected item or the closing > of " +
                            property + " (did you mean item?)");
      } else {
        ErrorAt(t, expected + ", found " + Describe(t));
        stopped_ = true;
        return false;
      }
      if (value.items.size() == kMaxCollectionItems) {
        Error(PosOf(t), "too many items: a collection may hold at most " +
                            std::to_string(kMaxCollectionItems) + " items");
        stopped_ = true;
        return false;
      }
      CollectionItem& item = value.items.emplace_back();
      item.pos = PosOf(t);
      if (!propertyStart) {
        Take();
        // Reported, but what follows on the line is still read: it is the item's content.
        if (SameLine(Peek())) ErrorOnLine("expected the end of the line after item");
      }
      ParseItemBody(item, property);
    }
  }

  void ParseItemBody(CollectionItem& item, const std::string& property) {
    SeenProperties seen;
    const std::string itemText = "the item of " + property + " at " + LineColumn(item.pos);
    for (;;) {
      if (stopped_) return;
      const Token& t = Peek();
      if (t.kind == TokenKind::EndOfFile) {
        Error(item.pos,
              "missing end: the item of " + property + " is not closed before the end of the file");
        stopped_ = true;
        return;
      }
      if (IsSymbol(t, '>')) {
        Error(PosOf(t), "missing end: " + itemText + " needs an end before the closing >");
        return;
      }
      if (t.kind == TokenKind::Identifier) {
        if (AtPropertyStart()) {
          ParseProperty(item.properties, seen, "item");
          continue;
        }
        switch (KeywordOf(t)) {
          case Keyword::End:
            Take();
            // `end>` closes the last item and its collection together.
            if (!IsSymbol(Peek(), '>')) ExpectLineEnd("end");
            return;
          case Keyword::Item:
            Error(PosOf(t), "missing end: " + itemText + " needs an end before the next item");
            return;
          case Keyword::Object:
          case Keyword::Inherited:
            Error(PosOf(t), "missing end: " + itemText +
                                " needs an end, and its collection a >, "
                                "before " +
                                t.text);
            stopped_ = true;
            return;
          case Keyword::None:
            if (NearestName(t.text, {"end"})) {
              Error(PosOf(t), "unknown keyword " + t.text +
                                  ": expected end or a property (did you mean end?)");
              Take();
              if (!IsSymbol(Peek(), '>')) SkipRestOfLine();
              return;
            }
            {
              const Token name = Take();
              ErrorOnLine("expected = after the property name " + name.text);
            }
            SkipRestOfLine();
            continue;
        }
      }
      ErrorAt(t, "expected a property or end in " + itemText + ", found " + Describe(t));
      Take();
      SkipRestOfLine();
    }
  }

  // Indentation is not significant, but where a missing `end` shows, the first `end` indented
  // differently from the header it closed is the likely place of the fault: worth a hint.
  void NoteIndentation(const Node& node, const Token& end) {
    if (misplacedEnd_ || end.column == node.pos.column) return;
    misplacedEnd_ = MisplacedEnd{HeaderText(node), node.pos, PosOf(end)};
  }

  std::string MisplacedEndHint() const {
    if (!misplacedEnd_) return {};
    return " (" + misplacedEnd_->header + " at " + LineColumn(misplacedEnd_->headerPos) +
           " may lack its end: the end at " + LineColumn(misplacedEnd_->endPos) +
           " that closes it is indented differently)";
  }

  struct MisplacedEnd {
    std::string header;
    SourcePos headerPos;
    SourcePos endPos;
  };

  Lexer lexer_;
  FileName file_;
  // Tokens read ahead, oldest at first_: the parser looks at most two past the next one.
  static constexpr std::size_t kAhead = 4;
  std::array<Token, kAhead> ahead_;
  std::size_t first_ = 0;
  std::size_t count_ = 0;
  int lastLine_ = 1;
  int lastEndColumn_ = 1;
  DiagnosticList errors_{DiagnosticList::Kind::Reading};
  bool stopped_ = false;  // after a fault that leaves nothing after it trustworthy
  int quiet_ = 0;         // while reading a line already reported, its further faults are not
  int depth_ = 0;
  std::size_t objects_ = 0;
  SourcePos rootEnd_;
  std::optional<MisplacedEnd> misplacedEnd_;
};

}  // namespace

std::vector<Diagnostic> ParseDefinition(std::string_view text, std::size_t start,
                                        const FileName& file, Node& root) {
  Parser parser(text, start, file);
  parser.ParseDefinition(root);
  return parser.TakeErrors();
}

}  // namespace def
