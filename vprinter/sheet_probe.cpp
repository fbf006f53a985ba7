/*
 * Runs a byte stream through an FxInterpreter once, in the constructor, and keeps copies of the
 * sheets, the statistics and the final head position, since the interpreter itself ends with Run.
 * The queries then only read those copies, and each reaches its sheet through SheetAt. Ranges of
 * columns and rows include both ends.
 */
#include "vprinter/sheet_probe.h"

#include <algorithm>

namespace vprinter {

namespace {

// Static, because SheetAt hands out a reference to it for an index out of range; a local would
// dangle.
const Sheet& EmptySheet() {
  static const Sheet kEmpty;
  return kEmpty;
}

}  // namespace

SheetProbe::SheetProbe(const std::vector<std::uint8_t>& stream, PrinterOptions options) {
  Run(stream.data(), stream.size(), options);
}

SheetProbe::SheetProbe(const std::string& stream, PrinterOptions options) {
  Run(reinterpret_cast<const std::uint8_t*>(stream.data()), stream.size(), options);
}

void SheetProbe::Run(const std::uint8_t* bytes, std::size_t count, PrinterOptions options) {
  FxInterpreter printer(options, [this](const Sheet& sheet, int) { sheets_.push_back(sheet); });
  printer.Feed(bytes, count);
  const bool hanging_over = !printer.FollowingSheet().Empty();
  // When the last pass hangs over, the current sheet is kept even if empty, so that the following
  // one keeps its place: after two finished sheets they become 2 and 3, not 2 alone.
  if (!printer.CurrentSheet().Empty() || hanging_over) sheets_.push_back(printer.CurrentSheet());
  if (hanging_over) sheets_.push_back(printer.FollowingSheet());
  stats_ = printer.stats();
  head_x_ = printer.head_x();
  head_y_ = printer.head_y();
}

const Sheet& SheetProbe::SheetAt(int sheet) const {
  if (sheet < 0 || sheet >= SheetCount()) return EmptySheet();
  return sheets_[static_cast<std::size_t>(sheet)];
}

bool SheetProbe::DotAt(int x, int y, int sheet) const {
  return SheetAt(sheet).DotAt(x, y);
}

int SheetProbe::DotsIn(int x_from, int x_to, int y_from, int y_to, int sheet) const {
  const Sheet& s = SheetAt(sheet);
  int count = 0;
  for (int y = std::max(y_from, s.top_row()); y <= std::min(y_to, s.bottom_row()); ++y) {
    for (int x = x_from; x <= x_to; ++x) count += s.DotAt(x, y) ? 1 : 0;
  }
  return count;
}

std::optional<int> SheetProbe::HighestDot(int x_from, int x_to, int sheet) const {
  const Sheet& s = SheetAt(sheet);
  for (int y = s.top_row(); y <= s.bottom_row(); ++y) {
    for (int x = x_from; x <= x_to; ++x) {
      if (s.DotAt(x, y)) return y;
    }
  }
  return std::nullopt;
}

std::optional<int> SheetProbe::LowestDot(int x_from, int x_to, int sheet) const {
  const Sheet& s = SheetAt(sheet);
  for (int y = s.bottom_row(); y >= s.top_row(); --y) {
    for (int x = x_from; x <= x_to; ++x) {
      if (s.DotAt(x, y)) return y;
    }
  }
  return std::nullopt;
}

std::optional<int> SheetProbe::LeftmostDot(int y_from, int y_to, int sheet) const {
  const Sheet& s = SheetAt(sheet);
  std::optional<int> best;
  for (int y = std::max(y_from, s.top_row()); y <= std::min(y_to, s.bottom_row()); ++y) {
    // x counts from the first print position, not the paper's edge, so the paper's columns run
    // from -kCarriageOffsetDots and the scan starts below 0 by that much.
    for (int x = -kCarriageOffsetDots; x < s.paper_width() - kCarriageOffsetDots; ++x) {
      // Only a dot further left can improve the result: with best at 40, later rows are scanned no
      // further than x = 39.
      if (best && x >= *best) break;
      if (s.DotAt(x, y)) best = x;
    }
  }
  return best;
}

std::optional<int> SheetProbe::RightmostDot(int y_from, int y_to, int sheet) const {
  const Sheet& s = SheetAt(sheet);
  std::optional<int> best;
  for (int y = std::max(y_from, s.top_row()); y <= std::min(y_to, s.bottom_row()); ++y) {
    for (int x = s.paper_width() - kCarriageOffsetDots - 1; x >= -kCarriageOffsetDots; --x) {
      if (best && x <= *best) break;
      if (s.DotAt(x, y)) best = x;
    }
  }
  return best;
}

std::optional<int> SheetProbe::FirstGap(int x_from, int x_to, int y_top, int y_bottom, int max_gap,
                                        int sheet) const {
  const Sheet& s = SheetAt(sheet);
  int last = y_top;  // the line must start within max_gap of y_top
  bool seen = false;
  for (int y = y_top; y <= y_bottom; ++y) {
    bool dot = false;
    for (int x = x_from; x <= x_to && !dot; ++x) dot = s.DotAt(x, y);
    if (!dot) continue;
    // With y_top 0, max_gap 3 and dots in rows 2, 5 and 9, the steps are 2, 3 and 4; the last is
    // too wide, so the gap starts at row 5.
    if (y - last > max_gap) return last;
    last = y;
    seen = true;
  }
  // The flag catches a range without dots that is itself no longer than max_gap: rows 0 to 2, all
  // blank, would otherwise pass as unbroken, but give 0 here. The second test covers the stretch
  // from the last dot to y_bottom.
  if (!seen || y_bottom - last > max_gap) return last;
  return std::nullopt;
}

bool SheetProbe::VerticalLineUnbroken(int x_from, int x_to, int y_top, int y_bottom, int max_gap,
                                      int sheet) const {
  return !FirstGap(x_from, x_to, y_top, y_bottom, max_gap, sheet).has_value();
}

std::string SheetProbe::Picture(int x_from, int x_to, int y_from, int y_to, int sheet) const {
  const Sheet& s = SheetAt(sheet);
  std::string text;
  for (int y = y_from; y <= y_to; ++y) {
    for (int x = x_from; x <= x_to; ++x) text += s.DotAt(x, y) ? '#' : '.';
    text += '\n';
  }
  return text;
}

}  // namespace vprinter
