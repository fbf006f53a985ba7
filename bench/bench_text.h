// The text the benchmarks print and page through: sheets of 63 lines of 80
// characters, Russian (code page 866) and Latin words mixed, the same text on
// every run, so that the program and the reference tools see the same bytes.
#pragma once

#include <string>
#include <vector>

namespace bench {

inline constexpr int kSheetLines = 63;
inline constexpr int kLineChars = 80;

// Line `index` of the text (0-based): exactly kLineChars code page 866 bytes,
// no line end, never starting with a sheet break character or a blank and
// never ending with a blank, with no backslash (the commands' control
// character).
std::string TextLine(long index);

// `sheets` sheets of lines, each line followed by CR LF.
std::string TextSheets(int sheets);

}  // namespace bench
