// The parser of definitions: tokens to the tree of one definition, with every error found and the
// recovery that lets reading go on after one. Internal to platform/definitions (the reader's
// own): not installed; ReadDefinition is the entry.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "platform/definitions/FormTree.h"

namespace def {

// Parses `text` from byte `start` on (after a byte order mark), which must be valid UTF-8, into
// `root`, and returns the errors found.
std::vector<Diagnostic> ParseDefinition(std::string_view text, std::size_t start,
                                        const FileName& file, Node& root);

}  // namespace def
