// The reader: the text of one form definition to a tree of objects, properties and values.
// The syntax, its limits and every error it reports are described in docs/definitions-syntax.md.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/definitions/FormTree.h"

namespace def {

// What the reader accepts. Beyond any of these it reports an error and reads no further, so no
// input can exhaust the stack or hold the reader for long.
inline constexpr std::size_t kMaxDefinitionBytes = 4 * 1024 * 1024;  // the whole text (4 MiB)
inline constexpr int kMaxNesting = 64;  // objects and collections together; the root is level 1
inline constexpr std::size_t kMaxStringBytes = 64 * 1024;    // one string value, as UTF-8
inline constexpr std::size_t kMaxSetElements = 256;          // identifiers in one set
inline constexpr std::size_t kMaxCollectionItems = 10000;    // items in one collection
inline constexpr std::size_t kMaxListStrings = 100000;       // strings in one ( ) list
inline constexpr std::size_t kMaxBinaryBytes = 1024 * 1024;  // bytes in one { } value (1 MiB)
inline constexpr std::size_t kMaxObjects = 10000;            // object/inherited headers in one file
// Errors stop at kMaxErrors (Diagnostics.h); one more says reading stopped there.

struct ReadResult {
  Node root;                       // what could be read; meaningful only when ok()
  std::vector<Diagnostic> errors;  // in the order found; the first one is always exact
  bool ok() const { return errors.empty(); }
};

// Reads one definition. `fileName` only labels the positions ("FPadrao.form"); nothing is
// opened. Every fault in the text is a Diagnostic in the result: it throws nothing but
// std::bad_alloc. Positions count lines and columns from 1, columns in characters (code points).
ReadResult ReadDefinition(std::string_view text, std::string_view fileName);

// The message for a text past kMaxDefinitionBytes; `size` says how large it is ("5000000 bytes",
// or "more than 4194304 bytes" from a reader of files that stopped there).
std::string DefinitionTooLarge(std::string_view size);

}  // namespace def
