// Fuzz entry for the reader and the merge: the input is a chain of definitions, ancestors first,
// separated by NUL bytes. Each is read; when all read cleanly the chain is merged, each link
// expecting the form and class names its own header gives, so the merge goes past the name
// checks and into the components. The chain is merged in both of the merge's modes, which must
// agree; each definition read is printed and read again, which must give the same tree. Uses the
// standard library only.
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

bool SamePos(const def::SourcePos& a, const def::SourcePos& b) {
  return a.file.str() == b.file.str() && a.line == b.line && a.column == b.column;
}

bool SameProperties(const std::vector<def::Property>& a, const std::vector<def::Property>& b);

// SameContent compares content only; the modes must also agree on every position.
bool SameValue(const def::Value& a, const def::Value& b) {
  if (!SamePos(a.pos, b.pos) || a.items.size() != b.items.size()) return false;
  for (std::size_t i = 0; i < a.items.size(); ++i)
    if (!SamePos(a.items[i].pos, b.items[i].pos) ||
        !SameProperties(a.items[i].properties, b.items[i].properties))
      return false;
  return true;
}

bool SameProperties(const std::vector<def::Property>& a, const std::vector<def::Property>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (!SamePos(a[i].pos, b[i].pos) || !SameValue(a[i].value, b[i].value)) return false;
  return true;
}

bool SamePositions(const def::Node& a, const def::Node& b) {
  if (!SamePos(a.pos, b.pos) || !SamePos(a.namePos, b.namePos) ||
      !SamePos(a.classPos, b.classPos) || !SameProperties(a.properties, b.properties) ||
      a.children.size() != b.children.size())
    return false;
  for (std::size_t i = 0; i < a.children.size(); ++i)
    if (!SamePositions(a.children[i], b.children[i])) return false;
  return true;
}

bool SameMerge(const def::MergeResult& a, const def::MergeResult& b) {
  if (a.errors.size() != b.errors.size()) return false;
  for (std::size_t i = 0; i < a.errors.size(); ++i)
    if (a.errors[i].ToString() != b.errors[i].ToString()) return false;
  return !a.ok() || (def::SameContent(a.tree, b.tree) && SamePositions(a.tree, b.tree));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) { return 0; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string_view> texts = SplitLinks(input);
  // Not const: the second merge takes these trees apart.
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
  for (const def::ReadResult& read : reads)
    chain.push_back({&read.root, read.root.name, read.root.className});
  const def::MergeResult merged = def::MergeChain(chain);
  // A merge either gives a tree or says why not; an error without a place would be no help.
  for (const def::Diagnostic& error : merged.errors)
    if (error.message.empty()) __builtin_trap();
  // The loader merges taking the trees apart; that mode must give what the copying one gives,
  // tree, positions and errors alike. It empties the trees, so it comes last.
  const def::MergeResult takenApart = def::MergeChain(chain, def::Trees::TakenApart);
  if (!SameMerge(merged, takenApart)) __builtin_trap();
  return 0;
}
