// A form class's chain of compiled definitions read and merged, as the loader does for every
// form it creates. A chain of more than one definition is merged once per process: the merged
// tree is kept as a stream of its own and read back for every later form of the same chain.
// Standard library only.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/definitions/FormTree.h"

namespace def {

// One form class of the chain, its definition compiled (Stream.h).
struct StreamLink {
  std::string_view stream;
  std::string_view fileName;  // labels errors about the stream itself
  std::string formName;       // what the class expects its definition's header to say
  std::string className;
};

struct ChainResult {
  Node tree;                       // merged; meaningful only when ok()
  std::vector<SourcePos> headers;  // where each definition begins, ancestors first
  std::vector<Diagnostic> errors;  // the streams' errors, else the merge's
  bool ok() const { return errors.empty(); }
};

// What ReadStream and MergeChain give for the chain. A chain of several links
// that merged without error is kept, by the content of its streams and names, until the
// program ends, as long as all kept chains stay within kMaxKeptChainBytes; a later call with
// the same content reads the kept stream instead of reading and merging again. Safe to call
// from several threads.
ChainResult ReadAndMergeStreams(const std::vector<StreamLink>& chain);

// The bytes of merged streams kept for the whole process at most: a handful of forms' worth, so
// a tool that compiles a definition anew at every save (the live preview) keeps no more.
inline constexpr std::size_t kMaxKeptChainBytes = 1024 * 1024;

}  // namespace def
