// Printing without a screen: the file opened as the main menu's "Печать"
// opens it (the printer preparation first), then its sheets printed as F2
// in the page view prints them, from a first sheet on.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

// Sheets counted from 1 in the file; Last 0 prints to the end.
struct SheetRange {
  std::int64_t First = 1;
  std::int64_t Last = 0;
  friend bool operator==(const SheetRange&, const SheetRange&) = default;
};
// The sheets to print: ranges in ascending order that neither overlap nor
// touch (as a pipe is read once, from its start on).
using SheetRanges = std::vector<SheetRange>;

// What of the ranges asked for the text did not have.
struct SheetsShortfall {
  std::int64_t sheets = 0;          // the text's sheets, when it fell short
  std::vector<SheetRange> cut;      // printed only up to the text's last sheet
  std::vector<SheetRange> missing;  // none of their sheets is in the text
};

enum class SheetsOutcome {
  kEndOfText,  // the last sheet of the text was printed (no form feed after it)
  kRangeEnd,   // the last sheet asked for was printed, with its form feed
  kNoSheets,   // the text has no sheet in the ranges: nothing was printed
  kNotOpened,  // the file was not opened (empty, or it could not be opened)
  kGaveUp,     // the printer was given up
};

// Sheets printed so far and, when known, of how many; 0 when unknown.
using SheetProgress = std::function<void(std::int64_t printed, std::int64_t of)>;

// Prints the sheets of the ranges of the text the opening before it has
// opened (OpenTextFile or OpenStandardInputText) and waits until the printer
// has taken the bytes; `shortfall` tells what of the ranges the text lacked.
// With count_sheets the text is paged through once first, for the number of
// sheets the progress reports (a file that can be read again only).
// With wrap, a line too wide for the print line goes on in the next printed
// lines at the same margin, broken after the last blank that fits (else at
// the edge); they count among the sheet's lines, and nothing of a line is
// lost however long.
SheetsOutcome PrintOpenedText(const SheetRanges& ranges, bool count_sheets,
                              const SheetProgress& progress, SheetsShortfall& shortfall,
                              bool wrap = false);
