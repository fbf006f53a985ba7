// Printing the current sheet of the page view.
#pragma once

#include <cstdint>
#include <string>

enum class PrintOutcome {
  kWait,   // the view waits for a key (or prints the next sheet of a run)
  kLeave,  // a print-to-end run printed the last sheet
};

PrintOutcome PrintPage();

// Continuous paper: sheets of 12 inches between folds.
inline constexpr int kSheetPaper_n216 = 12 * 216;
// The paper a sheet of `lines` lines takes in the menu's font and interval
// (DeriveMenuFontBytes has run), its number line counted when sheets are
// numbered; 0 without printer control, where the printer spaces the lines.
int SheetPaper_n216(int lines);

// A slot of PageLines as it is printed: tabs expanded when the printer is
// controlled, trailing blanks cut, at least one character kept.
std::string PrintedText(const std::string& slot);
// The line that carries a sheet's number on paper (after the margin).
std::string PageNumberLine(std::int64_t number);
// The print command of the page view: the sheet, then a printer that failed
// while it was printed is asked about at once (AbortFlag set on a give-up).
PrintOutcome PrintSheetCommand();
