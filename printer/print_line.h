// The two calls the page view prints with: PrintString gathers the pieces of
// a line (the margin, the text), PrintLine ends it and composes it, or sends
// it as it stands when no font is chosen. A line keeps its first 255
// characters; a form feed alone is sent at once.
#pragma once

#include <string>

struct LinePrintState {
  std::string PendingLine;
  // How wide the line PrintLine printed last came out, in 1/240 inch.
  int LastLineDots = 0;
};
extern LinePrintState LinePrint;

// What the lines are printed with, derived from the print settings: the menu
// font's bytes (DeriveMenuFontBytes) and the margin's blanks
// (BuildMarginText). The opening of a text calls it before the printer is
// prepared; a front end that prints lines of its own calls it first.
void DerivePrintParameters();

void PrintString(const std::string& s);
void PrintLine(const std::string& s);
