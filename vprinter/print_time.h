// How long a 9-pin Epson FX takes over what it prints: the figures of the
// model in one place (vprinter/README.md gives their sources).
//
// Text is printed bidirectionally and logic seeking, so a line of text costs
// only the time its characters take; bit images are printed left to right
// only, so a line that held one costs the head's return as well. Paper moves
// with a start and a stop, then at its continuous speed.
#pragma once

#include <string>

namespace vprinter {

struct PrintTimeModel {
  // Characters a second at pica, elite and condensed in single strike; the
  // head keeps the rate of matrix columns at every pitch.
  static constexpr double kCharactersPerSecond = 160;
  // Emphasized: the head runs at half speed so that a pin can fire again one
  // matrix column later. Double width: a character takes two cells.
  static constexpr double kEmphasizedFactor = 0.5;
  static constexpr double kDoubleWidthFactor = 0.5;
  // Double strike prints a line twice.
  static constexpr double kDoubleStrikePasses = 2;

  // Head speed in inches a second while printing a bit image: 16 for 60
  // dots an inch and for double speed at 120 (ESC "Y"), 8 for the others.
  static constexpr double kFullHeadSpeed = 16;
  static constexpr double kHalfHeadSpeed = 8;
  static double ImageHeadSpeed(int dots_per_inch, bool double_speed) {
    return dots_per_inch == 60 || (dots_per_inch == 120 && double_speed) ? kFullHeadSpeed
                                                                         : kHalfHeadSpeed;
  }

  // The head's return to the left margin after a bit-image line.
  static constexpr double kReturnInchesPerSecond = 16;

  // Paper: a start and stop for every move, then the continuous speed.
  static constexpr double kFeedStartStopSeconds = 0.024;
  static constexpr double kFeedInchesPerSecond = 2.2;
  static double FeedSeconds(int rows_216) {
    return rows_216 <= 0 ? 0 : kFeedStartStopSeconds + rows_216 / 216.0 / kFeedInchesPerSecond;
  }
};

// The estimated time of a job by what took it.
struct PrintTime {
  double text_seconds = 0;    // characters
  double image_seconds = 0;   // bit-image columns
  double return_seconds = 0;  // the head's returns after bit-image lines
  double feed_seconds = 0;    // line feeds, ESC "J", form feeds
  double Total() const { return text_seconds + image_seconds + return_seconds + feed_seconds; }
};

// "1 h 02 min", "3 min 05 s", "12 s", "0.4 s".
std::string FormatDuration(double seconds);

}  // namespace vprinter
