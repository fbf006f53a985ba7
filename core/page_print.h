// Printing the current sheet of the page view.
#pragma once

enum class PrintOutcome {
  kWait,   // the view waits for a key (or prints the next sheet of a run)
  kLeave,  // a print-to-end run printed the last sheet
};

PrintOutcome PrintPage();
// The print command of the page view: the sheet, then a printer that failed
// while it was printed is asked about at once (AbortFlag set on a give-up).
PrintOutcome PrintSheetCommand();
