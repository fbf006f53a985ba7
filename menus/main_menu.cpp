// The main menu: the tree of parameter boxes on one full screen, the cursor
// that walks it, and the ways out to printing and to the end of work.
#include "menus/main_menu.h"

#include <array>
#include <string>
#include <utility>

#include "dialogs/help.h"
#include "dialogs/settings_screen.h"
#include "menus/device_selection.h"
#include "menus/file_selection.h"
#include "menus/menu_key.h"
#include "menus/number_text.h"
#include "menus/parameter_choices.h"
#include "platform/console.h"
#include "platform/cp866.h"
#include "platform/dos.h"
#include "platform/program_state.h"
#include "screen/screen.h"
#include "screen/window.h"
#include "setting_table/table.h"
#include "setting_table/version.h"
#include "settings/file_name.h"
#include "settings/print_settings.h"

MainMenuState MainMenuData;
namespace {
const platform::StateReset kResetMainMenu{ResetMainMenu};
}  // namespace

namespace {

// Menu palette entries.
constexpr ColourIndex kPlain = 5;
constexpr ColourIndex kHint = 7;
constexpr ColourIndex kCursor = 9;
constexpr ColourIndex kCursorOnEnd = 10;
constexpr ColourIndex kKeyNames = 11;
constexpr ColourIndex kTitle = 12;
constexpr ColourIndex kChosen = 14;

enum Item {
  kPrint = 1,
  kEndOfWork = 2,
  kDeviceChoice = 3,
  kFileChoice = 4,
  kFont = 5,
  kInterval = 6,
  kLinesPerSheet = 7,
  kLeftMargin = 8,
  kPageNumbering = 9,
};

struct ItemPlace {
  int x, y, width;  // the label with a blank on each side, inside its box
  int help_topic;
};

// Items 1..9; index 0 is unused.
constexpr std::array<ItemPlace, 10> kItems = {{
    {0, 0, 0, 0},
    {6, 9, 8, 10},     // "Печать"
    {6, 17, 14, 20},   // "Конец работы"
    {37, 5, 18, 30},   // "Выбор устройства"
    {37, 8, 12, 40},   // "Выбор файла"
    {37, 12, 7, 50},   // "Шрифт"
    {37, 15, 10, 60},  // "Интервал"
    {37, 18, 16, 70},  // "Строк на листе"
    {37, 21, 12, 80},  // "Левое поле"
    {37, 24, 19, 90},  // "Нумерация страниц"
}};

// Rows 2..25 of the screen; row 1 stays blank. Row 22 carries the arrows
// of codes 24..27.
constexpr std::array<const char*, 24> kScreenRows = {
    "        П Р О Г Р А М М А    П Е Ч А Т И   Т Е К С Т О В      Версия " VERSTAK_VERSION,
    "        ================================================",
    "                ┌─────────────┐    ┌──────────────────┐",
    "                │  Установки  ├────┤ Выбор устройства ├─> C:  A:  B:  ?:",
    "                └─────────────┘    └──┬───────────────┘",
    "                                   ┌──┴──────────┐",
    "    ╔════════╗                     │ Выбор файла ├─>",
    "    ║ Печать ║                     └──┬──────────┘",
    "    ╚════╤═══╝                        │            ┌─ не надо ─┐",
    "         │                         ┌──┴────┐       ├─ быстрый ─┤           1  2",
    "         ├─────────────────────────┤ Шрифт ├───────┼─ красивый─┼─ станд.   *  *",
    "         │                         └──┬────┘       ├─ машинка ─┤  плотный  *  *",
    "         │                         ┌──┴───────┐    └─ рукописн─┘  мелкий   *  *",
    "         │                         │ Интервал ├───┐               крупный  *  *",
    "    ╔════╧═════════╗               └──┬───────┘   └───",
    "    ║ Конец работы ║               ┌──┴─────────────┐",
    "    ╚══════════════╝               │ Строк на листе ├─     (рекомендуется",
    "  Нажмите F1 для подсказки.        └──┬─────────────┘",
    "                                   ┌──┴─────────┐",
    "  Подведите курсор к нужному       │ Левое поле ├─────      cимволов",
    "  месту с помощью  ↑ ↓ → ←         └──┬─────────┘",
    "                                   ┌──┴────────────────┐",
    "  Для выбора нажмите \"Enter\"       │ Нумерация страниц ├─┬── не нужна",
    "                                   └───────────────────┘ └── нужна",
};

void ParkCursor() {
  platform::SetCursor(1, 1);
}

DeviceEntry& CurrentEntry() {
  return DeviceTable[PrintSettings.CurrentDevice];
}

bool FileChosen() {
  return !CurrentEntry().ChosenFile.empty();
}

void SetPalette() {
  Screen.ColourPalette[11] = 0x74;
  Screen.ColourPalette[12] = 0x79;
  Screen.ColourPalette[13] = 0x77;
  Screen.ColourPalette[14] = 0x7C;
  Screen.ColourPalette[15] = 0x7E;
  Screen.MonoPalette[6] = 0x70;
  Screen.MonoPalette[9] = 0x07;
  Screen.MonoPalette[10] = 0x0F;
  Screen.MonoPalette[11] = 0x70;
  Screen.MonoPalette[12] = 0x70;
  Screen.MonoPalette[13] = 0x77;
  Screen.MonoPalette[14] = 0x07;
  Screen.MonoPalette[15] = 0x07;
}

void DrawFixedText() {
  // From column 2, so that cell (1, 1) keeps the attribute that hides the
  // cursor.
  WriteText(2, 1, 79, 1, "", kPlain);
  for (std::size_t i = 0; i < kScreenRows.size(); ++i) {
    WriteText(1, static_cast<int>(i) + 2, 80, 1, platform::Utf8ToCp866(kScreenRows[i]), kPlain);
  }
  PaintArea(8, 2, 56, 2, kTitle);
  PaintArea(58, 2, 20, 2, kHint);
  PaintArea(1, 19, 30, 4, kHint);
  PaintArea(19, 22, 8, 1, kKeyNames);  // the arrows
  PaintArea(11, 19, 2, 1, kKeyNames);  // "F1"
}

void DrawValues() {
  const PrintSettingsState& s = PrintSettings;
  WriteText(71, 5, 2, 1, DeviceTable[4].Drive, kPlain);
  PaintArea(59 + 4 * (s.CurrentDevice - 1), 5, 2, 1, kChosen);
  WriteText(53, 8, 28, 2, CurrentEntry().ChosenFile, kChosen);
  PaintArea(54, 9 + s.Font, 9, 1, kChosen);
  if (s.Font != setting::kNoFont) ShowStyleMark(kChosen);
  WriteText(56, 16, 3, 1, IntervalText(s.LineInterval), kChosen);
  WriteText(56, 21, 3, 1, RightAligned(s.LeftMargin, 3), kChosen);
  ShowMarginWordEnding();
  PaintArea(62, 23 + s.PageNumbering, 8, 1, kChosen);
  ShowFirstPageNumber(s.PageNumbering == 2 ? kChosen : kPlain);
  WriteText(56, 18, 3, 1, RightAligned(s.LinesPerSheet, 3), kChosen);
  if (s.Font == setting::kNoFont) {
    ShowNoFontDimming();
  } else {
    ShowLinesAdvice();
  }
}

// Item 4: the file selection over the menu screen.
int ChooseFile(ScreenImageBuffer& menu_image) {
  const std::string& drive = CurrentEntry().Drive;
  if (drive.empty() || platform::dos::SelectDrive(drive[0]) != 0) {
    // The device names a drive the machine does not have (it was never
    // checked, as "C:" at start-up): say so and offer the device row.
    ShowNoSuchDeviceMessage();
    return kDeviceChoice;
  }
  SaveScreen(menu_image);
  SelectFile(FileName);
  CurrentEntry().ChosenFile = FileName;
  RestoreScreen(menu_image);
  WriteText(53, 8, 28, 2, FileName, kChosen);
  return kFont;
}

void LeaveForPrinting() {
  ParkCursor();
  PopColours();
  ParkCursor();
}

// Item 3: the device choice. The cursor goes on to the file choice, or stays
// when the device's drive could not be made current.
int AfterDeviceChoice() {
  return ActivateDevice() ? kFileChoice : kDeviceChoice;
}

constexpr int kStay = 0;         // the key does nothing in this item
constexpr int kLeave = -1;       // the menu is left for printing
constexpr int kEndTheWork = -2;  // the menu is left to end the work

// What a key does in an item: the item the cursor goes to, kStay, kLeave or
// kEndTheWork.
int ActOnKey(int item, char key, ScreenImageBuffer& menu_image) {
  const bool no_font = PrintSettings.Font == setting::kNoFont;
  const bool enter =
      key == kMenuRight || key == kMenuEnter;  // Right and Enter act alike in items 3..9
  switch (item) {
    case kPrint:
      if (key == kMenuDown) return kEndOfWork;
      if (key == kMenuRight) return kFont;
      if (key == kMenuEnter) return kLeave;
      return kStay;
    case kEndOfWork:
      if (key == kMenuEnter) return kEndTheWork;
      if (!FileChosen()) return kFileChoice;
      if (key == kMenuUp) return kPrint;
      if (key == kMenuRight) return kFont;
      return kStay;
    case kDeviceChoice:
      if (key == kMenuDown) return AfterDeviceChoice();
      if (key == kMenuLeft) {
        SettingsScreen();
        return AfterDeviceChoice();
      }
      if (enter) {
        DeviceRow();
        return AfterDeviceChoice();
      }
      return kStay;
    case kFileChoice:
      if (key == kMenuUp) return kDeviceChoice;
      if (key == kMenuDown) return kFont;
      if (key == kMenuLeft) return kPrint;
      if (enter) return ChooseFile(menu_image);
      return kStay;
    case kFont:
      if (key == kMenuUp) return kFileChoice;
      if (key == kMenuDown) return no_font ? kLinesPerSheet : kInterval;
      if (key == kMenuLeft) return kPrint;
      if (enter) {
        ChooseFont();
        return PrintSettings.Font == setting::kNoFont ? kLinesPerSheet : kInterval;
      }
      return kStay;
    case kInterval:
      if (key == kMenuUp) return kFont;
      if (key == kMenuDown) return kLinesPerSheet;
      if (key == kMenuLeft) return kPrint;
      if (enter) {
        EditInterval();
        return kLinesPerSheet;
      }
      return kStay;
    case kLinesPerSheet:
      if (key == kMenuUp) return no_font ? kFont : kInterval;
      if (key == kMenuDown) return kLeftMargin;
      if (key == kMenuLeft) return kPrint;
      if (enter) {
        EditLinesPerSheet();
        return kLeftMargin;
      }
      return kStay;
    case kLeftMargin:
      if (key == kMenuUp) return kLinesPerSheet;
      if (key == kMenuDown) return kPageNumbering;
      if (key == kMenuLeft) return kPrint;
      if (enter) {
        EditLeftMargin();
        return kPageNumbering;
      }
      return kStay;
    case kPageNumbering:
      if (key == kMenuUp) return kLeftMargin;
      if (key == kMenuDown || key == kMenuLeft) return kPrint;
      if (enter) {
        ChooseNumbering(menu_image);
        return kPrint;
      }
      return kStay;
    default:
      return kStay;
  }
}

}  // namespace

MenuChoice MainMenu() {
  PushColours();
  SetPalette();
  DrawWindow(1, 1, 80, 25, kPlain, "");
  int item = std::exchange(MainMenuData.FileJustChosen, false) ? kFont : kFileChoice;
  DrawFixedText();
  DrawValues();
  ScreenImageBuffer menu_image{};
  for (;;) {
    // Printing needs a file: the cursor never rests on "Печать" without one.
    if (item == kPrint && !FileChosen()) item = kEndOfWork;
    const ItemPlace& place = kItems[item];
    ParkCursor();
    PaintArea(place.x, place.y, place.width, 1, item == kEndOfWork ? kCursorOnEnd : kCursor);
    int next = kStay;
    while (next == kStay) {
      const char key = ReadMenuKey();
      if (key == kMenuHelp) {
        ShowHelp(place.help_topic);
        continue;
      }
      next = ActOnKey(item, key, menu_image);
    }
    if (next == kEndTheWork) return MenuChoice::kEndOfWork;
    if (next == kLeave) {
      LeaveForPrinting();
      return MenuChoice::kPrint;
    }
    PaintArea(place.x, place.y, place.width, 1, kPlain);
    item = next;
  }
}
