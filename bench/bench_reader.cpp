// The "+" search of the page view from sheet 1 to the last sheet of a large
// text file: SkipToPage with a target beyond the end, then the last sheet
// loaded, as the view does. The file is named by VERSTAK_BENCH_TEXT.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string>

#include "bench/text_file_setup.h"
#include "platform/dos.h"
#include "platform/program_state.h"
#include "platform/scripted.h"
#include "reader/text_reader.h"

namespace {

void BM_SkipToLastSheet(benchmark::State& state) {
  const char* file = std::getenv("VERSTAK_BENCH_TEXT");
  if (file == nullptr) {
    state.SkipWithError("VERSTAK_BENCH_TEXT names no file");
    return;
  }
  platform::scripted::Start("");
  bool opened = false;
  platform::scripted::Run([&] {
    opened = bench::OpenForReading(file);
    if (!opened) return;
    for (auto _ : state) {
      state.PauseTiming();
      StartReading(TextReader.TextFile, TextReader.FileSize);
      LoadPage(1);
      state.ResumeTiming();
      // Beyond every sheet: the search stops at the end of the text.
      SkipToPage(std::numeric_limits<std::int64_t>::max() / 2);
      LoadPage(TextReader.CurrentPage + 1);
    }
  });
  if (!opened) {
    state.SkipWithError("the text file cannot be opened");
    return;
  }
  state.counters["sheets"] = static_cast<double>(TextReader.KnownPages);
  state.counters["bytes"] = static_cast<double>(TextReader.FileSize);
  platform::ResetProgramState();
}
BENCHMARK(BM_SkipToLastSheet)->Unit(benchmark::kMillisecond)->Iterations(3);

// A UTF-8 text opened as the program opens it (recognised and converted to
// code page 866), then the "+" search to its last sheet. The file is named
// by VERSTAK_BENCH_UTF8_TEXT.
void BM_OpenUtf8AndSkipToLastSheet(benchmark::State& state) {
  const char* file = std::getenv("VERSTAK_BENCH_UTF8_TEXT");
  if (file == nullptr) {
    state.SkipWithError("VERSTAK_BENCH_UTF8_TEXT names no file");
    return;
  }
  platform::scripted::Start("");
  bool opened = true;
  std::uint64_t source_bytes = 0;
  platform::scripted::Run([&] {
    for (auto _ : state) {
      opened = bench::OpenTextForReading(file);
      if (!opened) return;
      LoadPage(1);
      SkipToPage(std::numeric_limits<std::int64_t>::max() / 2);
      LoadPage(TextReader.CurrentPage + 1);
      state.PauseTiming();
      platform::dos::Close(TextReader.TextFile);
      TextReader.TextFile = platform::dos::kNoHandle;
      state.ResumeTiming();
    }
  });
  if (!opened) {
    state.SkipWithError("the text file cannot be opened");
    return;
  }
  source_bytes = std::filesystem::file_size(file);
  state.counters["sheets"] = static_cast<double>(TextReader.KnownPages);
  state.counters["bytes"] = static_cast<double>(source_bytes);
  state.counters["cp866_bytes"] = static_cast<double>(TextReader.FileSize);
  platform::ResetProgramState();
}
BENCHMARK(BM_OpenUtf8AndSkipToLastSheet)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
