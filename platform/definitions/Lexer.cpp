/*
 * Cuts the text of a definition into tokens, counting lines and columns as it goes. Next skips
 * space, notes where the token starts and picks a branch by the first byte; numbers and strings
 * have their own methods, and LexString gets each # code from LexCharacterCode. Bad input still
 * gives a token, marked through Fail, so its caller can go on after it. LexBinary and
 * SkipPastOnLine move the same position without making a token, so Next resumes where they leave
 * it.
 */
#include "platform/definitions/Lexer.h"

#include <charconv>
#include <utility>

#include "platform/definitions/Diagnostics.h"
#include "platform/definitions/Reader.h"

namespace def {

Token Lexer::Next() {
  SkipSpace();
  Token t;
  t.line = line_;
  t.column = column_;
  const std::size_t begin = i_;
  if (AtEnd()) {
    t.kind = TokenKind::EndOfFile;
  } else if (const unsigned char c = Byte(); IsLetter(c)) {
    while (!AtEnd() && (IsLetter(Byte()) || IsDigit(Byte()))) Step();
    t.kind = TokenKind::Identifier;
  } else if (IsDigit(c) || (c == '-' && IsDigit(Byte(1)))) {
    // A minus belongs to the number when a digit follows directly; otherwise it falls through to
    // the last branch and becomes a symbol.
    LexNumber(t, begin);
  } else if (c == '$' && (IsLetter(Byte(1)) || IsDigit(Byte(1)))) {
    Step();
    SkipWordCharacters();
    Fail(t, t.line, t.column,
         "bad number: " + Shorten(text_.substr(begin, i_ - begin)) +
             ": hexadecimal numbers are not supported; write the number in decimal");
  } else if (c == '\'' || c == '#') {
    LexString(t);
  } else {
    Step();
    t.kind = TokenKind::Symbol;
  }
  // Set after every branch, so a failed token also carries the text it covered.
  t.source = text_.substr(begin, i_ - begin);
  t.endColumn = column_;
  if (t.kind == TokenKind::Identifier) t.text = std::string(t.source);
  return t;
}

void Lexer::SkipSpace() {
  while (!AtEnd()) {
    const unsigned char c = Byte();
    if (c == ' ' || c == '\t') {
      Step();
    } else if (c == '\n' || c == '\r') {
      // CR LF is one line break; counting its two bytes apart would put each later position a line
      // too low.
      i_ += (c == '\r' && Byte(1) == '\n') ? 2u : 1u;
      ++line_;
      column_ = 1;
    } else {
      return;
    }
  }
}

void Lexer::LexNumber(Token& t, std::size_t begin) {
  const bool negative = Byte() == '-';
  if (negative) Step();
  std::uint64_t magnitude = 0;
  constexpr std::uint64_t kBeyond = 2147483649;  // past the largest magnitude accepted
  while (!AtEnd() && IsDigit(Byte())) {
    // Stops growing once past the limit, so a long run of digits cannot wrap round into range. The
    // largest result is 2147483648 * 10 + 9, far inside 64 bits, and whatever stops the growth
    // also fails the range check below.
    if (magnitude < kBeyond) magnitude = magnitude * 10 + (Byte() - '0');
    Step();
  }
  bool isFloat = false;
  if (Byte() == '.' && IsDigit(Byte(1))) {
    isFloat = true;
    Step();
    while (!AtEnd() && IsDigit(Byte())) Step();
  }
  // An E counts as an exponent only with a digit after it or after its sign; otherwise it is left
  // for SkipWordCharacters, which makes the number a bad one.
  if ((Byte() == 'E' || Byte() == 'e') &&
      (IsDigit(Byte(1)) || ((Byte(1) == '+' || Byte(1) == '-') && IsDigit(Byte(2))))) {
    isFloat = true;
    Step();
    if (!IsDigit(Byte())) Step();
    while (!AtEnd() && IsDigit(Byte())) Step();
  }
  const std::size_t numberEnd = i_;
  // "12abc" and "1.5.2" are read whole, so the message can quote them and reading goes on after.
  SkipWordCharacters();
  const std::string written = Shorten(text_.substr(begin, i_ - begin));
  if (i_ != numberEnd) {
    Fail(t, t.line, t.column,
         "bad number: " + written +
             (isFloat || text_[numberEnd] == '.'
                  ? ": a floating-point number is digits, a point, digits and an optional "
                    "exponent (-0.5, 45292.0, 1.5E+003)"
                  : ": expected only digits, with an optional - in front"));
    return;
  }
  if (isFloat) {
    // from_chars rounds correctly: the double nearest to what is written, as a writer of the
    // shortest exact digits (PrintTree) expects.
    double real = 0;
    // The range begins at the minus sign, so the sign is part of the result. 1E+999 comes back as
    // an error and is reported as out of range.
    const auto [end, error] = std::from_chars(text_.data() + begin, text_.data() + i_, real);
    if (error != std::errc() || end != text_.data() + i_) {
      Fail(t, t.line, t.column,
           "bad number: " + written +
               " is out of range; floating-point numbers go from 4.9E-324 to "
               "1.7976931348623157E+308 in magnitude, and 0");
      return;
    }
    t.kind = TokenKind::Float;
    t.real = real;
    return;
  }
  // The negative side reaches one further: -2147483648 is accepted, 2147483648 is not.
  const std::uint64_t limit = negative ? 2147483648u : 2147483647u;
  if (magnitude > limit) {
    Fail(t, t.line, t.column,
         "bad number: " + written + " is out of range; numbers go from -2147483648 to 2147483647");
    return;
  }
  t.kind = TokenKind::Number;
  t.number =
      negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
}

// Reads one # code, decimal or, after $, hexadecimal. Surrogate halves are returned as they are,
// since pairing them needs the code before; LexString does that. An empty result means the error
// is already recorded in the token.
std::optional<char32_t> Lexer::LexCharacterCode(Token& t) {
  const int line = line_;
  const int column = column_;
  const std::size_t begin = i_;
  Step();
  const bool hex = Byte() == '$';
  if (hex) Step();
  std::uint32_t value = 0;
  std::size_t digits = 0;
  while (!AtEnd() && (hex ? IsHexDigit(Byte()) : IsDigit(Byte()))) {
    const unsigned char c = Byte();
    // Setting bit 0x20 turns an upper-case letter into lower case: F becomes f, and 'f' - 'a' + 10
    // is 15.
    const std::uint32_t digit = IsDigit(c) ? c - '0' : (c | 0x20) - 'a' + 10;
    // Digits stop counting once the value is past 0x10FFFF. The step before that gives at most
    // 0x10FFFF * 16 + 15, which fits 32 bits, so the check below cannot be fooled by a wrapped
    // value.
    if (value <= 0x10FFFF) value = value * (hex ? 16 : 10) + digit;
    ++digits;
    Step();
  }
  const std::string written = Shorten(text_.substr(begin, i_ - begin));
  if (digits == 0) {
    std::string found = AtEnd() || AtLineBreak()
                            ? "the end of the line"
                            : Shorten(text_.substr(i_, SequenceLength(Byte())));
    Fail(t, line, column,
         "bad character code: expected " + std::string(hex ? "hexadecimal " : "") +
             "digits after " + written + ", found " + found);
    return std::nullopt;
  }
  if (value > 0x10FFFF) {
    Fail(t, line, column,
         "bad character code: " + written +
             " is beyond the last Unicode character, #1114111 (U+10FFFF)");
    return std::nullopt;
  }
  return static_cast<char32_t>(value);
}

// Joins quoted parts and codes that touch into one string: 'a'#13'b' is a, a carriage return and
// b. Scanning goes on after a bad code or past the size limit, so the token ends where the written
// string ends; an unterminated quote ends it at once.
void Lexer::LexString(Token& t) {
  std::string value;
  bool tooLong = false;
  const auto append = [&](std::string_view bytes) {
    if (value.size() + bytes.size() > kMaxStringBytes) {
      tooLong = true;
    } else {
      value += bytes;
    }
  };
  // A high surrogate written as a code waits for the low one that must follow it directly,
  // as the class library writes characters beyond U+FFFF: #55357#56832.
  std::optional<char32_t> pendingHigh;
  int pendingLine = 0;
  int pendingColumn = 0;
  const auto failPending = [&] {
    Fail(t, pendingLine, pendingColumn,
         "bad character code: #" + std::to_string(*pendingHigh) +
             " is the first half of a UTF-16 surrogate pair, but no code for the second half "
             "(#56320 to #57343) follows it");
    pendingHigh.reset();
  };

  while (!AtEnd() && (Byte() == '\'' || Byte() == '#')) {
    if (Byte() == '\'') {
      // A quote between the two halves breaks the pair, even when the quotes hold nothing.
      if (pendingHigh) failPending();
      const int quoteLine = line_;
      const int quoteColumn = column_;
      Step();
      for (;;) {
        if (AtEnd() || AtLineBreak()) {
          Fail(t, quoteLine, quoteColumn,
               std::string("unterminated string: the closing ' is missing before the end of the ") +
                   (AtEnd() ? "file" : "line"));
          // Nothing after an open quote can be trusted: the token ends with the line.
          return;
        }
        if (Byte() == '\'') {
          // Two quotes in a row stand for one: 'it''s' gives it's.
          if (Byte(1) == '\'') {
            append("'");
            Step();
            Step();
            continue;
          }
          Step();
          break;
        }
        const std::size_t length = SequenceLength(Byte());
        // Appends a whole character at a time, so the size check falls between characters.
        append(text_.substr(i_, length));
        Step();
      }
      continue;
    }
    const int codeLine = line_;
    const int codeColumn = column_;
    const std::optional<char32_t> code = LexCharacterCode(t);
    if (!code) continue;
    if (*code >= 0xD800 && *code <= 0xDBFF) {
      // Of two high halves in a row the first is an error and the second starts waiting in its
      // place.
      if (pendingHigh) failPending();
      pendingHigh = *code;
      pendingLine = codeLine;
      pendingColumn = codeColumn;
      continue;
    }
    if (*code >= 0xDC00 && *code <= 0xDFFF) {
      if (!pendingHigh) {
        Fail(t, codeLine, codeColumn,
             "bad character code: #" + std::to_string(*code) +
                 " is the second half of a UTF-16 surrogate pair, without the first half "
                 "(#55296 to #56319) directly before it");
        continue;
      }
      // Each half carries ten bits. For #55357#56832 that is 61 and 512: 0x10000 + 61 * 1024 + 512
      // = 0x1F600.
      const char32_t combined = 0x10000 + ((*pendingHigh - 0xD800) << 10) + (*code - 0xDC00);
      pendingHigh.reset();
      std::string bytes;
      AppendUtf8(bytes, combined);
      append(bytes);
      continue;
    }
    if (pendingHigh) failPending();
    std::string bytes;
    AppendUtf8(bytes, *code);
    append(bytes);
  }
  // A high half that ends the string has nothing left to pair with.
  if (pendingHigh) failPending();
  if (tooLong) {
    Fail(t, t.line, t.column,
         "string too long: a string may hold at most " + std::to_string(kMaxStringBytes) +
             " bytes of UTF-8");
  }
  if (t.kind != TokenKind::Error) {
    t.kind = TokenKind::String;
    t.text = std::move(value);
  }
}

// Appends the bytes of hexadecimal runs up to the closing brace. Bytes from earlier runs stay in
// the vector when a later one fails. On a bad, odd or too large run the position stays at the
// start of that run, which is also the place returned.
Lexer::BinaryScan Lexer::LexBinary(std::vector<std::uint8_t>& bytes, std::size_t maxBytes) {
  using Outcome = BinaryScan::Outcome;
  for (;;) {
    SkipSpace();
    if (AtEnd()) return {Outcome::EndOfFile, line_, column_, {}};
    if (Byte() == '}') {
      Step();
      return {Outcome::Closed, line_, column_, {}};
    }
    std::size_t end = i_;
    bool hex = true;
    while (end < text_.size() && !IsRunEnd(text_[end])) {
      hex = hex && IsHexDigit(static_cast<unsigned char>(text_[end]));
      ++end;
    }
    const std::string_view run = text_.substr(i_, end - i_);
    if (!hex) return {Outcome::BadRun, line_, column_, run};
    // Pairs may not be split by space: 4A 4B is two bytes, while 4A4 B is refused at its first
    // run.
    if (run.size() % 2 != 0) return {Outcome::OddRun, line_, column_, run};
    for (std::size_t k = 0; k < run.size(); k += 2) {
      // Checked before each byte is added, so exactly maxBytes bytes still pass.
      if (bytes.size() == maxBytes) return {Outcome::TooLarge, line_, column_, {}};
      bytes.push_back(static_cast<std::uint8_t>(HexValue(run[k]) << 4 | HexValue(run[k + 1])));
    }
    i_ = end;
    // The run is known to be hexadecimal digits, so each byte is one column and no line break is
    // skipped.
    column_ += static_cast<int>(run.size());
  }
}

// Moves just past the next c on this line. It searches with copies of the position, so when c is
// not found the lexer stays where it was. Quotes get no special treatment: a c inside a string
// matches too.
bool Lexer::SkipPastOnLine(char c) {
  std::size_t k = i_;
  int column = column_;
  while (k < text_.size() && text_[k] != '\n' && text_[k] != '\r') {
    if (text_[k] == c) {
      i_ = k + 1;
      column_ = column + 1;
      return true;
    }
    // Steps by whole characters, so the column counts characters rather than bytes.
    k += SequenceLength(static_cast<unsigned char>(text_[k]));
    ++column;
  }
  return false;
}

}  // namespace def
