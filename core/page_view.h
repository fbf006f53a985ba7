// The page view: the open file shown sheet by sheet, with its paging,
// sheet search and print commands.
#pragma once

#include <cstdint>

struct PageViewerState {
  std::uint8_t LastKey = 0;
  // CurrentPage + PageNumberOffset: the number the sheet carries on screen
  // and on paper.
  std::int64_t PrintedPageNumber = 0;
  // The line shown on the sheet label's row is wider than the print line.
  bool LabelRowMarked = false;
};
extern PageViewerState PageViewer;

inline void ResetPageViewer() {
  PageViewer = PageViewerState{};
}

enum class PrintOutcome {
  kWait,   // the view waits for a key (or prints the next sheet of a run)
  kLeave,  // a print-to-end run printed the last sheet
};

// The print command of the page view: the sheet (core/page_print.h), the
// view brought up to date (the last sheet's label, or the next sheet after
// the form feed), then a printer that failed while it was printed is asked
// about at once (AbortFlag set on a give-up).
PrintOutcome PrintSheetCommand();

void PageView();
// Clears the screen, loads the page and draws it.
void ShowPage(std::int64_t page);
// Draws the current page from PageLines without loading it.
void DrawPage();
// The sheet label and, on the last sheet, its banner.
void DrawSheetLabel();
