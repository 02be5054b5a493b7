// Heap bytes this process holds and the most it held since the last reset, counted by wrapping
// the C library's allocator, which Qt and the standard library both use. Only the benchmark
// that links HeapCounter.cpp counts; the count is what was asked for, as the allocator reports
// the usable size of each block.
#pragma once

#include <cstdint>

namespace heap {

std::int64_t LiveBytes();
std::int64_t PeakBytes();
// Starts a new peak from the bytes held now.
void ResetPeak();

}  // namespace heap
