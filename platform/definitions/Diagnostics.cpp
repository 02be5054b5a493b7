#include "platform/definitions/Diagnostics.h"

#include "platform/definitions/Utf8.h"

namespace def {

namespace {

constexpr char kHex[] = "0123456789ABCDEF";

void AppendEscape(std::string& out, char kind, unsigned value, int digits) {
  out += '\\';
  out += kind;
  for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) out += kHex[(value >> shift) & 0xF];
}

// Where a message is cut into parts that are shortened each on its own: names and values never
// hold these, file paths and the message's own words are separated by them.
bool IsSeparator(char c) { return c == ' ' || c == '/' || c == ':' || c == '.'; }

}  // namespace

std::string Where(const SourcePos& pos) {
  std::string out = pos.file.str();
  if (pos.line > 0) {
    if (!out.empty()) out += ':';
    out += std::to_string(pos.line);
    if (pos.column > 0) out += ':' + std::to_string(pos.column);
  }
  return out;
}

std::string LineColumn(const SourcePos& pos) { return Where({{}, pos.line, pos.column}); }

std::string Printable(std::string_view text, std::size_t maxChars) {
  std::string out;
  out.reserve(text.size() < 256 ? text.size() : 256);
  std::size_t chars = 0;
  for (std::size_t i = 0; i < text.size();) {
    if (chars++ == maxChars) {
      out += "...";
      break;
    }
    const auto byte = static_cast<unsigned char>(text[i]);
    const std::size_t length = WellFormedLength(text, i);
    if (length == 0 || byte < 0x20 || byte == 0x7F) {
      // A byte that is no character, or a C0 control or DEL: a terminal would act on it.
      AppendEscape(out, 'x', byte, 2);
      ++i;
    } else if (byte == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0) {
      // U+0080 to U+009F, the C1 controls (CSI among them).
      AppendEscape(out, 'u', static_cast<unsigned char>(text[i + 1]), 4);
      i += 2;
    } else {
      out.append(text, i, length);
      i += length;
    }
  }
  return out;
}

std::string Shorten(std::string_view text, std::size_t limit) {
  std::size_t chars = 0;
  for (std::size_t i = 0; i < text.size();
       i += SequenceLength(static_cast<unsigned char>(text[i]))) {
    if (chars++ == limit) return std::string(text.substr(0, i)) + "...";
  }
  return std::string(text);
}

// "FPadrao.form:12:5: message". A diagnostic about a whole definition rather than a place in it
// (line 0) prints as "FPadrao.form: message"; one without a file prints its message alone.
// What a definition or a command line wrote reaches the terminal through Printable: the file
// name whole, the message's parts cut one by one.
std::string Diagnostic::ToString() const {
  std::string out;
  if (!pos.file.empty()) out += Printable(Where(pos), std::string::npos) + ": ";
  for (std::size_t i = 0; i < message.size();) {
    if (IsSeparator(message[i])) {
      out += message[i++];
      continue;
    }
    std::size_t end = i;
    while (end < message.size() && !IsSeparator(message[end])) ++end;
    out += Printable(std::string_view(message).substr(i, end - i));
    i = end;
  }
  return out;
}

bool DiagnosticList::Add(SourcePos pos, std::string message) {
  if (Full()) return false;
  if (items_.size() == kMaxErrors) {
    switch (kind_) {
      case Kind::Errors:
        message = "too many errors; later ones are not listed";
        break;
      case Kind::Reading:
        message = "too many errors: reading stopped here";
        break;
      case Kind::Warnings:
        message = "warning: too many warnings; later ones are not listed";
        break;
    }
    items_.push_back({std::move(pos), std::move(message)});
    return false;
  }
  if (kind_ == Kind::Warnings) message.insert(0, "warning: ");
  items_.push_back({std::move(pos), std::move(message)});
  return true;
}

}  // namespace def
