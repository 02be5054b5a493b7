// UTF-8 as definitions and messages hold it, shared by the reader and the diagnostics. Internal
// to platform/definitions: not installed.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/definitions/Diagnostics.h"

namespace def {

// Length of the well-formed UTF-8 sequence at text[i] (RFC 3629: no overlong forms, no
// surrogates, nothing above U+10FFFF), or 0 when the bytes there are not one.
inline std::size_t WellFormedLength(std::string_view text, std::size_t i) {
  const auto at = [&](std::size_t k) -> unsigned char {
    return i + k < text.size() ? static_cast<unsigned char>(text[i + k]) : 0;
  };
  const auto continues = [&](std::size_t k) { return (at(k) & 0xC0) == 0x80; };
  const unsigned char b0 = at(0);
  if (b0 < 0x80) return 1;
  if (b0 >= 0xC2 && b0 <= 0xDF) return continues(1) ? 2 : 0;
  if (b0 >= 0xE0 && b0 <= 0xEF) {
    if (!continues(1) || !continues(2)) return 0;
    if (b0 == 0xE0 && at(1) < 0xA0) return 0;   // overlong
    if (b0 == 0xED && at(1) >= 0xA0) return 0;  // UTF-16 surrogate
    return 3;
  }
  if (b0 >= 0xF0 && b0 <= 0xF4) {
    if (!continues(1) || !continues(2) || !continues(3)) return 0;
    if (b0 == 0xF0 && at(1) < 0x90) return 0;   // overlong
    if (b0 == 0xF4 && at(1) >= 0x90) return 0;  // above U+10FFFF
    return 4;
  }
  return 0;
}

// Bytes in the UTF-8 sequence that begins with `lead`; the text is validated before it is lexed.
inline std::size_t SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead < 0xE0) return 2;
  if (lead < 0xF0) return 3;
  return 4;
}

// The code point of the valid sequence at text[i].
char32_t DecodeAt(std::string_view text, std::size_t i);

void AppendUtf8(std::string& out, char32_t cp);

// "U+00E9", "U+1F600".
std::string CodePointName(char32_t cp);

// Lists each run of bytes that is not well-formed UTF-8 at the position of its first byte.
// Line breaks are "\n", "\r\n" and a lone "\r"; an invalid byte counts as one column.
void CheckUtf8(std::string_view text, std::size_t start, const FileName& file,
               DiagnosticList& errors);

}  // namespace def
