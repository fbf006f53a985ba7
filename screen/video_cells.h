// Cell addressing inside the toolkit: the 2000 cells of the screen in
// reading order, with everything outside them refused.
#pragma once

#include <cstdint>

#include "platform/video.h"
#include "screen/screen.h"

namespace screen_detail {

inline constexpr int kCells = platform::kScreenColumns * platform::kScreenRows;

inline std::uint8_t* Video() {
  return Screen.VideoMemory != nullptr ? Screen.VideoMemory : platform::VideoMemory();
}

// Linear cell number of (column, row), 1-based; a column past 80 runs on into
// the next row, as the screen's memory does.
inline int CellNumber(int column, int row) {
  return (row - 1) * platform::kScreenColumns + (column - 1);
}

inline bool OnScreen(int cell) {
  return cell >= 0 && cell < kCells;
}

// Busy wait for the vertical retrace when snow suppression is on.
void WaitRetraceIfNeeded();

}  // namespace screen_detail
