/*
 * Replaces the C allocation functions with wrappers that forward to glibc and keep two shared
 * atomic totals, the bytes live and their peak. A successful allocation adds the block's usable
 * size and may raise the peak; a free subtracts it. Sizes are read from the blocks themselves, so
 * no table is kept.
 */
#include "bench/HeapCounter.h"

#include <malloc.h>

#include <atomic>
#include <cerrno>
#include <cstddef>

// glibc's own entry points, which the wrappers below forward to.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* block);
}

namespace {

std::atomic<std::int64_t> live{0};
std::atomic<std::int64_t> peak{0};

void Added(void* block) {
  if (!block) return;
  const std::int64_t now =
      live.fetch_add(std::int64_t(malloc_usable_size(block)), std::memory_order_relaxed) +
      std::int64_t(malloc_usable_size(block));
  std::int64_t seen = peak.load(std::memory_order_relaxed);
  // A failed exchange reloads seen, so the loop ends once this total is stored or another thread's
  // is at least as high.
  while (now > seen && !peak.compare_exchange_weak(seen, now, std::memory_order_relaxed)) {
  }
}

void Removed(void* block) {
  if (block) live.fetch_sub(std::int64_t(malloc_usable_size(block)), std::memory_order_relaxed);
}

}  // namespace

namespace heap {

std::int64_t LiveBytes() { return live.load(); }
std::int64_t PeakBytes() { return peak.load(); }
void ResetPeak() { peak.store(live.load()); }

}  // namespace heap

extern "C" {

void* malloc(std::size_t size) {
  void* block = __libc_malloc(size);
  Added(block);
  return block;
}

void* calloc(std::size_t count, std::size_t size) {
  void* block = __libc_calloc(count, size);
  Added(block);
  return block;
}

void* realloc(void* old, std::size_t size) {
  // Read before the call, as the old block may be gone after it.
  const std::int64_t before = old ? std::int64_t(malloc_usable_size(old)) : 0;
  void* block = __libc_realloc(old, size);
  if (block) {
    live.fetch_sub(before, std::memory_order_relaxed);
    Added(block);
  } else if (size == 0) {
    // Size 0 frees the old block; null for another size means failure, with the old block still
    // held and counted.
    live.fetch_sub(before, std::memory_order_relaxed);
  }
  return block;
}

void free(void* block) {
  // The size can only be read before the block is freed.
  Removed(block);
  __libc_free(block);
}

void* memalign(std::size_t alignment, std::size_t size) {
  void* block = __libc_memalign(alignment, size);
  Added(block);
  return block;
}

void* aligned_alloc(std::size_t alignment, std::size_t size) { return memalign(alignment, size); }

int posix_memalign(void** result, std::size_t alignment, std::size_t size) {
  // An alignment of 24 passes the first test but fails the second: 24 & 23 is 16.
  if (alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0) return EINVAL;
  void* block = memalign(alignment, size);
  if (!block) return ENOMEM;
  *result = block;
  return 0;
}

}  // extern "C"
