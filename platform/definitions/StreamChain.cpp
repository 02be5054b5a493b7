/*
 * Gives one merged tree for a chain of compiled definitions, looking first for an earlier result
 * with the same content. On a miss it reads each link, and merges only if no link gave an error; a
 * merged chain of two or more is then written back to a stream and offered to a process-wide
 * store. On a hit only that stream is read. The store's mutex covers the search and the insertion,
 * not the reading or merging.
 */
#include "platform/definitions/StreamChain.h"

#include <memory>
#include <mutex>
#include <utility>

#include "platform/definitions/Merge.h"
#include "platform/definitions/Reader.h"
#include "platform/definitions/Stream.h"

namespace def {

namespace {

struct KeptChain {
  // Owns its bytes, since a StreamLink only views a stream that may be gone by a later call.
  struct Link {
    std::string stream;
    std::string formName;
    std::string className;
  };
  std::vector<Link> links;
  std::vector<SourcePos> headers;
  std::string merged;  // the merged tree, written as a stream

  // File names are not compared: they only label errors about a stream itself.
  bool Matches(const std::vector<StreamLink>& chain) const {
    if (chain.size() != links.size()) return false;
    for (std::size_t i = 0; i < chain.size(); ++i) {
      if (chain[i].stream != links[i].stream || chain[i].formName != links[i].formName ||
          chain[i].className != links[i].className)
        return false;
    }
    return true;
  }
};

// Kept chains are never freed nor changed once kept, so one found may be read without the lock.
class Kept {
 public:
  const KeptChain* Find(const std::vector<StreamLink>& chain) {
    const std::lock_guard<std::mutex> lock(mutex_);
    for (const std::unique_ptr<KeptChain>& kept : chains_)
      if (kept->Matches(chain)) return kept.get();
    return nullptr;
  }

  void Keep(std::unique_ptr<KeptChain> kept) {
    std::size_t size = kept->merged.size();
    for (const KeptChain::Link& link : kept->links) size += link.stream.size();
    const std::lock_guard<std::mutex> lock(mutex_);
    // A chain that would pass the limit is not kept, and nothing is evicted for it; its caller
    // still has the tree, and later calls merge again.
    if (bytes_ + size > kMaxKeptChainBytes) return;
    // Two threads can both miss on one chain and merge it; the second to arrive drops its copy
    // here.
    for (const std::unique_ptr<KeptChain>& other : chains_)
      if (other->links.size() == kept->links.size() && other->merged == kept->merged) return;
    bytes_ += size;
    chains_.push_back(std::move(kept));
  }

 private:
  std::mutex mutex_;
  std::vector<std::unique_ptr<KeptChain>> chains_;
  std::size_t bytes_ = 0;
};

Kept& KeptChains() {
  // Never freed: forms may be created until the program's very end.
  static auto* const kept = new Kept;
  return *kept;
}

}  // namespace

ChainResult ReadAndMergeStreams(const std::vector<StreamLink>& chain) {
  ChainResult result;
  const bool keepable = chain.size() > 1;
  if (keepable) {
    if (const KeptChain* kept = KeptChains().Find(chain)) {
      ReadResult read = ReadStream(kept->merged, chain.back().fileName, chain.back().className);
      result.tree = std::move(read.root);
      result.headers = kept->headers;
      result.errors = std::move(read.errors);
      return result;
    }
  }
  std::vector<ChainLink> links;
  links.reserve(chain.size());
  for (const StreamLink& link : chain) {
    ReadResult read = ReadStream(link.stream, link.fileName, link.className);
    result.errors.insert(result.errors.end(), read.errors.begin(), read.errors.end());
    // Must come before the root is moved into `links` below.
    result.headers.push_back(read.root.pos);
    links.push_back({std::move(read.root), link.formName, link.className});
  }
  if (!result.ok()) return result;
  // The trees read are of no further use: the merge takes them apart rather than copy them.
  MergeResult merged = MergeChain(std::move(links));
  if (!merged.ok()) {
    result.errors = std::move(merged.errors);
    return result;
  }
  result.tree = std::move(merged.tree);
  if (keepable) {
    auto kept = std::make_unique<KeptChain>();
    for (const StreamLink& link : chain)
      kept->links.push_back({std::string(link.stream), link.formName, link.className});
    // The merged tree has a single root, so the position of each link's header is kept beside it.
    kept->headers = result.headers;
    kept->merged = WriteStream(result.tree);
    KeptChains().Keep(std::move(kept));
  }
  return result;
}

}  // namespace def
