// Printing the current sheet of the page view.
#pragma once

enum class PrintOutcome {
  kWait,   // the view waits for a key (or prints the next sheet of a run)
  kLeave,  // a print-to-end run printed the last sheet
};

PrintOutcome PrintPage();
