// The header gradient through the real canvas at three sizes against the memory floor (a plain
// fill of the same pixels), and the canvas fill against QPainter, side by side in one run. Prints
// the ratios after the usual table, one "name: value" line per figure.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cwchar>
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

// The bitmap sizes the gradient is drawn at: the header, a full-HD and an 8K window.
#define PADRAO_SIZES ->Args({442, 39})->Args({1920, 1080})->Args({7680, 4320})

// The memory floor: one fill of a buffer of 32-bit pixels with one colour by the C library's
// wmemset, which is vectorised by hand for the processor, so the floor stays the memory's own
// speed whatever flags this file is built with (at -O2 a plain std::fill_n is left scalar and
// would flatter anything measured against it). The ratio shows what the canvas adds to the
// stores themselves.
static_assert(sizeof(wchar_t) == sizeof(std::uint32_t), "wmemset fills 32-bit pixels");
void BM_Fill(benchmark::State& state) {
  std::vector<std::uint32_t> pixels(std::size_t(state.range(0)) * std::size_t(state.range(1)));
  for (auto _ : state) {
    std::wmemset(reinterpret_cast<wchar_t*>(pixels.data()), wchar_t(0xFFED9A47u), pixels.size());
    benchmark::DoNotOptimize(pixels.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * std::int64_t(pixels.size()));
}
BENCHMARK(BM_Fill) PADRAO_SIZES;

// The whole gradient through the real canvas: 256 bands, 256 FillRect calls.
void BM_DesenharGradiente(benchmark::State& state) {
  const int largura = int(state.range(0));
  const int altura = int(state.range(1));
  TBitmap bitmap(largura, altura);
  TCanvas canvas(bitmap);
  for (auto _ : state) {
    DesenharGradiente(canvas, largura, altura, kBranco, kLaranja, dgCimaParaBaixo);
    benchmark::DoNotOptimize(bitmap.Bits());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * std::int64_t(largura) * altura);
}
BENCHMARK(BM_DesenharGradiente) PADRAO_SIZES;

// One FillRect of the whole header bitmap.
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

// The same through QPainter; the painter stays open across iterations: Qt's best case.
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
  using ConsoleReporter::ConsoleReporter;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      // Keyed by the whole name with its arguments ("BM_Fill/442/39").
      std::string name = run.run_name.function_name;
      if (!run.run_name.args.empty()) name += "/" + run.run_name.args;
      Times& times = times_[name];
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

double Ratio(const RatioReporter& reporter, const std::string& name, const std::string& floor) {
  const double f = reporter.Median(floor);
  const double t = reporter.Median(name);
  return f > 0 && t > 0 ? t / f : 0;
}

}  // namespace

// No application object: QPainter on a QImage needs no window system, and plain colours, the
// only ones measured, resolve without a palette.
int main(int argc, char** argv) {
  // Nine repetitions of every case, run in a shuffled order across cases rather than nine in a
  // row: a stretch of the machine running slower then falls on both sides of each ratio. Flags
  // given on the command line come later and win.
  static char repetitions[] = "--benchmark_repetitions=9";
  static char interleaved[] = "--benchmark_enable_random_interleaving=true";
  static char aggregates[] = "--benchmark_report_aggregates_only=true";
  std::vector<char*> args{argv[0], repetitions, interleaved, aggregates};
  args.insert(args.end(), argv + 1, argv + argc);
  int count = int(args.size());
  args.push_back(nullptr);
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
  // Colours only on a terminal: scripts/bench keeps the output in a log.
  RatioReporter reporter(isatty(STDOUT_FILENO) ? RatioReporter::OO_ColorTabular
                                               : RatioReporter::OO_Tabular);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  const std::string header = "/442/39";
  std::printf(
      "\nfill of 442 x 39 = %.2f us; FillRect %.2fx, QPainter %.2fx, CalcularBandas %.2fx\n",
      reporter.Median("BM_Fill" + header) / 1e3, Ratio(reporter, "BM_FillRect", "BM_Fill" + header),
      Ratio(reporter, "BM_QPainterFillRect", "BM_Fill" + header),
      Ratio(reporter, "BM_CalcularBandas", "BM_Fill" + header));
  for (const char* size : {"442x39", "1920x1080", "7680x4320"}) {
    std::string args = std::string("/") + size;
    args[args.find('x')] = '/';
    std::printf("gradient_%s_vs_fill: %.2f\n", size,
                Ratio(reporter, "BM_DesenharGradiente" + args, "BM_Fill" + args));
  }
  return 0;
}
