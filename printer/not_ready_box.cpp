#include "printer/not_ready_box.h"

#include <array>
#include <cstdint>

#include "platform/cp866.h"
#include "platform/keyboard.h"
#include "screen/screen.h"

namespace {

constexpr int kBoxColumn = 21;
constexpr int kBoxRow = 10;
constexpr int kBoxWidth = 38;
constexpr ColourIndex kBoxColour = 10;

constexpr std::array<const char*, 5> kBoxRows = {
    "╔════════════════════════════════════╗", "║     Принтер не готов к работе.     ║",
    "║  Подготовьте его и нажмите пробел. ║", "║      (Esc -  отказ от печати)      ║",
    "╚════════════════════════════════════╝",
};

}  // namespace

bool AskRetryWhenNotReady() {
  ScreenImageBuffer image;
  SaveScreen(image);
  for (std::size_t i = 0; i < kBoxRows.size(); ++i)
    WriteText(kBoxColumn, kBoxRow + static_cast<int>(i), kBoxWidth, 1,
              platform::Utf8ToCp866(kBoxRows[i]), kBoxColour);
  std::uint8_t key = platform::ReadKey();
  RestoreScreen(image);
  // A key already waiting replaces the first: of an extended key, the scan
  // code is what counts.
  if (platform::KeyPressed()) key = platform::ReadKey();
  return key != platform::kEsc;
}
