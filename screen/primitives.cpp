#include <algorithm>
#include <array>
#include <cstring>

#include "platform/video.h"
#include "screen/screen.h"
#include "screen/video_cells.h"
#include "settings/print_settings.h"

namespace screen_detail {

namespace {

constexpr std::uint8_t kVerticalRetrace = 0x08;
// The status bit toggles, so the wait ends after a read or two; the bound
// only keeps a broken port from hanging the program.
constexpr int kMaxRetraceReads = 1 << 20;

}  // namespace

void WaitRetraceIfNeeded() {
  if (PrintSettings.SnowCheck == 0) return;
  for (int reads = 0; reads < kMaxRetraceReads; ++reads) {
    if (platform::ReadVideoStatusPort() & kVerticalRetrace) return;
  }
}

}  // namespace screen_detail

using screen_detail::CellNumber;
using screen_detail::OnScreen;
using screen_detail::Video;

namespace {

// A row never holds more cells than one screen row.
int RowWidth(int width) {
  return std::min(width, platform::kScreenColumns);
}

void StoreAttributes(int x, int y, int width, int height, std::uint8_t attribute) {
  width = RowWidth(width);
  if (width < 1 || height < 1) return;
  std::uint8_t* video = Video();
  for (int row = 0; row < height; ++row) {
    screen_detail::WaitRetraceIfNeeded();
    const int first = CellNumber(x, y + row);
    for (int cell = first; cell < first + width; ++cell) {
      if (OnScreen(cell)) video[cell * 2 + 1] = attribute;
    }
  }
}

}  // namespace

void WriteText(int x, int y, int width, int height, const std::string& text, ColourIndex colour) {
  width = RowWidth(width);
  if (width < 1 || height < 1) return;
  const std::uint8_t attribute = AttributeOf(colour);
  std::uint8_t* video = Video();
  std::array<std::uint8_t, 2 * platform::kScreenColumns> row_cells;
  std::size_t next = 0;
  for (int row = 0; row < height; ++row) {
    for (int column = 0; column < width; ++column) {
      row_cells[column * 2] = next < text.size() ? static_cast<std::uint8_t>(text[next++]) : ' ';
      row_cells[column * 2 + 1] = attribute;
    }
    screen_detail::WaitRetraceIfNeeded();
    // One block move per row; only the part that lies on the screen is kept.
    const int first = CellNumber(x, y + row);
    const int from = std::max(first, 0);
    const int to = std::min(first + width, screen_detail::kCells);
    if (from < to) {
      std::memcpy(video + from * 2, row_cells.data() + (from - first) * 2,
                  static_cast<std::size_t>(to - from) * 2);
    }
  }
}

void PaintArea(int x, int y, int width, int height, ColourIndex colour) {
  StoreAttributes(x, y, width, height, AttributeOf(colour));
}

void PaintAreaRaw(int x, int y, int width, int height, std::uint8_t attribute) {
  StoreAttributes(x, y, width, height, attribute);
}

void SaveScreen(ScreenImageBuffer& image) {
  std::memcpy(image.data(), Video(), image.size());
}

void RestoreScreen(const ScreenImageBuffer& image) {
  std::memcpy(Video(), image.data(), image.size());
}
