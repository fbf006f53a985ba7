// The clean-type reference of the legibility tool: a text set in a clean
// TrueType monospace (DejaVu Sans Mono), laid out as the program prints it in
// a dot font, so that what the OCR makes of it is the most the dot fonts can
// be read at that size.
#pragma once

#include <string>

#include "tools/legibility_print.h"

namespace legibility {

// Draws the text as PrintText prints it in the choice's font, size and
// strike (the same lines, cells, line pitch and first line): every character
// scaled into its printed cell with its capitals as high as the font's, box
// drawing as the font prints it (vertical strokes continued through the line
// gap, horizontal ones through the cell), on sheets of the virtual printer's
// paper at 240 pixels an inch, thresholded to black and white. Writes
// OUT_PREFIX-001.png, -002.png, ... (as many sheets as the print fills).
// False with the reason in error.
bool DrawCleanType(const PrintChoice& choice, const std::string& utf8_text,
                   const std::string& out_prefix, std::string& error);

}  // namespace legibility
