// How wide lines print: the margin and the text after the embedded commands,
// each character at its size, in 1/240 inch; and how wide the printer's line
// is. The page view marks the lines that do not fit.
#pragma once

#include <string>

#include "printer/font_byte.h"

// Measures lines in the order they would be printed, starting from the font
// in force now; the printer output's own state is left as it is.
class PrintedWidths {
 public:
  PrintedWidths();
  // The width of PrintString(margin) followed by PrintLine(line).
  int Measure(const std::string& margin, const std::string& line);

 private:
  FontByte running_;
};

// The print line of the printer on the current port, in 1/240 inch.
int PrintLineDots();
