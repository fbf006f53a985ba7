// The parameter choices of the main menu (items 5 to 9).
#include "menus/parameter_choices.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "dialogs/help.h"
#include "menus/menu_key.h"
#include "menus/number_text.h"
#include "platform/console.h"
#include "platform/cp866.h"
#include "screen/edit_exit.h"
#include "screen/number_editor.h"
#include "screen/screen.h"
#include "setting_table/table.h"
#include "settings/print_settings.h"

namespace {

// Menu palette entries.
constexpr ColourIndex kWindow = 1;
constexpr ColourIndex kFieldText = 4;
constexpr ColourIndex kPlain = 5;
constexpr ColourIndex kFieldInsertCursor = 6;
constexpr ColourIndex kCursor = 9;
// In both palettes the menu sets this entry to 77h, the text in the colour of its background, so a
// text painted with it stays on the screen unseen until it is repainted.
constexpr ColourIndex kHidden = 13;
constexpr ColourIndex kChosen = 14;

// Places on the menu screen.
constexpr int kFontOptionsX = 54, kFontOptionsY = 10, kFontOptionWidth = 9;
// Columns 67..79 and rows 12..15: the size names from column 67 and the two columns of stars at 76
// and 79.
constexpr int kGridX = 67, kGridY = 12, kGridWidth = 13, kGridRows = 4;
constexpr int kSizeNameWidth = 7;
constexpr int kIntervalX = 56, kIntervalY = 16;
constexpr int kLinesX = 56, kLinesY = 18;
constexpr int kAdviceLabelX = 60, kAdviceLabelWidth = 20;  // "(рекомендуется" and the advice
// Lies inside the label area (columns 60..79), so painting that area shows or hides the advice
// together with its label.
constexpr int kAdviceX = 75;
constexpr int kMarginX = 56, kMarginY = 21;
constexpr int kEndingX = 67;
constexpr int kNumberingX = 62, kNumberingWidth = 8;
constexpr int kFirstNumberX = 70, kFirstNumberY = 25, kFirstNumberWidth = 11;

// Taken from the table, so the wrap-around in ChooseFont and the height of the repainted column
// follow it.
constexpr int kFontCount = static_cast<int>(setting::kFontChoices.size());
using setting::kNoFont;

constexpr int kHelpFontBase = 50;  // 51..55 by font
constexpr int kHelpStyle = 59;
constexpr int kHelpNumberingBase = 91;  // 92, 93 by choice

void ParkCursor() {
  platform::SetCursor(1, 1);
}

// With a colour palette the painted bar is enough to show the place; only a mono screen gets the
// hardware cursor there as well.
void MoveMonoCursor(int column, int row) {
  if (Screen.IsColour == 0) platform::SetCursor(column, row);
}

// FontVariant runs 1..8 down the first star column and then down the second. Variant 6 gives 5 / 4
// = 1, so column 79, and 5 % 4 = 1, so row 13.
int StyleColumnX() {
  return 76 + 3 * ((PrintSettings.FontVariant - 1) / 4);
}
int StyleRowY() {
  return kGridY + (PrintSettings.FontVariant - 1) % 4;
}

// The whole column is made plain first, which removes the cursor bar wherever it was left.
void MarkChosenFont() {
  PaintArea(kFontOptionsX, kFontOptionsY, kFontOptionWidth, kFontCount, kPlain);
  PaintArea(kFontOptionsX, 9 + PrintSettings.Font, kFontOptionWidth, 1, kChosen);
}

void ShowInterval() {
  WriteText(kIntervalX, kIntervalY, 3, 1, IntervalText(PrintSettings.LineInterval), kChosen);
}

}  // namespace

// The ending that agrees with the number, always two characters wide so that a new one covers the
// old. The order of the tests matters: 12 first gets the ending for 2..4, and the last test
// replaces it because 11..14 are exceptions, while 21 keeps the blanks.
std::string MarginWordEnding(int margin) {
  const int d = margin % 10;
  const int h = margin % 100;
  const char* ending = "";
  if (d == 0 || (d >= 5 && d <= 9)) ending = "ов";
  if (d >= 2 && d <= 4) ending = "а ";
  if (d == 1) ending = "  ";
  if (h >= 11 && h <= 14) ending = "ов";
  return platform::Utf8ToCp866(ending);
}

void ShowMarginWordEnding() {
  WriteText(kEndingX, kMarginY, 2, 1, MarginWordEnding(PrintSettings.LeftMargin), kPlain);
}

// Depends on both font and interval, so it has to be called after either changes. It paints only
// its own four cells; the label before it keeps its colour. Callers skip it when no font is
// chosen, since it would make the hidden advice visible again.
void ShowLinesAdvice() {
  const int advice = LinesAdviceFor(PrintSettings.Font, PrintSettings.LineInterval);
  WriteText(kAdviceX, kLinesY, 4, 1, RightAligned(advice, 2) + " )", kPlain);
}

// Marks two places in the row of the current variant: the star in its weight column and the size
// name at the left.
void ShowStyleMark(ColourIndex colour) {
  PaintArea(StyleColumnX(), StyleRowY(), 1, 1, colour);
  PaintArea(kGridX, StyleRowY(), kSizeNameWidth, 1, colour);
}

// Without a font the style and interval have no effect to show: their marks go plain and the
// advice is hidden. Only colours change, so the later repaints in ChooseFont and ChooseStyle bring
// everything back.
void ShowNoFontDimming() {
  PaintArea(kAdviceLabelX, kLinesY, kAdviceLabelWidth, 1, kHidden);
  PaintArea(kGridX, kGridY, kGridWidth, kGridRows, kPlain);
  PaintArea(kIntervalX, kIntervalY, 3, 1, kPlain);
}

// The setting holds an offset, one less than the number shown: offset 0 appears as "c 1".
void ShowFirstPageNumber(ColourIndex colour) {
  WriteText(kFirstNumberX, kFirstNumberY, kFirstNumberWidth, 1,
            "c " + std::to_string(PrintSettings.PageNumberOffset + 1), colour);
}

// Each arrow changes PrintSettings.Font at once, and there is no way to cancel. Left keeps the
// font and leaves; Right and Enter go on to the style first when a font is chosen. The main menu
// then reads the font again to pick its next item.
void ChooseFont() {
  for (;;) {
    PaintArea(kFontOptionsX, kFontOptionsY, kFontOptionWidth, kFontCount, kPlain);
    PaintArea(kFontOptionsX, 9 + PrintSettings.Font, kFontOptionWidth, 1, kCursor);
    MoveMonoCursor(kFontOptionsX, 9 + PrintSettings.Font);
    const char key = ReadMenuKey();
    std::int16_t& font = PrintSettings.Font;
    switch (key) {
      case kMenuHelp:
        ShowHelp(kHelpFontBase + font);
        break;
      case kMenuUp:
        font = font <= 1 ? kFontCount : font - 1;
        break;
      case kMenuDown:
        font = font >= kFontCount ? 1 : font + 1;
        break;
      case kMenuRight:
      case kMenuEnter:
        MarkChosenFont();
        if (font == kNoFont) {
          ShowNoFontDimming();
        } else {
          ShowLinesAdvice();
          PaintArea(kAdviceLabelX, kLinesY, kAdviceLabelWidth, 1, kPlain);
          // Clears the old style mark, as ChooseStyle draws only its cursor until Enter.
          PaintArea(kGridX, kGridY, kGridWidth, kGridRows, kPlain);
          ChooseStyle();
        }
        return;
      case kMenuLeft:
        if (font == kNoFont) {
          MarkChosenFont();
          ShowNoFontDimming();
        } else {
          // No style choice follows here, so the marks that ChooseStyle would restore on Enter are
          // restored at this point.
          ShowStyleMark(kChosen);
          PaintArea(kIntervalX, kIntervalY, 3, 1, kChosen);
          ShowLinesAdvice();
          PaintArea(kAdviceLabelX, kLinesY, kAdviceLabelWidth, 1, kPlain);
          MarkChosenFont();
        }
        return;
      default:
        break;  // Home, End, PgUp and PgDn do nothing here
    }
  }
}

// Like the font, the variant changes with every arrow. Enter is the only way out, because Left and
// Right are taken by the weight column.
void ChooseStyle() {
  std::int16_t& variant = PrintSettings.FontVariant;
  for (;;) {
    PaintArea(kGridX, kGridY, kGridWidth, kGridRows, kPlain);
    PaintArea(StyleColumnX(), StyleRowY(), 1, 1, kCursor);
    MoveMonoCursor(StyleColumnX(), StyleRowY());
    const char key = ReadMenuKey();
    switch (key) {
      case kMenuHelp:
        ShowHelp(kHelpStyle);
        continue;
      case kMenuEnter:
        ShowStyleMark(kChosen);
        PaintArea(kIntervalX, kIntervalY, 3, 1, kChosen);
        PaintArea(kAdviceLabelX, kLinesY, kAdviceLabelWidth, 1, kPlain);
        return;
      case kMenuUp:
        --variant;
        break;
      case kMenuDown:
        ++variant;
        break;
      case kMenuLeft:
      case kMenuRight:
        // Both switch the weight column.
        variant = variant <= 4 ? variant + 4 : variant - 4;
        break;
      default:
        break;
    }
    // Up and Down run through all eight variants as one ring: Up from 5 goes to 4, the foot of the
    // first column, and Up from 1 gives 0, which becomes 8.
    if (variant < 1) variant = 8;
    if (variant > 8) variant = 1;
  }
}

void EditInterval() {
  std::string text = IntervalText(PrintSettings.LineInterval);
  EditExit exit = EditExit::kCancelled;
  EditNumber(kIntervalX, kIntervalY, 3, text, exit, kFieldText, kWindow, kFieldInsertCursor, 1);
  ParkCursor();
  // After Esc the stored interval stays untouched. An emptied field reads as 0 and is then brought
  // into the allowed range by the clamp.
  if (exit != EditExit::kCancelled) {
    PrintSettings.LineInterval = std::clamp(RealOfText(text), setting::LowReal(setting::kInterval),
                                            setting::HighReal(setting::kInterval));
  }
  // Shows the stored value in place of the typed text, so a clamped entry is seen as it was
  // accepted.
  ShowInterval();
  if (PrintSettings.Font != kNoFont) ShowLinesAdvice();
}

void EditLinesPerSheet() {
  if (PrintSettings.Font != kNoFont) ShowLinesAdvice();
  std::string text = RightAligned(PrintSettings.LinesPerSheet, 3);
  EditExit exit = EditExit::kCancelled;
  EditNumber(kLinesX, kLinesY, 3, text, exit, kFieldText, kWindow, kFieldInsertCursor, 0);
  ParkCursor();
  // An emptied field keeps the value; after Esc the text comes back as it was.
  if (text.empty()) text = std::to_string(PrintSettings.LinesPerSheet);
  PrintSettings.LinesPerSheet =
      static_cast<std::int16_t>(setting::Clamp(setting::kLines, WholeOfText(text)));
  WriteText(kLinesX, kLinesY, 3, 1, RightAligned(PrintSettings.LinesPerSheet, 3), kChosen);
}

void EditLeftMargin() {
  std::string text = RightAligned(PrintSettings.LeftMargin, 3);
  EditExit exit = EditExit::kCancelled;
  EditNumber(kMarginX, kMarginY, 3, text, exit, kFieldText, kWindow, kFieldInsertCursor, 0);
  ParkCursor();
  // Here an emptied field means no margin, unlike the lines per sheet, where it keeps the old
  // value.
  if (text.empty()) text = "0";
  const long long margin = setting::Clamp(setting::kMargin, WholeOfText(text));
  PrintSettings.LeftMargin = static_cast<std::int16_t>(margin);
  // MarginText must always hold exactly LeftMargin blanks, so the two are set together; a margin
  // of 5 gives five blanks. The clamp has to come first, as a negative number would turn into a
  // huge length.
  PrintSettings.MarginText.assign(static_cast<std::size_t>(margin), ' ');
  WriteText(kMarginX, kMarginY, 3, 1, RightAligned(PrintSettings.LeftMargin, 3), kChosen);
  ShowMarginWordEnding();
}

void ChooseNumbering(ScreenImageBuffer& menu_image) {
  std::int16_t& numbering = PrintSettings.PageNumbering;
  for (;;) {
    // This also dims the first page number.
    PaintArea(kNumberingX, 24, 18, 2, kPlain);
    // Choice 1 is on row 24 and choice 2 on row 25.
    PaintArea(kNumberingX, 23 + numbering, kNumberingWidth, 1, kCursor);
    MoveMonoCursor(kNumberingX, 23 + numbering);
    const char key = ReadMenuKey();
    switch (key) {
      case kMenuHelp:
        ShowHelp(kHelpNumberingBase + numbering);
        break;
      case kMenuUp:
        numbering = numbering <= 1 ? 2 : numbering - 1;
        break;
      case kMenuDown:
        numbering = numbering >= 2 ? 1 : numbering + 1;
        break;
      case kMenuLeft:
      case kMenuEnter:
        PaintArea(kNumberingX, 23 + numbering, kNumberingWidth, 1, kChosen);
        PaintArea(kFirstNumberX, kFirstNumberY, kFirstNumberWidth, 1, kPlain);
        // Only numbering asks for a first number. The box opens after the choice is marked, so the
        // saved screen already has the final colours.
        if (numbering == 2) FirstNumberBox(menu_image);
        return;
      default:
        break;
    }
  }
}

// Lays a box over the menu, reads the first page number and puts the menu back. menu_image is
// overwritten, so it must not hold a screen that is still needed.
void FirstNumberBox(ScreenImageBuffer& menu_image) {
  SaveScreen(menu_image);
  constexpr int kBoxX = 15, kBoxY = 18, kBoxWidth = 50;
  // The range row names the first number's range, filled to the frame.
  std::string range_row = platform::Utf8ToCp866("║ ная с заданного Вами числа (от ") +
                          std::to_string(setting::kFirstNumber.low) +
                          platform::Utf8ToCp866(" до ") +
                          std::to_string(setting::kFirstNumber.high) + ").";
  // The row is already in CP866, one byte to a character, so the size counts columns: blanks up to
  // 49, then the frame as the 50th, whatever the number of digits in the range.
  range_row.resize(kBoxWidth - 1, ' ');
  range_row += platform::Utf8ToCp866("║");
  const std::string rows[] = {
      platform::Utf8ToCp866("╔════════════════════════════════════════════════╗"),
      platform::Utf8ToCp866("║ Программа будет нумеровать листы в файле начи- ║"),
      range_row,
      platform::Utf8ToCp866("╟────────────────────────────────────────────────╢"),
      platform::Utf8ToCp866("║ Введите номер первого листа в файле            ║"),
      platform::Utf8ToCp866("╚════════════════════════════════════════════════╝"),
  };
  int y = kBoxY;
  for (const std::string& row : rows) WriteText(kBoxX, y++, kBoxWidth, 1, row, kWindow);
  std::string text = RightAligned(PrintSettings.PageNumberOffset + 1, 5);
  EditExit exit = EditExit::kCancelled;
  // Row 22 is the fifth row of the box, just after the prompt.
  EditNumber(54, 22, 6, text, exit, kFieldText, kPlain, kFieldInsertCursor, 0);
  // Esc and an emptied field both leave the old number. Otherwise an entry of 5 is stored as
  // offset 4.
  if (exit != EditExit::kCancelled && !text.empty()) {
    const long long first = setting::Clamp(setting::kFirstNumber, WholeOfText(text));
    PrintSettings.PageNumberOffset = static_cast<std::int32_t>(first - 1);
  }
  RestoreScreen(menu_image);
  // Must follow the restore, which brings back the number as it was before the box.
  ShowFirstPageNumber(kChosen);
}
