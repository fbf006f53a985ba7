// Estimated printing time a sheet on a 9-pin Epson FX, by the virtual
// printer's time model: the program's own stream for the fast font's text
// path (every size) and every graphic font at 10 cpi, composed as the page
// view prints the benchmark text; or, with --stream, any captured printer
// stream (the reference: enscript | gs -sDEVICE=eps9high).
//
//   bench_print_time [SHEETS]             one JSON object a line, per font
//   bench_print_time --stream FILE PAGES  {"seconds_per_sheet": ...}
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_text.h"
#include "platform/machine.h"
#include "platform/program_state.h"
#include "printer/composer.h"
#include "printer/composer_state.h"
#include "printer/font_byte.h"
#include "printer/print_line.h"
#include "printer/printer_output.h"
#include "settings/print_settings.h"
#include "settings/run_flags.h"
#include "vprinter/fx_interpreter.h"

namespace {

constexpr int kSheetStartAdvance_n216 = 2;

// The port's sink: the virtual printer itself, which takes every byte at once.
class PrinterSink : public platform::PrinterSink {
 public:
  explicit PrinterSink(vprinter::FxInterpreter& printer) : printer_(printer) {}
  std::size_t Accept(const std::uint8_t* bytes, std::size_t count) override {
    printer_.Feed(bytes, count);
    return count;
  }

 private:
  vprinter::FxInterpreter& printer_;
};

// Font 2 fast .. 5 handwritten; variant 1..4 = the menu's standard, dense,
// small and large sizes (10, 12, 17, 5 characters per inch), single strike,
// on an Epson FX. The fast font's download before the first sheet is left
// out: it happens once a job.
double SecondsPerSheet(int font, int variant, int sheets) {
  vprinter::FxInterpreter printer;
  platform::ResetProgramState();
  platform::ResetMachine();
  platform::BindPrinterPort(0, std::make_unique<PrinterSink>(printer));
  PrintSettings.PrinterPort = 0;
  PrintSettings.PrinterType = 0;
  PrintSettings.Font = static_cast<std::int16_t>(font);
  PrintSettings.FontVariant = static_cast<std::int16_t>(variant);
  DerivePrintParameters();
  LastTextMode = 255;
  long line = 0;
  for (int sheet = 0; sheet < sheets; ++sheet) {
    AdvancePaper(kSheetStartAdvance_n216);
    for (int i = 0; i < bench::kSheetLines; ++i) {
      PrintString(PrintSettings.MarginText);
      PrintLine(bench::TextLine(line++));
    }
    PrintString(std::string(1, '\f'));
  }
  const double seconds = printer.stats().time.Total();
  if (std::getenv("BENCH_PRINT_TIME_DETAIL")) {
    const auto& t = printer.stats().time;
    std::fprintf(stderr, "text %.1f image %.1f return %.1f feed %.1f passes %llu lf %llu\n",
                 t.text_seconds, t.image_seconds, t.return_seconds, t.feed_seconds,
                 static_cast<unsigned long long>(printer.stats().passes),
                 static_cast<unsigned long long>(printer.stats().line_feeds));
  }
  platform::ResetMachine();
  if (RunFlags.AbortFlag != 0) {
    std::fputs("bench_print_time: the printer output gave up\n", stderr);
    std::exit(1);
  }
  return seconds / sheets;
}

int TimeStream(const char* path, int pages) {
  std::FILE* in = std::fopen(path, "rb");
  if (!in || pages <= 0) {
    std::fprintf(stderr, "bench_print_time: cannot read %s\n", path);
    return 1;
  }
  vprinter::FxInterpreter printer;
  std::vector<std::uint8_t> buffer(1 << 16);
  for (std::size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), in)) > 0;) {
    printer.Feed(buffer.data(), n);
  }
  std::fclose(in);
  const vprinter::PrintTime& t = printer.stats().time;
  std::printf(
      "{\"seconds_per_sheet\": %.3f, \"text\": %.3f, \"image\": %.3f, \"return\": %.3f, "
      "\"feed\": %.3f}\n",
      t.Total() / pages, t.text_seconds / pages, t.image_seconds / pages, t.return_seconds / pages,
      t.feed_seconds / pages);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "--stream")
    return TimeStream(argv[2], std::atoi(argv[3]));
  const int sheets = argc > 1 ? std::atoi(argv[1]) : 3;
  if (sheets <= 0) {
    std::fputs("usage: bench_print_time [SHEETS] | --stream FILE PAGES\n", stderr);
    return 2;
  }
  constexpr const char* kFontNames[] = {"", "", "fast", "beautiful", "typewriter", "handwritten"};
  constexpr const char* kSizeNames[] = {"", "10cpi", "12cpi", "17cpi", "5cpi"};
  struct Run {
    int font, variant;
  } runs[] = {{2, 1}, {2, 2}, {2, 3}, {2, 4}, {3, 1}, {4, 1}, {5, 1}};
  for (const Run& r : runs) {
    std::printf("{\"name\": \"%s/%s\", \"seconds_per_sheet\": %.3f}\n", kFontNames[r.font],
                kSizeNames[r.variant], SecondsPerSheet(r.font, r.variant, sheets));
  }
  return 0;
}
