// Diagnostics: where a problem stands in a definition, the line that says it, and the list that
// collects them. The reader, the merge and the builder all report through a DiagnosticList, so
// the cap on what is listed, the line that says it was reached, the format of a position and the
// escaping and cutting of what a definition wrote are the same everywhere. No Qt.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>
#include <utility>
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

// "FPadrao.form:12:5"; "FPadrao.form" for a whole definition (line 0); "12:5" without a file.
// Positions named inside messages are written so too.
std::string Where(const SourcePos& pos);

// "12:5": a place in the definition a message is already about.
std::string LineColumn(const SourcePos& pos);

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

// At most `limit` characters of `text` (valid UTF-8), with "..." when cut: source quoted in
// messages stays short. Escaping is left to Diagnostic::ToString.
std::string Shorten(std::string_view text, std::size_t limit = 40);

// Errors listed for one load, by each of reader, merge and builder; and warnings alike.
inline constexpr std::size_t kMaxErrors = 20;

// The diagnostics of one stage, in the order found. Past kMaxErrors the rest would mostly follow
// from the first ones: one more line says so, and nothing more is listed.
class DiagnosticList {
 public:
  enum class Kind {
    Errors,   // reading goes on; the last line says later ones are not listed
    Reading,  // the reader stops at the cap; the last line says where
    Warnings  // each message begins "warning: "
  };

  explicit DiagnosticList(Kind kind = Kind::Errors) : kind_(kind) {}

  // Lists `message` at `pos`; at the cap, the line that says so instead. False once nothing more
  // is listed, this one included: a caller may stop looking for more.
  bool Add(SourcePos pos, std::string message);

  // True once the cap is reached: composing a further message is wasted work.
  bool Full() const { return items_.size() > kMaxErrors; }
  bool empty() const { return items_.empty(); }
  std::size_t size() const { return items_.size(); }
  // The last one listed; the list must not be empty.
  const Diagnostic& back() const { return items_.back(); }

  const std::vector<Diagnostic>& Items() const { return items_; }
  std::vector<Diagnostic> Take() { return std::move(items_); }

 private:
  Kind kind_;
  std::vector<Diagnostic> items_;
};

}  // namespace def
