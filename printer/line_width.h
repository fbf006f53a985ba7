// How wide lines print, in 1/240 inch: the margin and the text after the
// embedded commands, each character at its size, with the blank that opens
// every composed line; and how wide the printer's line is. The page view's
// mark, the reports of long lines and the wrapping of lines all measure here.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "printer/font_byte.h"

// A line that ParseCommands has given its font bytes (CharAttributes), as
// ComposeLine prints it with the printer in the pitch of size code
// `pitch_size`: the opening blank in that pitch, a leading form feed nothing,
// every character its cell. `pitch_size` becomes the pitch after the line.
int ComposedLineDots(const std::string& line, std::uint8_t& pitch_size);
// A line sent one to one in the mode without printer control, in the
// printer's own pitch: a tab goes on to its next tab stop, other control
// codes print nothing.
int RawLineDots(const std::string& line);

// Measures lines in the order they would be printed, starting from the font
// and the printer's pitch in force now; the printer output's own state is
// left as it is.
class PrintedWidths {
 public:
  PrintedWidths();
  // The width of PrintString(margin) followed by PrintLine(line).
  int Measure(const std::string& margin, const std::string& line);
  // How many bytes of `text` (the rest of a line of the text, tabs not yet
  // expanded) make the next printed line after `margin` on a line of
  // `line_dots`: the most that fit, broken after the last blank that fits,
  // else at the edge; at least one. They are then measured as printed.
  std::size_t Fit(const std::string& margin, std::string_view text, int line_dots);
  // The running font and the printer's pitch as one number, and back.
  std::uint64_t State() const;
  void SetState(std::uint64_t state);

 private:
  std::size_t FitRaw(const std::string& margin, std::string_view text, int line_dots) const;
  std::size_t FitComposed(const std::string& margin, std::string_view text, int line_dots);

  FontByte running_;
  std::uint8_t pitch_size_;
};

// The print line of the printer on the current port, in 1/240 inch.
int PrintLineDots();
// The print line in inches as a user reads it: "8", "13.6".
std::string PrintLineInches();
