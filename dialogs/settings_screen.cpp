// The settings screen: printer port, printer type, control character, snow
// suppression, and F9 to save every setting.
#include "dialogs/settings_screen.h"

#include <array>
#include <string>

#include "dialogs/help.h"
#include "dialogs/settings_notes.h"
#include "platform/console.h"
#include "platform/cp866.h"
#include "platform/keyboard.h"
#include "screen/screen.h"
#include "screen/text_editor.h"
#include "screen/window.h"
#include "setting_table/table.h"
#include "settings/print_settings.h"

namespace {

// The items of the screen, top to bottom within each heading's group.
enum class Item : int {
  // The numbers index kItems, kItemAbove and kItemBelow, and PortOfNote and HelpTopicOf compare
  // them by order. The options of a group must stay consecutive, because a setting's value is the
  // option's distance from the first one.
  kPortHeading = 1,  // "Куда печатать"
  kLpt1,
  kLpt2,
  kLpt3,
  kTypeHeading,  // "Тип принтера"
  kEpsonFx,
  kGraphic,
  kControlHeading,  // "Управляющий символ"
  kControlChar,     // the control character field
  kSnowHeading,     // "Подавление "снега""
  kSnowOff,
  kSnowOn,
};

constexpr std::size_t Index(Item item) {
  return static_cast<std::size_t>(item);
}
// The item `offset` places after `first`.
constexpr Item ItemAfter(Item first, int offset) {
  // ItemAfter(kLpt1, 2) is 2 + 2 = 4, kLpt3. The offset is not checked, so it must stay inside the
  // group.
  return static_cast<Item>(static_cast<int>(first) + offset);
}

struct ItemPlace {
  int column, row, width;         // the highlight
  int cursor_column, cursor_row;  // the hardware cursor on a monochrome adapter
};

// Items 1..12; index 0 is unused.
constexpr std::array<ItemPlace, 13> kItems = {{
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

bool IsHeading(Item item) {
  return item == Item::kPortHeading || item == Item::kTypeHeading ||
         item == Item::kControlHeading || item == Item::kSnowHeading;
}

// Up and Down by item; the control character field never reads a key of its
// own. Index 0 is unused.
constexpr std::array<Item, 13> kItemAbove = {
    Item{},         Item::kSnowHeading,    Item::kLpt3,
    Item::kLpt1,    Item::kLpt2,           Item::kPortHeading,
    Item::kGraphic, Item::kEpsonFx,        Item::kTypeHeading,
    Item{},         Item::kControlHeading, Item::kSnowOn,
    Item::kSnowOff};
// The headings form one ring and each group of options its own: Down goes from heading 1 to 5, 8,
// 10 and back to 1, and from LPT3 back to LPT1. Entry 9 stays empty because EditControlChar names
// the next item itself.
constexpr std::array<Item, 13> kItemBelow = {
    Item{},         Item::kTypeHeading, Item::kLpt2,
    Item::kLpt3,    Item::kLpt1,        Item::kControlHeading,
    Item::kGraphic, Item::kEpsonFx,     Item::kSnowHeading,
    Item{},         Item::kPortHeading, Item::kSnowOn,
    Item::kSnowOff};

// The port the note under the box speaks of: the highlighted one, else the
// one in force.
int PortOfNote(Item item) {
  if (item >= Item::kLpt1 && item <= Item::kLpt3) {
    return static_cast<int>(Index(item) - Index(Item::kLpt1));
  }
  return PrintSettings.PrinterPort;
}

int HelpTopicOf(Item item) {
  // Each test relies on the ones before it: items 5 to 7 get 112 only because 1 to 4 have already
  // returned.
  if (item <= Item::kLpt3) return 111;
  if (item <= Item::kGraphic) return 112;
  if (item <= Item::kControlChar) return 113;
  return 114;
}

// The first row lands on screen row 5 and its first character on column 5. kItems and the
// PaintArea calls in DrawSettingsScreen hold positions counted from this picture, so moving a
// label means changing them too.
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
  // Every option first gets colour 5, then the one in force gets 14 over it, so the order matters.
  PaintArea(32, 5, 6, 3, 5);
  PaintArea(32, 9, 13, 2, 5);
  PaintArea(32, 15, 5, 2, 5);
  PaintArea(13, 18, 3, 1, 12);
  PaintArea(37, 18, 2, 1, 12);

  // Port 2, LPT3, is on row 5 + 2 = 7.
  PaintArea(32, 5 + PrintSettings.PrinterPort, 6, 1, 14);
  PaintArea(32, PrintSettings.PrinterType == setting::kEpsonPrinter ? 9 : 10, 13, 1, 14);
  // The picture holds a sample backslash here, so the real character is written over it, as its
  // own byte without conversion from UTF-8.
  WriteText(32, 12, 3, 1, std::string(" ") + static_cast<char>(PrintSettings.ControlChar), 14);
  PaintArea(32, PrintSettings.SnowCheck == 0 ? 15 : 16, 5, 1, 14);
}

void Paint(Item item, ColourIndex colour) {
  const ItemPlace& at = kItems[Index(item)];
  PaintArea(at.column, at.row, at.width, 1, colour);
}

using platform::BiosKey;

constexpr BiosKey kEnter = BiosKey::Char(platform::kEnter);
constexpr BiosKey kEsc = BiosKey::Char(platform::kEsc);
constexpr BiosKey kF1 = BiosKey::Extended(platform::kScanF1);
constexpr BiosKey kF9 = BiosKey::Extended(platform::kScanF9);
constexpr BiosKey kUp = BiosKey::Extended(platform::kScanUp);
constexpr BiosKey kLeft = BiosKey::Extended(platform::kScanLeft);
constexpr BiosKey kRight = BiosKey::Extended(platform::kScanRight);
constexpr BiosKey kDown = BiosKey::Extended(platform::kScanDown);

// Reads keys until one the screen acts on.
BiosKey ReadSettingsKey() {
  for (;;) {
    const BiosKey key = platform::ReadBiosKey();
    for (const BiosKey& taken : {kEnter, kEsc, kF1, kF9, kUp, kLeft, kRight, kDown}) {
      if (key == taken) return key;
    }
  }
}

// The control character field; returns the item to go to next.
Item EditControlChar() {
  std::string text(1, static_cast<char>(PrintSettings.ControlChar));
  EditExit exit_code = EditExit::kCancelled;
  EditText(33, 12, 1, 1, text, exit_code, 14, 9, 9);
  platform::SetCursor(1, 1);
  // An emptied field counts as a blank, so that text[0] below is a real character.
  if (text.empty()) text.assign(1, ' ');
  if (exit_code != EditExit::kCancelled)
    PrintSettings.ControlChar = static_cast<std::uint8_t>(text[0]);
  switch (exit_code) {
    case EditExit::kBack:
      return Item::kControlHeading;
    case EditExit::kUp:
    case EditExit::kPgUp:
      return Item::kTypeHeading;
    case EditExit::kDone:
    case EditExit::kDown:
    case EditExit::kPgDn:
      return Item::kSnowHeading;
    // The same item is returned, so the main loop opens the field again with the unchanged
    // character.
    case EditExit::kCancelled:
      break;
  }
  return Item::kControlChar;
}

}  // namespace

// Keeps the current item and the one before it, repaints both on each pass, then lets one key move
// the item or change a setting. A choice goes into PrintSettings at once; F9 saves the settings,
// and Esc only leaves, undoing no choice.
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

  Item item = Item::kPortHeading;
  // Equal at the start, so the first pass paints the heading twice and the highlight, painted
  // last, wins.
  Item previous = Item::kPortHeading;
  for (;;) {
    if (IsHeading(previous)) {
      Paint(previous, 1);
    } else if (previous == Item::kControlChar) {
      Paint(previous, 14);
    } else {
      // Up and Down stay inside a group of options, so a heading follows an option only when that
      // option has just been chosen, and it then keeps 14. Moving from LPT1 to LPT2 returns LPT1
      // to 5, even while it is still the port in force.
      Paint(previous, IsHeading(item) ? 14 : 5);
    }
    Paint(item, 9);
    ShowPortDestination(PortOfNote(item));
    // Only a monochrome adapter gets the hardware cursor on the item; for a heading kItems gives
    // 1, 1.
    if (!Screen.IsColour) {
      const ItemPlace& at = kItems[Index(item)];
      platform::SetCursor(at.cursor_column, at.cursor_row);
    }
    previous = item;

    if (item == Item::kControlChar) {
      // The field reads its own keys, so this pass must not wait for another.
      item = EditControlChar();
      continue;
    }

    BiosKey key = ReadSettingsKey();
    // Right opens a heading's group and Left takes the highlighted option, both by way of Enter.
    // Left on a heading and Right on an option do nothing.
    if (IsHeading(item) && key == kRight) key = kEnter;
    if (!IsHeading(item) && key == kLeft) key = kEnter;

    if (key == kEnter) {
      switch (item) {
        case Item::kPortHeading:
          // The group opens on the option in force: PrinterPort 1 leads to LPT2.
          item = ItemAfter(Item::kLpt1, PrintSettings.PrinterPort);
          break;
        case Item::kLpt1:
        case Item::kLpt2:
        case Item::kLpt3:
          // Taking a port or a printer type moves on to the next heading; the snow options return
          // to their own.
          PrintSettings.PrinterPort = static_cast<std::int16_t>(Index(item) - Index(Item::kLpt1));
          item = Item::kTypeHeading;
          break;
        case Item::kTypeHeading:
          item = ItemAfter(Item::kEpsonFx, PrintSettings.PrinterType);
          break;
        case Item::kEpsonFx:
        case Item::kGraphic:
          PrintSettings.PrinterType = item == Item::kEpsonFx ? 0 : 1;
          item = Item::kControlHeading;
          break;
        case Item::kControlHeading:
          item = Item::kControlChar;
          break;
        case Item::kSnowHeading:
          item = ItemAfter(Item::kSnowOff, PrintSettings.SnowCheck);
          break;
        case Item::kSnowOff:
        case Item::kSnowOn:
          PrintSettings.SnowCheck = item == Item::kSnowOff ? 0 : 1;
          item = Item::kSnowHeading;
          break;
        default:
          break;
      }
    } else if (key == kUp) {
      item = kItemAbove[Index(item)];
    } else if (key == kDown) {
      item = kItemBelow[Index(item)];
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
