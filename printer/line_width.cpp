#include "printer/line_width.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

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
// A composed line's tabs stop every eight columns from its start.
constexpr std::size_t kComposedTabColumns = 8;

// The text with its tabs expanded as a composed line's are, and for each
// character of it the index in `text` it comes from.
std::string ExpandTabs(std::string_view text, std::vector<std::size_t>& sources) {
  std::string expanded;
  sources.clear();
  for (std::size_t i = 0; i < text.size(); ++i) {
    const std::size_t count = static_cast<unsigned char>(text[i]) == kTab
                                  ? kComposedTabColumns - expanded.size() % kComposedTabColumns
                                  : 1;
    expanded.append(count, static_cast<unsigned char>(text[i]) == kTab ? ' ' : text[i]);
    sources.insert(sources.end(), count, i);
  }
  return expanded;
}

// Where a line that runs over at text[over] is broken: after the last blank or
// tab up to there, else before text[over]; at least one byte.
std::size_t BreakBefore(std::string_view text, std::size_t over) {
  if (over >= text.size()) return text.size();
  const std::size_t blank = text.substr(0, over + 1).find_last_of(" \t");
  if (blank != std::string_view::npos && blank > 0) return blank + 1;
  return std::max<std::size_t>(over, 1);
}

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

std::size_t PrintedWidths::Fit(const std::string& margin, std::string_view text, int line_dots) {
  if (text.empty()) return 0;
  const bool raw = PrintSettings.Font == setting::kNoFont;
  std::size_t taken = raw ? FitRaw(margin, text, line_dots) : FitComposed(margin, text, line_dots);
  // A form feed that began a printed line would be sent as one: it stays
  // inside the line, where it prints as its glyph.
  if (taken > 1 && taken < text.size() && text[taken] == kFormFeed) --taken;
  std::vector<std::size_t> unused;
  Measure(margin,
          raw ? std::string(text.substr(0, taken)) : ExpandTabs(text.substr(0, taken), unused));
  return taken;
}

std::size_t PrintedWidths::FitRaw(const std::string& margin, std::string_view text,
                                  int line_dots) const {
  const std::string pending = margin + std::string(text);
  int column = 0;
  for (std::size_t i = 0; i < pending.size() && i < kPendingLineChars; ++i) {
    const auto code = static_cast<unsigned char>(pending[i]);
    if (code == kTab) {
      column = (column / kPrinterTabColumns + 1) * kPrinterTabColumns;
    } else if (code >= 32) {
      if ((column + 1) * CellWidth(kPicaPitchSize) > line_dots)
        return BreakBefore(text, i < margin.size() ? 0 : i - margin.size());
      ++column;
    }
  }
  return std::min(text.size(), kPendingLineChars - std::min(kPendingLineChars, margin.size()));
}

std::size_t PrintedWidths::FitComposed(const std::string& margin, std::string_view text,
                                       int line_dots) {
  std::vector<std::size_t> from_text;
  const std::string expanded = ExpandTabs(text, from_text);
  std::string pending = (margin + expanded).substr(0, kPendingLineChars);
  const std::size_t kept_expanded = pending.size() - std::min(pending.size(), margin.size());
  // Every printed character with the place it came from, on a copy of the
  // printer output's font state.
  const FontBytesState saved = FontBytes;
  FontBytes.RunningFontByte = running_;
  std::vector<std::size_t> from_pending;
  ParseCommands(pending, from_pending);
  int width = CellWidth(pitch_size_);  // the opening blank
  std::size_t over = pending.size();
  for (std::size_t j = 0; j < pending.size(); ++j) {
    width += CellWidth(FontBytes.CharAttributes[j + 1] & kSizeBits);
    if (width > line_dots) {
      over = j;
      break;
    }
  }
  FontBytes = saved;
  if (over == pending.size()) {
    // All of it fits: the whole rest, or what the pending line's length held.
    return kept_expanded < expanded.size() ? std::max<std::size_t>(from_text[kept_expanded], 1)
                                           : text.size();
  }
  const std::size_t at = from_pending[over];
  return BreakBefore(text, at < margin.size() ? 0 : from_text[at - margin.size()]);
}

std::uint64_t PrintedWidths::State() const {
  return static_cast<std::uint64_t>(running_) | static_cast<std::uint64_t>(pitch_size_) << 8;
}

void PrintedWidths::SetState(std::uint64_t state) {
  running_ = static_cast<FontByte>(state & 0xFF);
  pitch_size_ = static_cast<std::uint8_t>(state >> 8 & 0xFF);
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
