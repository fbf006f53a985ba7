// Prints one composed sheet on LPT1 through a real sink of the machine layer
// and ends the way the program ends, so that the integration scripts can see
// what a file, a printer device or a print queue received.
//
//   print_sheet SPEC        SPEC as in the machine configuration:
//                           file:PATH, device:PATH, command:PROGRAM ARGS...
//
// The sheet is the same every time: text, Cyrillic, a box-drawing frame in the
// beautiful font on a graphic printer (every line sent as bit images, a few
// hundred kilobytes in all), the sheet advance and the closing form feed.
// The exit status is 0 when the sink took every byte, 1 when some were kept
// back, 2 when the sink could not be made. The port's summary lines go to
// standard error.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/cp866.h"
#include "platform/machine.h"
#include "platform/program_state.h"
#include "printer/composer.h"
#include "printer/font_byte.h"
#include "printer/print_line.h"
#include "settings/print_settings.h"

namespace {

constexpr int kLinesOnSheet = 60;

std::vector<std::string> SheetLines() {
  std::vector<std::string> lines;
  lines.push_back(platform::Utf8ToCp866("╔══════════════════════════════╗"));
  lines.push_back(platform::Utf8ToCp866("║ Ведомость    Statement  1996 ║"));
  lines.push_back(platform::Utf8ToCp866("╟──────────────┬───────────────╢"));
  for (int i = 1; lines.size() < kLinesOnSheet - 1; ++i) {
    const std::string number = std::to_string(i * 37 % 1000);
    lines.push_back(platform::Utf8ToCp866("║ строка ") + std::string(6 - number.size(), ' ') +
                    number + platform::Utf8ToCp866("│ \\джирно\\о, \\12мелко\\* ║"));
  }
  lines.push_back(platform::Utf8ToCp866("╚══════════════╧═══════════════╝"));
  return lines;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: print_sheet file:PATH | device:PATH | command:PROGRAM ARGS...\n", stderr);
    return 2;
  }
  platform::IgnoreWriteSignals();
  std::string error;
  std::unique_ptr<platform::PrinterSink> sink = platform::MakeSink(argv[1], 0, error);
  if (!sink) {
    std::fprintf(stderr, "print_sheet: %s\n", error.c_str());
    return 2;
  }
  platform::BindPrinterPort(0, std::move(sink));

  platform::ResetProgramState();
  PrintSettings.PrinterPort = 0;
  PrintSettings.PrinterType = 1;  // graphic printer: bit images only
  PrintSettings.Font = 3;         // beautiful, two passes a line
  PrintSettings.FontVariant = 1;
  PrintSettings.LineInterval = 1.4;
  PrintSettings.LeftMargin = 4;
  DerivePrintParameters();

  AdvancePaper(30);
  for (const std::string& line : SheetLines()) {
    PrintString(PrintSettings.MarginText);
    PrintLine(line);
  }
  PrintString("\f");

  platform::FinishPrinterPorts();
  bool all_taken = true;
  for (const std::string& summary : platform::PrinterPortSummaries()) {
    std::fprintf(stderr, "%s\n", summary.c_str());
    if (summary.find("did not take") != std::string::npos) all_taken = false;
  }
  return all_taken ? 0 : 1;
}
