// One sheet of paper as the printer's dots on it.
//
// Positions are on the printer's own grid: x in 1/240 inch from the first
// print position of the carriage (column 0), y in 1/216 inch from the top of
// the sheet. The paper is 12 inches high and half an inch wider than the
// carriage's print line (8.5 inches for the usual 8-inch line); column 0 lies
// kCarriageOffsetDots from the paper's left edge.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace vprinter {

inline constexpr int kDotsPerInchX = 240;
inline constexpr int kDotsPerInchY = 216;
inline constexpr int kPaperWidthDots = 2040;       // 8.5 inch, for the 8-inch line
inline constexpr int kSheetHeightRows = 12 * 216;  // 12 inch
inline constexpr int kCarriageWidthDots = 1920;    // 8 inch of print line
inline constexpr int kCarriageOffsetDots = 60;     // 1/4 inch of paper left of column 0
inline constexpr int kPaperBeyondLineDots = kPaperWidthDots - kCarriageWidthDots;

class Sheet {
 public:
  // A sheet for a carriage whose print line is carriage_dots wide.
  explicit Sheet(int carriage_dots = kCarriageWidthDots);
  Sheet(const Sheet& other);
  Sheet(Sheet&&) noexcept = default;
  Sheet& operator=(const Sheet&) = delete;
  Sheet& operator=(Sheet&&) noexcept = default;

  // Sets the dot at carriage column x, row y; positions off the paper are ignored.
  void Plot(int x, int y) {
    const int paper_x = x + kCarriageOffsetDots;
    if (paper_x < 0 || paper_x >= paper_width_ || y < 0 || y >= kSheetHeightRows) return;
    bits_[static_cast<std::size_t>(y) * words_per_row_ + paper_x / 64] |= std::uint64_t{1}
                                                                          << (paper_x % 64);
    if (y < top_row_) top_row_ = y;
    if (y > bottom_row_) bottom_row_ = y;
  }
  bool DotAt(int x, int y) const {
    const int paper_x = x + kCarriageOffsetDots;
    if (paper_x < 0 || paper_x >= paper_width_ || y < 0 || y >= kSheetHeightRows) return false;
    return (bits_[static_cast<std::size_t>(y) * words_per_row_ + paper_x / 64] >> (paper_x % 64)) &
           1;
  }
  bool Empty() const { return bottom_row_ < 0; }
  // The rows that hold dots: top_row() > bottom_row() when the sheet is empty.
  int top_row() const { return top_row_; }
  int bottom_row() const { return bottom_row_; }
  void Clear();

  // The paper's width in dots, and the words of one of its rows.
  int paper_width() const { return paper_width_; }
  int words_per_row() const { return words_per_row_; }
  // One row of the paper, bit i of word w being paper column 64 * w + i.
  const std::uint64_t* PaperRow(int y) const {
    return bits_.get() + static_cast<std::size_t>(y) * words_per_row_;
  }

 private:
  struct FreeBits {
    void operator()(std::uint64_t* bits) const { std::free(bits); }
  };
  // Zeroed memory from calloc: a fresh sheet's pages come from the system
  // already blank, so only the rows that get dots are ever touched.
  int paper_width_;
  int words_per_row_;
  std::unique_ptr<std::uint64_t[], FreeBits> bits_;
  int top_row_ = kSheetHeightRows;
  int bottom_row_ = -1;
};

}  // namespace vprinter
