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

void PageView();
// Clears the screen, loads the page and draws it.
void ShowPage(std::int64_t page);
// Draws the current page from PageLines without loading it.
void DrawPage();
// The sheet label and, on the last sheet, its banner.
void DrawSheetLabel();
