// The canvas fill and the header gradient against the memory floor (a plain fill of the same
// number of pixels) and against QPainter, measured side by side in one run. Prints the ratios
// after the usual table.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "forms/Gradiente.h"
#include "platform/graphics/Canvas.h"

namespace {

// The menu window's header.
constexpr int kLargura = 442;
constexpr int kAltura = 39;
constexpr TColor kBranco = 0x00FFFFFF;
constexpr TColor kLaranja = 0x00479AED;

// The memory floor: the C library's fill of the same number of bytes, which picks the widest
// stores the processor has. White, so that a byte fill writes the same pixels.
void BM_Floor(benchmark::State& state) {
  std::vector<std::uint32_t> pixels(std::size_t(kLargura) * kAltura);
  for (auto _ : state) {
    std::memset(pixels.data(), 0xFF, pixels.size() * sizeof(std::uint32_t));
    benchmark::DoNotOptimize(pixels.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * std::int64_t(pixels.size()));
}
BENCHMARK(BM_Floor);

void BM_FillRect(benchmark::State& state) {
  TBitmap bitmap(kLargura, kAltura);
  TCanvas canvas(bitmap);
  canvas.Brush().SetColor(kLaranja);
  for (auto _ : state) {
    canvas.FillRect(Rect(0, 0, kLargura, kAltura));
    benchmark::DoNotOptimize(bitmap.Bits());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kLargura * kAltura);
}
BENCHMARK(BM_FillRect);

// The painter stays open across iterations: Qt's best case, its set-up not counted.
void BM_QPainterFillRect(benchmark::State& state) {
  QImage image(kLargura, kAltura, QImage::Format_RGB32);
  QPainter painter(&image);
  const QColor color(237, 154, 71);
  for (auto _ : state) {
    painter.fillRect(QRect(0, 0, kLargura, kAltura), color);
    benchmark::DoNotOptimize(image.constBits());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kLargura * kAltura);
}
BENCHMARK(BM_QPainterFillRect);

void BM_DesenharGradiente(benchmark::State& state) {
  TBitmap bitmap(kLargura, kAltura);
  TCanvas canvas(bitmap);
  for (auto _ : state) {
    DesenharGradiente(canvas, kLargura, kAltura, kBranco, kLaranja, dgCimaParaBaixo);
    benchmark::DoNotOptimize(bitmap.Bits());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kLargura * kAltura);
}
BENCHMARK(BM_DesenharGradiente);

// The band geometry and colours alone, without a canvas.
void BM_CalcularBandas(benchmark::State& state) {
  for (auto _ : state) {
    auto bandas = CalcularBandas(kLargura, kAltura, kBranco, kLaranja, dgCimaParaBaixo);
    benchmark::DoNotOptimize(bandas);
  }
}
BENCHMARK(BM_CalcularBandas);

// Keeps the console table and remembers each benchmark's times, to print the ratios at the end.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      Times& times = times_[run.run_name.function_name];
      if (run.run_type == Run::RT_Iteration)
        times.runs.push_back(run.GetAdjustedCPUTime());
      else if (run.aggregate_name == "median")
        times.median = run.GetAdjustedCPUTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }

  // The median CPU time over repetitions, in nanoseconds; 0 when the benchmark did not run.
  // CPU rather than wall time: on a shared machine it leaves out the time spent descheduled.
  double Median(const std::string& name) const {
    auto it = times_.find(name);
    if (it == times_.end()) return 0;
    if (it->second.median > 0) return it->second.median;
    std::vector<double> runs = it->second.runs;
    if (runs.empty()) return 0;
    std::sort(runs.begin(), runs.end());
    return runs[runs.size() / 2];
  }

 private:
  struct Times {
    std::vector<double> runs;
    double median = 0;
  };
  std::map<std::string, Times> times_;
};

void PrintRatio(const RatioReporter& reporter, const char* label, const char* name, bool last) {
  const double floor = reporter.Median("BM_Floor");
  const double time = reporter.Median(name);
  if (floor > 0 && time > 0)
    std::printf("%s/floor = %.2fx%s", label, time / floor, last ? "" : ", ");
}

}  // namespace

// No application object: QPainter on a QImage needs no window system, and plain colours, the
// only ones measured, resolve without a palette.
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  std::printf("\nfloor = %.2f us; ", reporter.Median("BM_Floor") / 1e3);
  PrintRatio(reporter, "FillRect", "BM_FillRect", false);
  PrintRatio(reporter, "QPainter", "BM_QPainterFillRect", false);
  PrintRatio(reporter, "DesenharGradiente", "BM_DesenharGradiente", false);
  PrintRatio(reporter, "CalcularBandas", "BM_CalcularBandas", true);
  std::printf("\n");
  return 0;
}
