#include "printer/line_width.h"

#include <cmath>

#include "platform/printer.h"
#include "printer/emit_columns.h"
#include "setting_table/table.h"
#include "settings/print_settings.h"

namespace {

constexpr std::size_t kPendingLineChars = 255;
constexpr int kDotsPerInch = 240;
// The printer's own pitch, in which the mode without printer control prints.
constexpr int kPicaCellDots = 24;
constexpr char kFormFeed = '\f';
constexpr unsigned char kTab = 9;
// An FX printer's tab stops after reset: every eight characters.
constexpr int kPrinterTabColumns = 8;

}  // namespace

PrintedWidths::PrintedWidths() : running_(FontBytes.RunningFontByte) {}

int PrintedWidths::Measure(const std::string& margin, const std::string& line) {
  std::string pending = (margin + line).substr(0, kPendingLineChars);
  if (PrintSettings.Font == setting::kNoFont) {
    // Sent one to one in the printer's own pitch: a tab goes on to its next
    // tab stop, other control codes print nothing.
    int column = 0;
    int printed_to = 0;
    for (const char ch : pending) {
      const auto code = static_cast<unsigned char>(ch);
      if (code == kTab) {
        column = (column / kPrinterTabColumns + 1) * kPrinterTabColumns;
      } else if (code >= 32) {
        printed_to = ++column;
      }
    }
    return printed_to * kPicaCellDots;
  }
  // The commands are taken from the line exactly as printing takes them,
  // on a copy of the printer output's font state.
  const FontBytesState saved = FontBytes;
  FontBytes.RunningFontByte = running_;
  ParseCommands(pending);
  int width = 0;
  for (std::size_t i = 1; i <= pending.size(); ++i) {
    if (i == 1 && pending[0] == kFormFeed) continue;  // sent ahead of the line
    width += CellWidth(FontBytes.CharAttributes[i] & kSizeBits);
  }
  running_ = FontBytes.RunningFontByte;
  FontBytes = saved;
  return width;
}

int PrintLineDots() {
  return static_cast<int>(
      std::lround(platform::PrinterCarriageInches(PrintSettings.PrinterPort) * kDotsPerInch));
}
