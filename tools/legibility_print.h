// Printing the legibility texts through the program's composer, as the page
// view prints a sheet: the tool's own prints and the measurements the
// clean-type reference takes from them share this.
#pragma once

#include <string>
#include <vector>

namespace legibility {

// What a text is printed in: font fast, beautiful, typewriter or
// handwritten; size 10, 12, 17 or 5 (cpi); on an Epson FX with the fast font
// downloaded, or on the graphic printer.
struct PrintChoice {
  std::string font;
  std::string size;
  bool double_strike = false;
  bool graphic = false;
};

// A line as it was printed: its characters in code page 866 as they follow
// the margin, how wide it came out in 1/240 inch from the
// print line's first position to the end of its last cell, and where its
// bytes begin in the stream.
struct PrintedLine {
  std::string text;
  int dots = 0;
  std::size_t stream_offset = 0;
};

// A printed text: the stream and its lines; end_offset is where the form
// feed after the last line begins.
struct PrintedText {
  std::string stream;
  std::vector<PrintedLine> lines;
  std::size_t end_offset = 0;
};

// Prints a UTF-8 text at the default line interval, with the paper first
// advanced as the tool's sheets start and a form feed at the end; each line
// cut where the program's own wrapping cuts it in that font and size (after
// the last blank that fits the print line). False with the reason in error.
bool PrintText(const PrintChoice& choice, const std::string& utf8_text, PrintedText& printed,
               std::string& error);

// The same for lines of code page 866 printed as they stand, unwrapped.
bool PrintLines(const PrintChoice& choice, const std::vector<std::string>& lines,
                PrintedText& printed, std::string& error);

// Writes the stream into a file (replacing it).
bool WriteStream(const PrintedText& printed, const std::string& path, std::string& error);

}  // namespace legibility
