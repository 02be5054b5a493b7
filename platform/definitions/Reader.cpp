/*
 * Turns the text of one definition into a tree or a list of errors. Size is tested first, then
 * encoding, then syntax, and the first stage that fails ends the reading, so errors of two stages
 * are not mixed in one result.
 */
#include "platform/definitions/Reader.h"

#include <string>

#include "platform/definitions/Parser.h"
#include "platform/definitions/Utf8.h"

namespace def {

std::string DefinitionTooLarge(std::string_view size) {
  return "definition too large: " + std::string(size) + "; a definition may hold at most " +
         std::to_string(kMaxDefinitionBytes) + " bytes (4 MiB)";
}

ReadResult ReadDefinition(std::string_view text, std::string_view fileName) {
  ReadResult result;
  const FileName file(fileName);
  if (text.size() > kMaxDefinitionBytes) {
    result.errors.push_back(
        {{file, 1, 1}, DefinitionTooLarge(std::to_string(text.size()) + " bytes")});
    return result;
  }
  // A UTF-8 byte order mark is allowed and skipped; columns on line 1 count from after it.
  const std::size_t start = text.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
  // ParseDefinition requires valid UTF-8, so the whole text is checked before any of it is parsed.
  DiagnosticList encoding(DiagnosticList::Kind::Reading);
  CheckUtf8(text, start, file, encoding);
  if (!encoding.empty()) {
    result.errors = encoding.Take();
    return result;
  }
  result.errors = ParseDefinition(text, start, file, result.root);
  return result;
}

}  // namespace def
