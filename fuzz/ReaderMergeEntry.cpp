// Fuzz entry for the reader and the merge: the input is a chain of definitions, ancestors first,
// separated by NUL bytes. Each is read; when all read cleanly the chain is merged, each link
// expecting the form and class names its own header gives, so the merge goes past the name
// checks and into the components. Uses the standard library only.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/definitions/Merge.h"
#include "platform/definitions/Reader.h"

namespace {

// More links than any real chain, few enough that one input stays quick.
constexpr std::size_t kMaxLinks = 8;

std::vector<std::string_view> SplitLinks(std::string_view input) {
  std::vector<std::string_view> links;
  while (links.size() + 1 < kMaxLinks) {
    const std::size_t nul = input.find('\0');
    if (nul == std::string_view::npos) break;
    links.push_back(input.substr(0, nul));
    input.remove_prefix(nul + 1);
  }
  links.push_back(input);
  return links;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) { return 0; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string_view> texts = SplitLinks(input);
  std::vector<def::ReadResult> reads;
  reads.reserve(texts.size());
  bool clean = true;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    reads.push_back(def::ReadDefinition(texts[i], "F" + std::to_string(i) + ".form"));
    clean = clean && reads.back().ok();
  }
  if (!clean) return 0;
  std::vector<def::ChainLink> chain;
  for (const def::ReadResult& read : reads)
    chain.push_back({&read.root, read.root.name, read.root.className});
  const def::MergeResult merged = def::MergeChain(chain);
  // A merge either gives a tree or says why not; an error without a place would be no help.
  for (const def::Diagnostic& error : merged.errors)
    if (error.message.empty()) __builtin_trap();
  return 0;
}
