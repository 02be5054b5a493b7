#include "platform/definitions/FormTree.h"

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

// "FPadrao.form:12:5: message". A diagnostic about a whole definition rather than a place in it
// (line 0) prints as "FPadrao.form: message"; one without a file prints its message alone.
// What a definition or a command line wrote reaches the terminal through Printable: the file
// name whole, the message's parts cut one by one.
std::string Diagnostic::ToString() const {
  std::string out;
  if (!pos.file.empty()) {
    out += Printable(pos.file.str(), std::string::npos);
    if (pos.line > 0) {
      out += ':' + std::to_string(pos.line);
      if (pos.column > 0) out += ':' + std::to_string(pos.column);
    }
    out += ": ";
  }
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

}  // namespace def
