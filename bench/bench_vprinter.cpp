// Printing and writing one sheet of 63 graphic lines, each of four passes
// across the whole 8-inch line at 240 dots per inch (the program's tallest
// line style), as the virtual printer does it at a port.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "vprinter/fx_interpreter.h"
#include "vprinter/sheet_pdf.h"
#include "vprinter/sheet_png.h"

namespace {

std::vector<std::uint8_t> GraphicSheet() {
  std::vector<std::uint8_t> s = {27, '@'};
  auto add = [&](std::initializer_list<int> bytes) {
    for (int b : bytes) s.push_back(static_cast<std::uint8_t>(b));
  };
  const int columns = 1920;
  const int advances[4] = {1, 11, 1, 23};  // 36/216 inch a line
  for (int line = 0; line < 63; ++line) {
    for (int pass = 0; pass < 4; ++pass) {
      add({27, '3', 0, 32, 27, 'Z', columns % 256, columns / 256});
      for (int c = 0; c < columns; ++c) {
        // Glyph-like columns: dots in every other column, no neighbours.
        s.push_back(c % 2 == 0 ? static_cast<std::uint8_t>(0x5A ^ (c * 7 + line + pass))
                               : std::uint8_t{0});
      }
      add({27, '3', advances[pass], 13, 10});
    }
  }
  add({12});
  return s;
}

void BM_PrintAndWriteSheet(benchmark::State& state) {
  const std::vector<std::uint8_t> stream = GraphicSheet();
  const std::string path =
      (std::filesystem::temp_directory_path() / "bench_vprinter_sheet.png").string();
  std::string error;
  for (auto _ : state) {
    vprinter::FxInterpreter printer({}, [&](const vprinter::Sheet& sheet, int) {
      if (!vprinter::WriteSheetPng(sheet, path, 1.0, error)) state.SkipWithError(error.c_str());
    });
    printer.Feed(stream.data(), stream.size());
  }
  std::filesystem::remove(path);
  state.SetLabel("one sheet a run");
}
BENCHMARK(BM_PrintAndWriteSheet)->Unit(benchmark::kMillisecond);

// The same sheet as a page of a PDF: a job of one sheet a run.
void BM_PrintAndWritePdfPage(benchmark::State& state) {
  const std::vector<std::uint8_t> stream = GraphicSheet();
  const std::string path =
      (std::filesystem::temp_directory_path() / "bench_vprinter_sheet.pdf").string();
  std::string error;
  for (auto _ : state) {
    auto pdf = vprinter::JobPdf::Create(path, error);
    if (!pdf) {
      state.SkipWithError(error.c_str());
      break;
    }
    vprinter::FxInterpreter printer({}, [&](const vprinter::Sheet& sheet, int) {
      if (!pdf->AddSheet(sheet, error)) state.SkipWithError(error.c_str());
    });
    printer.Feed(stream.data(), stream.size());
    if (!pdf->Finish(error)) state.SkipWithError(error.c_str());
  }
  std::filesystem::remove(path);
  state.SetLabel("one sheet a run");
}
BENCHMARK(BM_PrintAndWritePdfPage)->Unit(benchmark::kMillisecond);

void BM_PrintSheetOnly(benchmark::State& state) {
  const std::vector<std::uint8_t> stream = GraphicSheet();
  for (auto _ : state) {
    vprinter::FxInterpreter printer;
    printer.Feed(stream.data(), stream.size());
    benchmark::DoNotOptimize(printer.stats().passes);
  }
}
BENCHMARK(BM_PrintSheetOnly)->Unit(benchmark::kMillisecond);

}  // namespace
