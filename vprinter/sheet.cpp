#include "vprinter/sheet.h"

#include <algorithm>
#include <new>

namespace vprinter {

Sheet::Sheet()
    : bits_(static_cast<std::uint64_t*>(std::calloc(
          static_cast<std::size_t>(kSheetHeightRows) * kWordsPerRow, sizeof(std::uint64_t)))) {
  if (!bits_) throw std::bad_alloc();
}

Sheet::Sheet(const Sheet& other) : Sheet() {
  if (!other.Empty()) {
    std::copy(other.PaperRow(other.top_row_), other.PaperRow(other.bottom_row_ + 1),
              bits_.get() + static_cast<std::ptrdiff_t>(other.top_row_) * kWordsPerRow);
  }
  top_row_ = other.top_row_;
  bottom_row_ = other.bottom_row_;
}

void Sheet::Clear() {
  if (!Empty()) {
    std::fill(bits_.get() + static_cast<std::ptrdiff_t>(top_row_) * kWordsPerRow,
              bits_.get() + static_cast<std::ptrdiff_t>(bottom_row_ + 1) * kWordsPerRow,
              std::uint64_t{0});
  }
  top_row_ = kSheetHeightRows;
  bottom_row_ = -1;
}

}  // namespace vprinter
