// Printing without a screen: the file opened as the main menu's "Печать"
// opens it (the printer preparation first), then its sheets printed as F2
// in the page view prints them, from a first sheet on.
#pragma once

#include <cstdint>
#include <functional>

// Sheets counted from 1 in the file; Last 0 prints to the end.
struct SheetRange {
  std::int64_t First = 1;
  std::int64_t Last = 0;
};

enum class SheetsOutcome {
  kEndOfText,  // the last sheet of the text was printed (no form feed after it)
  kRangeEnd,   // the last sheet asked for was printed, with its form feed
  kNoSheets,   // the text has no sheet in the range: nothing was printed
  kNotOpened,  // the file was not opened (empty, or it could not be opened)
  kGaveUp,     // the printer was given up
};

// Sheets printed so far and, when known, of how many; 0 when unknown.
using SheetProgress = std::function<void(std::int64_t printed, std::int64_t of)>;

// Prints the sheets of the text the opening before it has opened (OpenTextFile
// or OpenStandardInputText) and waits until the printer has taken the bytes.
// With count_sheets the text is paged through once first, for the number of
// sheets the progress reports (a file that can be read again only).
// With wrap, a line too wide for the print line goes on in the next printed
// lines at the same margin, broken after the last blank that fits (else at
// the edge); they count among the sheet's lines, and nothing of a line is
// lost however long.
SheetsOutcome PrintOpenedText(const SheetRange& range, bool count_sheets,
                              const SheetProgress& progress, bool wrap = false);
