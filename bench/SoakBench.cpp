// Resident memory over many create, show, close and destroy cycles of every form class, on Qt's
// offscreen platform. A warm-up round first fills what is allocated once and kept (Qt's font
// and glyph caches, the registered classes); the growth of VmRSS over the measured rounds after
// it is what repeated use of the forms costs. Resident memory moves in pages and with the
// allocator's own bookkeeping, so beside it the heap this process holds is counted exactly
// (HeapCounter.cpp wraps the allocator): a cycle that keeps even a few bytes shows there.
//
//   padrao_soak_bench [cycles per class, default 1000]
//
// Prints per-class growth and, last, `soak_rss_growth_kib: N` and
// `soak_heap_bytes_per_cycle: N` over all classes.
#include <QApplication>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/UMenu.h"
#include "bench/HeapCounter.h"
#include "forms/StandardForms.h"
#include "platform/widgets/Application.h"

namespace {

// The process's resident set in KiB, from /proc/self/status; -1 when it cannot be read.
long ResidentKiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  return -1;
}

void Cycle(const FormClass& cls) {
  std::unique_ptr<TForm> form(cls.create(nullptr));
  form->Load(cls);
  form->DoCreate();
  form->Show();
  QApplication::processEvents();  // exposed and painted, as a shown window is
  form->Close();
  form.reset();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace

int main(int argc, char** argv) {
  const int cycles = argc > 1 ? std::atoi(argv[1]) : 1000;
  if (cycles < 2) {
    std::fprintf(stderr, "usage: %s [cycles per class, at least 2]\n", argv[0]);
    return 2;
  }
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  if (!getenv("XDG_RUNTIME_DIR")) {
    char dir[] = "/tmp/padrao-soak-XXXXXX";
    if (mkdtemp(dir)) setenv("XDG_RUNTIME_DIR", dir, 1);
  }
  int qtArgc = 1;
  QApplication app(qtArgc, argv);
  Application.Initialize();

  std::vector<const FormClass*> classes = StandardFormClasses();
  for (const FormClass* cls : ProgramFormClasses()) classes.push_back(cls);

  const int warmUp = std::min(cycles, 100);
  for (const FormClass* cls : classes)
    for (int i = 0; i < warmUp; ++i) Cycle(*cls);

  // Heap is read again halfway through each class's cycles: the figure per cycle is the growth
  // over the second half, so a cache that fills once when a class's cycles begin does not count,
  // while anything kept by every cycle still shows.
  const long start = ResidentKiB();
  const std::int64_t heapStart = heap::LiveBytes();
  const int firstHalf = cycles / 2, secondHalf = cycles - firstHalf;
  long before = start;
  std::int64_t heapBefore = heapStart, secondHalvesGrowth = 0;
  for (const FormClass* cls : classes) {
    for (int i = 0; i < firstHalf; ++i) Cycle(*cls);
    const std::int64_t heapHalfway = heap::LiveBytes();
    for (int i = 0; i < secondHalf; ++i) Cycle(*cls);
    const long after = ResidentKiB();
    const std::int64_t heapAfter = heap::LiveBytes();
    secondHalvesGrowth += heapAfter - heapHalfway;
    std::printf("%s: %d cycles, rss %+ld KiB, heap %+lld bytes (second half %+.1f per cycle)\n",
                cls->className.c_str(), cycles, after - before,
                static_cast<long long>(heapAfter - heapBefore),
                double(heapAfter - heapHalfway) / secondHalf);
    before = after;
    heapBefore = heapAfter;
  }
  std::printf("resident after the warm-up: %ld KiB, heap %lld bytes\n", start,
              static_cast<long long>(heapStart));
  std::printf("soak_rss_growth_kib: %ld\n", before - start);
  std::printf("soak_heap_bytes_per_cycle: %.1f\n",
              double(secondHalvesGrowth) / (double(secondHalf) * double(classes.size())));
  Application.Shutdown();
  return start < 0 ? 1 : 0;
}
