/*
 * Holds a sheet's dots as one zeroed block of 64-bit words, with the range of rows in use so that
 * copying and clearing touch just those.
 */
#include "vprinter/sheet.h"

#include <algorithm>
#include <new>

namespace vprinter {

Sheet::Sheet(int carriage_dots)
    : paper_width_(std::max(carriage_dots, 1) + kPaperBeyondLineDots),
      words_per_row_((paper_width_ + 63) / 64),
      bits_(static_cast<std::uint64_t*>(std::calloc(
          static_cast<std::size_t>(kSheetHeightRows) * static_cast<std::size_t>(words_per_row_),
          sizeof(std::uint64_t)))) {
  if (!bits_) throw std::bad_alloc();
}

Sheet::Sheet(const Sheet& other) : Sheet(other.paper_width_ - kPaperBeyondLineDots) {
  // An empty sheet has its top row below its bottom row, which would make a backwards range.
  if (!other.Empty()) {
    std::copy(other.PaperRow(other.top_row_), other.PaperRow(other.bottom_row_ + 1),
              bits_.get() + static_cast<std::ptrdiff_t>(other.top_row_) * words_per_row_);
  }
  top_row_ = other.top_row_;
  bottom_row_ = other.bottom_row_;
}

void Sheet::Clear() {
  if (!Empty()) {
    std::fill(bits_.get() + static_cast<std::ptrdiff_t>(top_row_) * words_per_row_,
              bits_.get() + static_cast<std::ptrdiff_t>(bottom_row_ + 1) * words_per_row_,
              std::uint64_t{0});
  }
  // With these limits the next dot plotted sets both rows.
  top_row_ = kSheetHeightRows;
  bottom_row_ = -1;
}

}  // namespace vprinter
