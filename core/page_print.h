// Printing the current sheet of the page view. The view (core/page_view.h)
// calls it and shows what came of it; the printing draws nothing of the
// view's own but the stop question.
#pragma once

#include <cstdint>
#include <string>

// How the printing of a sheet ended, for the view to show it.
enum class SheetPrinted {
  kStopped,    // given up, or stopped at the question: the view stays as it is
  kLastSheet,  // the text's last sheet, no form feed after it
  kLastOfRun,  // the same, ending a print-to-end run (PrintToEnd is cleared)
  kFormFeed,   // a form feed followed: the next sheet is due on the screen
};

// Prints the sheet TextReader.CurrentPage, numbered as the view numbers it.
SheetPrinted PrintPage();

// Continuous paper: sheets of 12 inches between folds.
inline constexpr int kSheetPaper_n216 = 12 * 216;
// The paper a sheet of `lines` lines takes in the menu's font and interval
// (DerivePrintParameters has run), its number line counted when sheets are
// numbered; 0 without printer control, where the printer spaces the lines.
int SheetPaper_n216(int lines);

// A slot of PageLines as it is printed: tabs expanded when the printer is
// controlled, trailing blanks cut, at least one character kept.
std::string PrintedText(const std::string& slot);
// The line that carries a sheet's number on paper (after the margin).
std::string PageNumberLine(std::int64_t number);
