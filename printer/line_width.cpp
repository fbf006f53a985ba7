#include "printer/line_width.h"

#include <cmath>
#include <cstdio>

#include "platform/printer.h"
#include "printer/composer.h"
#include "printer/emit_columns.h"
#include "setting_table/table.h"
#include "settings/print_settings.h"

namespace {

constexpr std::size_t kPendingLineChars = 255;
constexpr int kDotsPerInch = 240;
constexpr char kFormFeed = '\f';
constexpr unsigned char kTab = 9;
// An FX printer's tab stops after reset: every eight characters.
constexpr int kPrinterTabColumns = 8;

}  // namespace

int ComposedLineDots(const std::string& line, std::uint8_t& pitch_size) {
  if (!line.empty() && line[0] == kFormFeed) {
    // Sent ahead of the line, which is composed without it.
    const FontBytesState saved = FontBytes;
    for (std::size_t i = 1; i < line.size(); ++i)
      FontBytes.CharAttributes[i] = FontBytes.CharAttributes[i + 1];
    const int width = ComposedLineDots(line.substr(1), pitch_size);
    FontBytes = saved;
    return width;
  }
  int width = CellWidth(pitch_size);  // the opening blank
  for (std::size_t i = 1; i <= line.size(); ++i)
    width += CellWidth(FontBytes.CharAttributes[i] & kSizeBits);
  if (!line.empty() && TakesTextPath(line)) pitch_size = FontBytes.CharAttributes[1] & 3;
  return width;
}

int RawLineDots(const std::string& line) {
  int column = 0;
  int printed_to = 0;
  for (const char ch : line) {
    const auto code = static_cast<unsigned char>(ch);
    if (code == kTab) {
      column = (column / kPrinterTabColumns + 1) * kPrinterTabColumns;
    } else if (code >= 32) {
      printed_to = ++column;
    }
  }
  return printed_to * CellWidth(kPicaPitchSize);
}

PrintedWidths::PrintedWidths()
    : running_(FontBytes.RunningFontByte), pitch_size_(PrinterPitchSize) {}

int PrintedWidths::Measure(const std::string& margin, const std::string& line) {
  std::string pending = (margin + line).substr(0, kPendingLineChars);
  if (PrintSettings.Font == setting::kNoFont) return RawLineDots(pending);
  // The commands are taken from the line exactly as printing takes them,
  // on a copy of the printer output's font state.
  const FontBytesState saved = FontBytes;
  FontBytes.RunningFontByte = running_;
  ParseCommands(pending);
  const int width = ComposedLineDots(pending, pitch_size_);
  running_ = FontBytes.RunningFontByte;
  FontBytes = saved;
  return width;
}

int PrintLineDots() {
  return static_cast<int>(
      std::lround(platform::PrinterCarriageInches(PrintSettings.PrinterPort) * kDotsPerInch));
}

std::string PrintLineInches() {
  char text[32];
  std::snprintf(text, sizeof text, "%g",
                std::round(platform::PrinterCarriageInches(PrintSettings.PrinterPort) * 10) / 10);
  return text;
}
