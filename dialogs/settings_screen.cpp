// The settings screen: printer port, printer type, control character, snow
// suppression, and F9 to save every setting.
#include "dialogs/settings_screen.h"

#include <array>
#include <string>

#include "core/print_settings.h"
#include "dialogs/help.h"
#include "dialogs/settings_notes.h"
#include "platform/console.h"
#include "platform/cp866.h"
#include "platform/keyboard.h"
#include "screen/screen.h"
#include "screen/text_editor.h"
#include "screen/window.h"

namespace {

struct SettingsItem {
  int column, row, width;         // the highlight
  int cursor_column, cursor_row;  // the hardware cursor on a monochrome adapter
};

// Items 1..12; index 0 is unused.
constexpr std::array<SettingsItem, 13> kItems = {{
    {0, 0, 0, 1, 1},
    {7, 6, 15, 1, 1},      // 1 heading "Куда печатать"
    {32, 5, 6, 32, 5},     // 2 LPT1
    {32, 6, 6, 32, 6},     // 3 LPT2
    {32, 7, 6, 32, 7},     // 4 LPT3
    {7, 9, 15, 1, 1},      // 5 heading "Тип принтера"
    {32, 9, 13, 32, 9},    // 6 Epson FX
    {32, 10, 13, 32, 10},  // 7 Графический
    {7, 12, 20, 1, 1},     // 8 heading "Управляющий символ"
    {32, 12, 3, 33, 12},   // 9 the control character field
    {7, 15, 20, 1, 1},     // 10 heading "Подавление "снега""
    {32, 15, 5, 32, 15},   // 11 Нет
    {32, 16, 5, 32, 16},   // 12 Да
}};

constexpr int kControlCharItem = 9;

bool IsHeading(int item) {
  return item == 1 || item == 5 || item == 8 || item == 10;
}

// Up and Down by item; 9 never reads a key of its own.
constexpr std::array<int, 13> kItemAbove = {0, 10, 4, 2, 3, 1, 7, 6, 5, 0, 8, 12, 11};
constexpr std::array<int, 13> kItemBelow = {0, 5, 3, 4, 2, 8, 7, 6, 10, 0, 1, 12, 11};

// The port the note under the box speaks of: the highlighted one, else the
// one in force.
int PortOfNote(int item) {
  return item >= 2 && item <= 4 ? item - 2 : PrintSettings.PrinterPort;
}

int HelpTopicOf(int item) {
  if (item <= 4) return 111;
  if (item <= 7) return 112;
  if (item <= 9) return 113;
  return 114;
}

constexpr std::array<const char*, 14> kScreenRows = {
    " ┌───────────────┐       ┌─ LPT1  (основной принтер)",
    " │ Куда печатать ├───────┼─ LPT2",
    " └───────┬───────┘       └─ LPT3",
    " ┌───────┴───────┐",
    " │ Тип принтера  ├───────┬─ Epson FX     (если выбрать Epson, то будет",
    " └───────┬───────┘       └─ Графический   использована загрузка шрифта)",
    " ┌───────┴────────────┐",
    " │ Управляющий символ ├──── \\  (с него начинаются команды, включенные",
    " └───────┬────────────┘         в печатаемый текст для изменения фонта)",
    " ┌───────┴────────────┐",
    " │ Подавление \"снега\" ├──┬─ Нет (если при работе на экране сильная",
    " └────────────────────┘  └─ Да   помеха, то укажите \"Да\")",
    "",
    "═══════ Esc - конец установки,  F9 - сохранение всех параметров ═══════",
};

void DrawSettingsScreen() {
  DrawWindow(5, 5, 71, 13, 1, platform::Utf8ToCp866(" Установка и сохранение параметров "));
  for (std::size_t i = 0; i < kScreenRows.size(); ++i) {
    WriteText(5, 5 + static_cast<int>(i), 71, 1, platform::Utf8ToCp866(kScreenRows[i]), 1);
  }
  PaintArea(32, 5, 6, 3, 5);
  PaintArea(32, 9, 13, 2, 5);
  PaintArea(32, 15, 5, 2, 5);
  PaintArea(13, 18, 3, 1, 12);
  PaintArea(37, 18, 2, 1, 12);

  PaintArea(32, 5 + PrintSettings.PrinterPort, 6, 1, 14);
  PaintArea(32, PrintSettings.PrinterType == 0 ? 9 : 10, 13, 1, 14);
  WriteText(32, 12, 3, 1, std::string(" ") + static_cast<char>(PrintSettings.ControlChar), 14);
  PaintArea(32, PrintSettings.SnowCheck == 0 ? 15 : 16, 5, 1, 14);
}

void Paint(int item, ColourIndex colour) {
  const SettingsItem& at = kItems[static_cast<std::size_t>(item)];
  PaintArea(at.column, at.row, at.width, 1, colour);
}

// Reads keys until one the screen acts on; returns 13, 27 or an extended
// scan code as 0x100 + code.
int ReadSettingsKey() {
  for (;;) {
    const std::uint8_t key = platform::ReadKey();
    if (key == 13 || key == 27) return key;
    if (key != 0) continue;
    const std::uint8_t scan = platform::KeyPressed() ? platform::ReadKey() : 0;
    switch (scan) {
      case 59:
      case 67:
      case 72:
      case 75:
      case 77:
      case 80:
        return 0x100 + scan;
      default:
        break;
    }
  }
}

constexpr int kEnter = 13, kEsc = 27, kF1 = 0x100 + 59, kF9 = 0x100 + 67, kUp = 0x100 + 72,
              kLeft = 0x100 + 75, kRight = 0x100 + 77, kDown = 0x100 + 80;

// The control character field; returns the item to go to next.
int EditControlChar() {
  std::string text(1, static_cast<char>(PrintSettings.ControlChar));
  EditExit exit_code = 0;
  EditText(33, 12, 1, 1, text, exit_code, 14, 9, 9);
  platform::SetCursor(1, 1);
  if (text.empty()) text.assign(1, ' ');
  if (exit_code != 0) PrintSettings.ControlChar = static_cast<std::uint8_t>(text[0]);
  switch (exit_code) {
    case -1:
      return 8;
    case -2:
    case -3:
      return 5;
    case 1:
    case 2:
    case 3:
      return 10;
    default:
      return kControlCharItem;
  }
}

}  // namespace

void SettingsScreen() {
  PushColours();
  Screen.ColourPalette[12] = 0x3E;
  Screen.MonoPalette[12] = 0x0F;
  Screen.MonoPalette[9] = 0x70;
  Screen.MonoPalette[5] = 0x07;
  Screen.MonoPalette[14] = 0x70;
  ScreenImageBuffer image;
  SaveScreen(image);
  DrawSettingsScreen();

  int item = 1;
  int previous = 1;
  for (;;) {
    if (IsHeading(previous)) {
      Paint(previous, 1);
    } else if (previous == kControlCharItem) {
      Paint(previous, 14);
    } else {
      Paint(previous, IsHeading(item) ? 14 : 5);
    }
    Paint(item, 9);
    ShowPortDestination(PortOfNote(item));
    if (!Screen.IsColour) {
      const SettingsItem& at = kItems[static_cast<std::size_t>(item)];
      platform::SetCursor(at.cursor_column, at.cursor_row);
    }
    previous = item;

    if (item == kControlCharItem) {
      item = EditControlChar();
      continue;
    }

    int key = ReadSettingsKey();
    if (IsHeading(item) && key == kRight) key = kEnter;
    if (!IsHeading(item) && key == kLeft) key = kEnter;

    if (key == kEnter) {
      switch (item) {
        case 1:
          item = PrintSettings.PrinterPort + 2;
          break;
        case 2:
        case 3:
        case 4:
          PrintSettings.PrinterPort = static_cast<std::int16_t>(item - 2);
          item = 5;
          break;
        case 5:
          item = 6 + PrintSettings.PrinterType;
          break;
        case 6:
        case 7:
          PrintSettings.PrinterType = item == 6 ? 0 : 1;
          item = 8;
          break;
        case 8:
          item = kControlCharItem;
          break;
        case 10:
          item = 11 + PrintSettings.SnowCheck;
          break;
        case 11:
        case 12:
          PrintSettings.SnowCheck = item == 11 ? 0 : 1;
          item = 10;
          break;
        default:
          break;
      }
    } else if (key == kUp) {
      item = kItemAbove[static_cast<std::size_t>(item)];
    } else if (key == kDown) {
      item = kItemBelow[static_cast<std::size_t>(item)];
    } else if (key == kF1) {
      ShowHelp(HelpTopicOf(item));
    } else if (key == kF9) {
      ShowSaveResult(SaveSettings(), PortOfNote(item));
    } else if (key == kEsc) {
      platform::SetCursor(1, 1);
      RestoreScreen(image);
      PopColours();
      return;
    }
  }
}
