/*
 * Words a time in seconds with units that grow with its length.
 */
#include "vprinter/print_time.h"

#include <cmath>
#include <cstdio>

namespace vprinter {

std::string FormatDuration(double seconds) {
  char text[48];
  // The negated test catches NaN as well as negative times; both give "0.0 s".
  if (!(seconds >= 0)) seconds = 0;
  // From 9.95 on, one decimal would round to 10.0, so whole seconds take over.
  if (seconds < 9.95) {
    std::snprintf(text, sizeof text, "%.1f s", seconds);
    return text;
  }
  const long whole = std::lround(seconds);
  if (whole < 60) {
    std::snprintf(text, sizeof text, "%ld s", whole);
  } else if (whole < 3600) {
    std::snprintf(text, sizeof text, "%ld min %02ld s", whole / 60, whole % 60);
  } else {
    const long minutes = std::lround(seconds / 60);
    std::snprintf(text, sizeof text, "%ld h %02ld min", minutes / 60, minutes % 60);
  }
  return text;
}

}  // namespace vprinter
