/*
 * Checks, decodes and encodes UTF-8, and names bytes and code points for messages. The check tests
 * each sequence in full, while decoding goes by the lead byte alone, so text must pass the check
 * before it is decoded. No state is kept between calls.
 */
#include "platform/definitions/Utf8.h"

#include "platform/definitions/Reader.h"

namespace def {

// Needs `i` at the start of a valid sequence: the bytes after the lead are read with no bounds
// check. The bytes E2 82 AC give 0x2000 | 0x80 | 0x2C, which is U+20AC.
char32_t DecodeAt(std::string_view text, std::size_t i) {
  const auto b = [&](std::size_t k) {
    return static_cast<char32_t>(static_cast<unsigned char>(text[i + k]));
  };
  switch (SequenceLength(static_cast<unsigned char>(text[i]))) {
    case 1:
      return b(0);
    case 2:
      return ((b(0) & 0x1F) << 6) | (b(1) & 0x3F);
    case 3:
      return ((b(0) & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F);
    default:
      return ((b(0) & 0x07) << 18) | ((b(1) & 0x3F) << 12) | ((b(2) & 0x3F) << 6) | (b(3) & 0x3F);
  }
}

// The lead byte's high bits tell the length, and each later byte carries six bits: U+00E9 becomes
// C3 A9.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

namespace {

std::string HexByte(unsigned char b) {
  static const char kDigits[] = "0123456789ABCDEF";
  return std::string("0x") + kDigits[b >> 4] + kDigits[b & 0xF];
}

}  // namespace

std::string CodePointName(char32_t cp) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string hex;
  for (int shift = cp > 0xFFFF ? 20 : 12; shift >= 0; shift -= 4)
    hex += kDigits[(cp >> shift) & 0xF];
  return "U+" + hex;
}

void CheckUtf8(std::string_view text, std::size_t start, const FileName& file,
               DiagnosticList& errors) {
  int line = 1;
  int column = 1;
  bool inBadRun = false;
  for (std::size_t i = start; i < text.size();) {
    const char c = text[i];
    if (c == '\n' || c == '\r') {
      // "\r\n" is taken in one step, or it would count as two lines.
      i += (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2u : 1u;
      ++line;
      column = 1;
      inBadRun = false;
      continue;
    }
    const std::size_t length = WellFormedLength(text, i);
    if (length == 0) {
      // One error per run of bad bytes, and per line: a file saved in another encoding would
      // otherwise give one for every accented letter.
      if (!inBadRun && (errors.empty() || errors.back().pos.line != line)) {
        if (!errors.Add({file, line, column},
                        "invalid UTF-8: the byte " + HexByte(static_cast<unsigned char>(c)) +
                            " does not begin a valid UTF-8 character; definitions must be "
                            "saved as UTF-8")) {
          return;
        }
      }
      inBadRun = true;
      // Steps a single byte, so a valid character right after a bad lead is still recognized: in
      // E9 74 only E9 is bad.
      ++i;
      ++column;
      continue;
    }
    inBadRun = false;
    i += length;
    // Columns count code points, not bytes.
    ++column;
  }
}

}  // namespace def
