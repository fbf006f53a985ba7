// The lines of the texts printed in this run that came out wider than the
// printer's line, by text, for the report after printing.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

struct LongLinesOfText {
  std::string File;              // FileName when they were printed
  std::string LineInches;        // the print line they did not fit: "8"
  std::set<std::int64_t> Lines;  // numbers of the lines in the file
};

struct LongLinesState {
  std::vector<LongLinesOfText> Texts;  // in the order they were first printed
};
extern LongLinesState LongLines;

inline void ResetLongLines() {
  LongLines = LongLinesState{};
}

// Counts line `line` of the text FileName names, just printed wider than the
// print line (a line printed again counts once).
void NoteLongLine(std::int64_t line);
// "12 lines wider than the 8-inch line, their ends are lost (first: line 34)".
std::string DescribeLongLines(const LongLinesOfText& text);
// The end-of-run lines: "NAME: " and the description, for each text.
std::vector<std::string> LongLineSummaries();
