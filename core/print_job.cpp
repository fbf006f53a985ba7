#include "core/print_job.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <optional>
#include <string_view>

#include "core/page_print.h"
#include "core/page_view.h"
#include "printer/line_width.h"
#include "printer/printer_port.h"
#include "reader/text_reader.h"
#include "settings/print_settings.h"
#include "settings/run_flags.h"

namespace {

// Brings the page view forward to sheet `first`, as the "+" search does;
// false when the text has fewer sheets.
bool GoToSheet(std::int64_t first) {
  if (first == TextReader.CurrentPage) return true;
  if (first <= TextReader.KnownPages) {
    ShowPage(first);
  } else if (!TextReader.EndOfText) {
    SkipToPage(first);
    ShowPage(TextReader.CurrentPage + 1);
  }
  return TextReader.CurrentPage == first;
}

// The number of sheets, by paging through the whole text once.
std::int64_t CountSheets() {
  ShowPage(1);
  if (TextReader.EndOfText) return 1;
  SkipToPage(std::numeric_limits<std::int64_t>::max() / 2);
  return TextReader.KnownPages;
}

// The reader cuts the text into printed lines while it is installed: from the
// font and the printer's pitch in force when the sheets are first read.
class WrappedLines {
 public:
  WrappedLines() {
    auto widths = std::make_shared<PrintedWidths>();
    const int line_dots = PrintLineDots();
    TextReader.Wrap = {
        [widths, line_dots](std::string_view text) {
          return widths->Fit(PrintSettings.MarginText, text, line_dots);
        },
        [widths] { return widths->State(); },
        [widths](std::uint64_t state) { widths->SetState(state); },
    };
  }
  ~WrappedLines() { TextReader.Wrap = {}; }
  WrappedLines(const WrappedLines&) = delete;
  WrappedLines& operator=(const WrappedLines&) = delete;
};

}  // namespace

SheetsOutcome PrintOpenedText(const SheetRanges& ranges, bool count_sheets,
                              const SheetProgress& progress, SheetsShortfall& shortfall,
                              bool wrap) {
  shortfall = {};
  if (RunFlags.AbortFlag != 0 || TextReader.TextFile == platform::dos::kNoHandle)
    return SheetsOutcome::kNotOpened;
  std::optional<WrappedLines> wrapped;
  if (wrap) wrapped.emplace();
  std::int64_t of = 0;
  if (count_sheets) {
    const std::int64_t sheets = CountSheets();
    for (const SheetRange& range : ranges) {
      const std::int64_t last = range.Last == 0 ? sheets : std::min(range.Last, sheets);
      of += std::max<std::int64_t>(last - range.First + 1, 0);
    }
  }
  ShowPage(1);

  std::int64_t printed = 0;
  SheetsOutcome outcome = SheetsOutcome::kNoSheets;
  std::size_t next = 0;
  for (; next < ranges.size(); ++next) {
    const SheetRange& range = ranges[next];
    if (!GoToSheet(std::max<std::int64_t>(range.First, 1))) {
      shortfall.sheets = TextReader.CurrentPage;
      break;
    }
    RunFlags.PrintToEnd = 1;
    for (;;) {
      RunFlags.AbortFlag = 0;
      const std::int64_t sheet = TextReader.CurrentPage;
      const PrintOutcome printed_sheet = PrintSheetCommand();
      if (RunFlags.AbortFlag != 0) return SheetsOutcome::kGaveUp;
      ++printed;
      if (progress) progress(printed, of == 0 ? 0 : std::max(of, printed));
      // Without a screen nobody answers the not-ready box: the port is waited
      // for after every sheet, so no more than a sheet waits in memory.
      WaitPrinterReady();
      if (RunFlags.AbortFlag != 0) return SheetsOutcome::kGaveUp;
      if (printed_sheet == PrintOutcome::kLeave) {
        outcome = SheetsOutcome::kEndOfText;
        if (range.Last != 0 && sheet < range.Last) {
          shortfall.sheets = sheet;
          shortfall.cut.push_back(range);
        }
        break;
      }
      if (range.Last != 0 && sheet >= range.Last) {
        RunFlags.PrintToEnd = 0;
        outcome = SheetsOutcome::kRangeEnd;
        break;
      }
    }
    if (outcome == SheetsOutcome::kEndOfText) {
      ++next;
      if (next < ranges.size() && shortfall.sheets == 0) shortfall.sheets = TextReader.CurrentPage;
      break;
    }
  }
  for (; next < ranges.size(); ++next) shortfall.missing.push_back(ranges[next]);
  return outcome;
}
