// Prints a tree back in the definition syntax, for tools and tests: a merged tree can be read as
// one definition, and ReadDefinition(PrintTree(tree)) gives a tree with the same content.
#pragma once

#include <string>

#include "platform/definitions/FormTree.h"

namespace def {

// Headers as `object` or `inherited` by each node's flag (a merged tree has only `object`),
// properties before children, two spaces of indentation per level, "\n" line ends, a final
// newline. Strings are quoted with '' for a quote; control characters (U+0000 to U+001F, U+007F
// to U+009F) are written as #nnn, all other text as UTF-8 as it stands. The tree must hold what
// the reader can give: identifiers as names, strings of valid UTF-8, depth within kMaxNesting.
std::string PrintTree(const Node& tree);

}  // namespace def
