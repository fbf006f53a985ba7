#include "vprinter/sheet.h"

#include <algorithm>

namespace vprinter {

Sheet::Sheet() : bits_(static_cast<std::size_t>(kSheetHeightRows) * kWordsPerRow, 0) {}

void Sheet::Clear() {
  if (!Empty()) {
    std::fill(bits_.begin() + static_cast<std::ptrdiff_t>(top_row_) * kWordsPerRow,
              bits_.begin() + static_cast<std::ptrdiff_t>(bottom_row_ + 1) * kWordsPerRow, 0);
  }
  top_row_ = kSheetHeightRows;
  bottom_row_ = -1;
}

}  // namespace vprinter
