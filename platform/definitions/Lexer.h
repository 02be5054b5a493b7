// The lexer of definitions: tokens with their lines and columns, over text already checked to be
// UTF-8. Internal to platform/definitions (the reader's own): not installed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/definitions/Utf8.h"

namespace def {

inline bool IsLetter(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
inline bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }
inline bool IsHexDigit(unsigned char c) {
  return IsDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

enum class TokenKind { EndOfFile, Identifier, Number, Float, String, Symbol, Error };

struct Token {
  TokenKind kind = TokenKind::EndOfFile;
  int line = 1;
  int column = 1;
  int endColumn = 1;        // just after the last character; no token spans lines
  std::string_view source;  // the token as written
  std::string text;         // String: the value, resolved; Error: the message
  std::int64_t number = 0;  // Number
  double real = 0;          // Float
  int errorLine = 0;        // Error: where the fault is, which may be inside the token
  int errorColumn = 0;
};

class Lexer {
 public:
  Lexer(std::string_view text, std::size_t start) : text_(text), i_(start) {}

  Token Next();

  // ---- binary data, which the parser has the lexer read raw: hexadecimal digits are no tokens

  struct BinaryScan {
    enum class Outcome { Closed, BadRun, OddRun, TooLarge, EndOfFile };
    Outcome outcome;
    int line;  // Closed: after the }; BadRun, OddRun: where the run begins
    int column;
    std::string_view run;  // BadRun, OddRun: the characters up to the next blank, break or }
  };

  // Goes on from just after `t`, dropping whatever was read past it.
  void RestartAfter(const Token& t) {
    i_ = static_cast<std::size_t>(t.source.data() - text_.data()) + t.source.size();
    line_ = t.line;
    column_ = t.endColumn;
  }

  // Pairs of hexadecimal digits into `bytes`, with blanks and line breaks between them, up to the
  // closing }. Each run of characters between blanks must be whole bytes. Stops as soon as the
  // data holds more than `maxBytes`, so a value past the limit is never decoded whole.
  BinaryScan LexBinary(std::vector<std::uint8_t>& bytes, std::size_t maxBytes);

  int Column() const { return column_; }

  // Past the next `c` on the current line, if there is one there.
  bool SkipPastOnLine(char c);

 private:
  bool AtEnd() const { return i_ >= text_.size(); }
  unsigned char Byte(std::size_t ahead = 0) const {
    return i_ + ahead < text_.size() ? static_cast<unsigned char>(text_[i_ + ahead]) : 0;
  }
  bool AtLineBreak() const { return !AtEnd() && (text_[i_] == '\n' || text_[i_] == '\r'); }

  // Past one character that is not a line break.
  void Step() {
    i_ += SequenceLength(Byte());
    ++column_;
  }

  void SkipSpace();

  void SkipWordCharacters() {
    while (!AtEnd() && (IsLetter(Byte()) || IsDigit(Byte()) || Byte() == '.')) Step();
  }

  void Fail(Token& t, int line, int column, std::string message) {
    if (t.kind == TokenKind::Error) return;  // the first fault in a token is the one reported
    t.kind = TokenKind::Error;
    t.text = std::move(message);
    t.errorLine = line;
    t.errorColumn = column;
  }

  // A whole number, or a floating-point one as the class library writes it: digits, a point and
  // digits, an optional exponent (45292.000000000000000000, -0.5, 1.5E+003, 1E5).
  void LexNumber(Token& t, std::size_t begin);
  // One #nnn or #$hh character code; the '#' is at the current position.
  std::optional<char32_t> LexCharacterCode(Token& t);
  // A string: quoted parts and #nnn codes written next to each other with no space between.
  void LexString(Token& t);

  static bool IsRunEnd(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '}';
  }
  static unsigned HexValue(char c) {
    const auto b = static_cast<unsigned char>(c);
    return IsDigit(b) ? b - '0' : (b | 0x20) - 'a' + 10;
  }

  std::string_view text_;
  std::size_t i_;
  int line_ = 1;
  int column_ = 1;
};

}  // namespace def
