// The merge: a form class's chain of definitions, ancestors first, folded into one tree, before
// anything is built. The rules are in docs/definitions-syntax.md ("Visual inheritance").
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/definitions/FormTree.h"

namespace def {

// One form class of the chain. `formName` and `className` are what the C++ form class expects
// its definition's header to say, e.g. "FPadrao" and "TFPadrao".
struct ChainLink {
  const Node* tree;  // the root of the definition as read (without errors); not owned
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
// With Trees::TakenApart the caller hands over the trees the links point to, which it owns and
// will not read again: their properties move into the merged tree instead of being copied, so
// the form is held once rather than twice while merging.
enum class Trees { Kept, TakenApart };
MergeResult MergeChain(const std::vector<ChainLink>& chain, Trees trees = Trees::Kept);

}  // namespace def
