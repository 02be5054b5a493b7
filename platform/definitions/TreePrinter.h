// Prints a tree back in the definition syntax, for tools and tests: a merged tree can be read as
// one definition, and ReadDefinition(PrintTree(tree)) gives a tree with the same content.
#pragma once

#include <string>

#include "platform/definitions/FormTree.h"

namespace def {

// Headers as `object` or `inherited` by each node's flag (a merged tree has only `object`),
// properties before children, two spaces of indentation per level, "\n" line ends, a final
// newline. Strings are quoted with '' for a quote; control characters (U+0000 to U+001F, U+007F
// to U+009F) are written as #nnn, all other text as UTF-8 as it stands. Lists put a string, binary
// data 32 bytes in hexadecimal, on each line. The tree must hold what the reader can give:
// identifiers as names, strings of valid UTF-8, finite floats, depth within kMaxNesting.
std::string PrintTree(const Node& tree);

// A finite floating-point value as PrintTree writes it: the shortest digits that read back as
// the same double, always with a point (45292.0, -0.5, 1.5E-07, 1.0E+20).
std::string PrintFloat(double value);

}  // namespace def
