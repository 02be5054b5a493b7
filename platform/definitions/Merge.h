// The merge: a form class's chain of definitions, ancestors first, folded into one tree, before
// anything is built. The rules are in docs/definitions-syntax.md ("Visual inheritance").
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/definitions/FormTree.h"

namespace def {

// One form class of the chain. `formName` and `className` are what the C++ form class expects
// its definition's header to say, e.g. "FPadrao" and "TFPadrao".
struct ChainLink {
  std::optional<Node> tree;  // the root of the definition as read (without errors); none: missing
  std::string formName;
  std::string className;
};

// What the merge accepts; beyond either it reports an error at the definition that goes past.
inline constexpr std::size_t kMaxChainLength = 32;    // form classes in one chain
inline constexpr std::size_t kMaxComponents = 10000;  // components of one merged form

struct MergeResult {
  Node tree;  // meaningful only when ok(); every node in it is an `object` (inherited == false)
  std::vector<Diagnostic> errors;  // in chain order, then in the order of each definition
  bool ok() const { return errors.empty(); }
};

// Folds the chain, ancestors first. Errors stop at kMaxErrors, with one more line saying so:
// chain[0] begins with `object`, every later definition with `inherited`. The merged root takes the
// last link's formName and className; each property keeps the SourcePos of the definition that set
// it last, each node the one of its `object` header.
//
// The merge takes the trees apart: their properties and children move into the merged tree
// rather than being copied, so the form is held once rather than twice while merging. A caller
// that reads its trees again afterwards hands over copies.
MergeResult MergeChain(std::vector<ChainLink> chain);

}  // namespace def
