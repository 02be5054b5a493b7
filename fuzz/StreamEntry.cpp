// Fuzz entry for the reader of compiled definitions: the input is a stream. It is either refused
// with one error that names the class, or read into a tree that the reader of text could have
// given (printed, it reads back as the same tree), that writes back to a stream reading as the
// same tree with the same positions, and that the merge takes as the first link of a chain.
// Uses the standard library only.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/definitions/Merge.h"
#include "platform/definitions/Reader.h"
#include "platform/definitions/Stream.h"
#include "platform/definitions/TreePrinter.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) { return 0; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const def::ReadResult read = def::ReadStream(input, "F.form", "TFFuzz");
  if (!read.ok()) {
    if (read.errors.size() != 1 || read.errors[0].message.find("TFFuzz") == std::string::npos)
      __builtin_trap();
    return 0;
  }
  const std::string again = def::WriteStream(read.root);
  const def::ReadResult back = def::ReadStream(again, "F.form", "TFFuzz");
  if (!back.ok() || !def::SameContent(read.root, back.root) ||
      !def::SamePositions(read.root, back.root) || def::WriteStream(back.root) != again)
    __builtin_trap();
  const def::ReadResult text = def::ReadDefinition(def::PrintTree(read.root), "F.form");
  if (!text.ok() || !def::SameContent(read.root, text.root)) __builtin_trap();
  std::vector<def::ChainLink> chain;
  chain.push_back({read.root, read.root.name, read.root.className});
  const def::MergeResult merged = def::MergeChain(std::move(chain));
  for (const def::Diagnostic& error : merged.errors)
    if (error.message.empty()) __builtin_trap();
  return 0;
}
