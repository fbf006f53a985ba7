#include "core/page_view.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>
#include <string>

#include "core/page_print.h"
#include "dialogs/help.h"
#include "platform/console.h"
#include "platform/cp866.h"
#include "platform/keyboard.h"
#include "platform/program_state.h"
#include "printer/line_width.h"
#include "printer/printer_port.h"
#include "reader/text_reader.h"
#include "screen/number_editor.h"
#include "screen/screen.h"
#include "screen/window.h"
#include "settings/print_settings.h"
#include "settings/run_flags.h"

PageViewerState PageViewer;

namespace {

const platform::StateReset kReset{ResetPageViewer};

constexpr int kShownLines = 24;
constexpr int kHelpTopic = 100;

constexpr ColourIndex kPageColour = 0;
constexpr ColourIndex kLabelColour = 4;
constexpr ColourIndex kKeyNameColour = 6;
constexpr ColourIndex kWarningColour = 10;
constexpr ColourIndex kLegendColour = 15;
constexpr ColourIndex kSearchTextColour = 8;
constexpr ColourIndex kSearchCursorColour = 10;

constexpr const char* kLegend =
    " PgDn,PgUp листание║+ поиск листа║F10 печ.листа║F2 печать до конца║Esc выход ";
constexpr const char* kLastSheetBanner = "   П О С Л Е Д Н И Й   Л И С Т   ";
// In the frame to the right of a line wider than the printer's line; on the
// sheet label's row, which covers the frame, right after the label's number.
constexpr const char* kTooLongMark = "►";
constexpr int kMarkColumn = 79;
constexpr int kLabelRow = 5;
// The label's number: four places at least, its last digit in column 79.
constexpr int kLabelDigits = 4;
constexpr int kLabelNumberEndColumn = 79;
constexpr int kLabelRowMarkColumn = 80;

// The key names inside the legend: column and width on row 1.
struct LegendKey {
  int column;
  int width;
};
constexpr std::array<LegendKey, 5> kLegendKeys = {{
    {3, 9},   // PgDn,PgUp
    {22, 1},  // +
    {36, 3},  // F10
    {50, 2},  // F2
    {69, 3},  // Esc
}};

// What the view does after a command.
enum class Next { kWait, kLeave };

void ClearPageScreen() {
  DrawWindow(1, 1, 80, 25, kPageColour, "");
}

std::string RightAligned(std::int64_t number, std::size_t places) {
  std::string digits = std::to_string(number);
  if (digits.size() < places) digits.insert(0, places - digits.size(), ' ');
  return digits;
}

// The text as a whole number, 0 when it is not one; too large a number
// counts as the largest.
std::int64_t WholeNumber(const std::string& text) {
  std::size_t start = text.find_first_not_of(' ');
  if (start == std::string::npos) return 0;
  std::int64_t value = 0;
  const char* first = text.data() + start;
  const char* last = text.data() + text.size();
  const auto [end, error] = std::from_chars(first, last, value);
  if (error == std::errc::result_out_of_range)
    return *first == '-' ? std::numeric_limits<std::int64_t>::min() / 2
                         : std::numeric_limits<std::int64_t>::max() / 2;
  if (error != std::errc() || end != last) return 0;
  return value;
}

// A printer that failed while the sheet was printed is shown at once, not
// at the next opening; giving up there keeps the view on the sheet.
Next PrintCurrentSheet() {
  const PrintOutcome outcome = PrintSheetCommand();
  if (RunFlags.AbortFlag != 0) return Next::kWait;
  return outcome == PrintOutcome::kLeave ? Next::kLeave : Next::kWait;
}

// The "+" field takes as many digits as the highest sheet number the view
// can come to: the search's limit, or the text's last sheet when the text is
// too short to have that many (a sheet takes one byte at least), or the
// sheet shown; four at least, as the label has. It covers the label's number,
// ending where the number does.
int SearchFieldWidth() {
  const std::int64_t sheets =
      static_cast<std::int64_t>(std::min<std::uint64_t>(kSearchPageLimit, TextReader.FileSize + 1));
  const std::int64_t highest =
      std::max(sheets + PrintSettings.PageNumberOffset, PageViewer.PrintedPageNumber);
  return std::max(kLabelDigits, static_cast<int>(std::to_string(highest).size()));
}

void SearchSheet() {
  std::string text;
  EditExit exit_code = EditExit::kDone;
  const int width = SearchFieldWidth();
  EditNumber(kLabelNumberEndColumn - width + 1, kLabelRow, width, text, exit_code,
             kSearchTextColour, kSearchCursorColour, kSearchCursorColour, 0);
  const bool cancelled = exit_code == EditExit::kCancelled;
  if (cancelled) text = std::to_string(PageViewer.PrintedPageNumber);

  std::int64_t target =
      std::max<std::int64_t>(WholeNumber(text) - PrintSettings.PageNumberOffset, 1);
  // A typed number goes no further than the search limit; Esc stays on the
  // current sheet, even when paging has gone beyond the limit.
  if (!cancelled) target = std::min(target, kSearchPageLimit);

  if (target <= TextReader.KnownPages) {
    ShowPage(target);
  } else if (TextReader.EndOfText) {
    ClearPageScreen();
    DrawPage();
  } else {
    SkipToPage(target);
    ShowPage(TextReader.CurrentPage + 1);
  }
}

// An extended key; its scan code is in LastKey.
Next ExtendedKey() {
  switch (PageViewer.LastKey) {
    case platform::kScanF1:
      ShowHelp(kHelpTopic);
      return Next::kWait;
    case platform::kScanUp:
    case platform::kScanPgUp:
      ShowPage(std::max<std::int64_t>(TextReader.CurrentPage - 1, 1));
      return Next::kWait;
    case platform::kScanDown:
    case platform::kScanPgDn:
      if (TextReader.EndOfText) return Next::kLeave;
      ShowPage(TextReader.CurrentPage + 1);
      return Next::kWait;
    case platform::kScanF10:
      return PrintCurrentSheet();
    case platform::kScanF2:
      RunFlags.PrintToEnd = 1;
      return PrintCurrentSheet();
    default:
      return Next::kWait;
  }
}

}  // namespace

PrintOutcome PrintSheetCommand() {
  PageViewer.PrintedPageNumber = TextReader.CurrentPage + PrintSettings.PageNumberOffset;
  const SheetPrinted printed = PrintPage();
  if (printed == SheetPrinted::kLastSheet || printed == SheetPrinted::kLastOfRun) {
    DrawSheetLabel();
  } else if (printed == SheetPrinted::kFormFeed) {
    ShowPage(TextReader.CurrentPage + 1);
  }
  WaitWhilePrinterFailed();
  return printed == SheetPrinted::kLastOfRun ? PrintOutcome::kLeave : PrintOutcome::kWait;
}

void DrawSheetLabel() {
  PageViewer.PrintedPageNumber = TextReader.CurrentPage + PrintSettings.PageNumberOffset;
  const std::string label =
      platform::Utf8ToCp866(" Лист ") + RightAligned(PageViewer.PrintedPageNumber, kLabelDigits);
  // A number of five digits or more grows the label to the left; it always
  // ends where a four-digit one does, one blank before the screen's edge.
  const int width = std::max<int>(11, static_cast<int>(label.size()) + 1);
  WriteText(81 - width, kLabelRow, width, 1, label, kLabelColour);
  if (PageViewer.LabelRowMarked)
    WriteText(kLabelRowMarkColumn, kLabelRow, 1, 1, platform::Utf8ToCp866(kTooLongMark),
              kPageColour);
  if (TextReader.EndOfText)
    WriteText(22, 24, 33, 1, platform::Utf8ToCp866(kLastSheetBanner), kWarningColour);
}

void DrawPage() {
  WriteText(2, 1, 77, 1, platform::Utf8ToCp866(kLegend), kLegendColour);
  for (const LegendKey& key : kLegendKeys) PaintArea(key.column, 1, key.width, 1, kKeyNameColour);

  const std::string frame = platform::Utf8ToCp866("║");
  const std::string too_long = platform::Utf8ToCp866(kTooLongMark);
  // Widths as F10 would print the sheet now: from the font in force, the
  // number line first when the sheet carries one.
  PrintedWidths widths;
  const int line_dots = PrintLineDots();
  const std::int64_t number = TextReader.CurrentPage + PrintSettings.PageNumberOffset;
  if (TextReader.NumberingActive && number != 1)
    widths.Measure("", PrintSettings.MarginText + PageNumberLine(number));
  const PageLineSlots& slots = *TextReader.PageLines;
  PageViewer.LabelRowMarked = false;
  for (int i = 1; i <= kShownLines; ++i) {
    // The closing line stands right after the last line; a text line that
    // looks the same is shown as text.
    if (i == TextReader.LineCount && slots[i] == BottomBorder()) {
      WriteText(1, i + 1, 80, 1, slots[i], kPageColour);
      break;
    }
    const bool wider = i < TextReader.LineCount &&
                       widths.Measure(PrintSettings.MarginText, PrintedText(slots[i])) > line_dots;
    WriteText(1, i + 1, 79, 1, frame + WithTabsExpanded(slots[i]), kPageColour);
    WriteText(kMarkColumn, i + 1, 1, 1, wider ? too_long : frame, kPageColour);
    if (i + 1 == kLabelRow) PageViewer.LabelRowMarked = wider;
  }
  DrawSheetLabel();
}

void ShowPage(std::int64_t page) {
  // On a console without a screen the sheet is only loaded: nobody would see
  // it drawn.
  if (!platform::HasScreen()) {
    LoadPage(page);
    return;
  }
  ClearPageScreen();
  LoadPage(page);
  DrawPage();
}

void PageView() {
  ShowPage(1);
  for (;;) {
    RunFlags.AbortFlag = 0;
    Next next = Next::kWait;
    if (RunFlags.PrintToEnd == 1) {
      next = PrintCurrentSheet();
    } else {
      // A printer that fails while the sheet is looked at (a print command
      // failing once its job is over) is shown at once, not at the next print.
      while (!platform::WaitKeyOrPrinterFailure(PrintSettings.PrinterPort)) {
        WaitWhilePrinterFailed();
        RunFlags.AbortFlag = 0;
      }
      const platform::BiosKey key = platform::ReadBiosKey();
      PageViewer.LastKey = key.extended() ? key.scan : key.character;
      if (key.extended()) {
        next = ExtendedKey();
      } else if (key.character == '+') {
        SearchSheet();
      } else if (key.character == platform::kEsc) {
        next = Next::kLeave;
      }
    }
    if (next == Next::kLeave) return;
  }
}
