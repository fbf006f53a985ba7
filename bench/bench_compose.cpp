// Composing whole sheets for the printer: every font and size, from the page
// lines through the embedded commands and the line composer to the port, as
// the page view prints a sheet, with a port that takes every byte at once.
// Reports the time per sheet and the printer bytes per sheet.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_text.h"
#include "bench/null_port.h"
#include "platform/machine.h"
#include "platform/program_state.h"
#include "printer/composer.h"
#include "printer/composer_state.h"
#include "printer/font_byte.h"
#include "printer/print_line.h"
#include "printer/printer_output.h"
#include "settings/print_settings.h"
#include "settings/run_flags.h"

namespace {

// Sheets of different text that the runs cycle through.
constexpr int kTextSheets = 1000;
constexpr int kSheetStartAdvance_n216 = 2;

const std::vector<std::string>& Lines() {
  static const std::vector<std::string> lines = [] {
    std::vector<std::string> all;
    all.reserve(kTextSheets * bench::kSheetLines);
    for (long i = 0; i < kTextSheets * bench::kSheetLines; ++i) all.push_back(bench::TextLine(i));
    return all;
  }();
  return lines;
}

// The machine and the print parameters as the main menu leaves them for
// printing, after the printer has been prepared.
void SetUpPrinting(std::uint64_t& count, int printer_type, int font, int variant) {
  platform::ResetProgramState();
  platform::ResetMachine();
  platform::BindPrinterPort(0, std::make_unique<bench::CountingSink>(count));
  PrintSettings.PrinterPort = 0;
  PrintSettings.PrinterType = static_cast<std::uint8_t>(printer_type);
  PrintSettings.Font = static_cast<std::int16_t>(font);
  PrintSettings.FontVariant = static_cast<std::int16_t>(variant);
  DerivePrintParameters();
  LastTextMode = 255;  // as after the reset of printer preparation
}

// One sheet as the page view prints it, with the form feed that follows
// every sheet but the last.
void PrintSheet(int sheet) {
  AdvancePaper(kSheetStartAdvance_n216);
  const auto& lines = Lines();
  const std::size_t first = static_cast<std::size_t>(sheet % kTextSheets) * bench::kSheetLines;
  for (std::size_t i = first; i < first + bench::kSheetLines; ++i) {
    PrintString(PrintSettings.MarginText);
    PrintLine(lines[i]);
  }
  PrintString(std::string(1, '\f'));
}

// Font 2 fast .. 5 handwritten; FontVariant 1..4 = the menu's standard,
// dense, small and large sizes: 10, 12, 17 and 5 characters per inch, single
// strike.
void ComposeSheets(benchmark::State& state, int printer_type, int font, int variant) {
  Lines();
  std::uint64_t count = 0;
  SetUpPrinting(count, printer_type, font, variant);
  int sheet = 0;
  for (auto _ : state) PrintSheet(sheet++);
  platform::ResetMachine();
  const double sheets = static_cast<double>(state.iterations());
  state.counters["bytes_per_sheet"] = static_cast<double>(count) / sheets;
  state.counters["sheets"] = sheets;
  if (RunFlags.AbortFlag != 0) state.SkipWithError("the printer output gave up");
}

constexpr const char* kFontNames[] = {"", "", "fast", "beautiful", "typewriter", "handwritten"};
constexpr const char* kSizeNames[] = {"", "10cpi", "12cpi", "17cpi", "5cpi"};

// The graphic fonts take far longer per sheet than the fast font's text
// path; fewer sheets keep the whole run short, and the figures are per sheet.
int SheetsFor(int printer_type, int font) {
  if (font == 2 && printer_type == 0) return 1000;
  return font == 2 ? 300 : 200;
}

void RegisterAll() {
  for (int printer_type : {0, 1}) {
    for (int font = 2; font <= 5; ++font) {
      if (printer_type == 1 && font != 2) continue;  // the graphic path is the same for both
      for (int variant = 1; variant <= 4; ++variant) {
        const std::string name = std::string("compose/") + kFontNames[font] + "/" +
                                 kSizeNames[variant] + (printer_type == 0 ? "/epson" : "/graphic");
        benchmark::RegisterBenchmark(
            name.c_str(),
            [=](benchmark::State& state) { ComposeSheets(state, printer_type, font, variant); })
            ->Iterations(SheetsFor(printer_type, font))
            ->Unit(benchmark::kMillisecond);
      }
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  RegisterAll();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
