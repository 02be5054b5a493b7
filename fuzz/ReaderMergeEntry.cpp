// Fuzz entry for the reader and the merge: the input is a chain of definitions, ancestors first,
// separated by NUL bytes. Each is read; when all read cleanly the chain is merged, each link
// expecting the form and class names its own header gives, so the merge goes past the name
// checks and into the components. Each definition read, and the merged tree, is printed and read
// again, which must give the same tree. Uses the standard library only.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/definitions/Merge.h"
#include "platform/definitions/Reader.h"
#include "platform/definitions/TreePrinter.h"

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
  // Not const: the merge takes these trees apart.
  std::vector<def::ReadResult> reads;
  reads.reserve(texts.size());
  bool clean = true;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    reads.push_back(def::ReadDefinition(texts[i], "F" + std::to_string(i) + ".form"));
    clean = clean && reads.back().ok();
  }
  if (!clean) return 0;
  // What reads cleanly prints back to text that reads to the same tree: every value kind,
  // floats to the bit.
  for (const def::ReadResult& read : reads) {
    const def::ReadResult again = def::ReadDefinition(def::PrintTree(read.root), "F.form");
    if (!again.ok() || !def::SameContent(read.root, again.root)) __builtin_trap();
  }
  std::vector<def::ChainLink> chain;
  for (def::ReadResult& read : reads) {
    // Each link expects the names its own header gives; the tree moves in after they are copied.
    def::ChainLink& link = chain.emplace_back();
    link.formName = read.root.name;
    link.className = read.root.className;
    link.tree = std::move(read.root);
  }
  const def::MergeResult merged = def::MergeChain(std::move(chain));
  // A merge either gives a tree or says why not; an error without a place would be no help.
  for (const def::Diagnostic& error : merged.errors)
    if (error.message.empty()) __builtin_trap();
  // A merged tree is a definition of its own: it prints to text that reads back to it.
  if (merged.ok()) {
    const def::ReadResult again = def::ReadDefinition(def::PrintTree(merged.tree), "F.form");
    if (!again.ok() || !def::SameContent(merged.tree, again.root)) __builtin_trap();
  }
  return 0;
}
