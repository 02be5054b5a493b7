// Compiled definitions: a tree as a compact binary stream of our own format, which programs
// embed instead of the text, so that loading a form neither lexes nor parses. The build compiles
// each definition after the reader has accepted it (tools/formc); the loader reads the stream
// back into the very tree the text gives, positions included, so errors found while building
// still name the definition's file, line and column. The format is in docs/definitions-syntax.md
// ("Compiled definitions").
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/definitions/FormTree.h"
#include "platform/definitions/Reader.h"

namespace def {

// The first bytes of every stream. It begins with a NUL byte, which no definition's text can
// begin with, so a definition given as text is never taken for a stream.
inline constexpr std::string_view kStreamSignature{"\0PADRAOF", 8};
// The layout the writer writes and the reader reads; any change to the layout changes it.
inline constexpr std::uint32_t kStreamVersion = 1;

// True when `bytes` begins with kStreamSignature, whatever version follows.
bool IsStream(std::string_view bytes);

// The tree as a stream: names written once, values typed, and beside the tree a table of the
// position of every node, property, value and collection item. Any tree the reader or the
// merge gives can be written; ReadStream gives back a tree with the same content and positions.
std::string WriteStream(const Node& root);

// A definition's text compiled: the reader's errors, or the stream of what it read.
struct CompileResult {
  std::string stream;              // meaningful only when ok()
  std::vector<Diagnostic> errors;  // the reader's
  bool ok() const { return errors.empty(); }
};
CompileResult CompileDefinition(std::string_view text, std::string_view fileName);

// Reads a stream back into a tree. A stream of another format or version, or one that is cut
// short or damaged, is refused with one error at `fileName` naming `className` (the form class
// whose definition it is), and nothing is read. A stream is refused too when its tree is one the
// reader of text would not give: a name that is no identifier, a string that is not UTF-8, a
// property set twice in one object, or anything past the reader's limits (Reader.h). Throws
// nothing but std::bad_alloc.
ReadResult ReadStream(std::string_view stream, std::string_view fileName,
                      std::string_view className);

// True when every position of the two trees (node, name, class, property, value and item) is the
// same, file names included. With SameContent: the two trees are one. For tests of round trips.
bool SamePositions(const Node& a, const Node& b);

}  // namespace def
