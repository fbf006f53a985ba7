/*
 * Turns the counters an FxInterpreter has gathered into one line of text. The main figures are
 * printed even when zero, while ignored commands, clipped columns, wrapped characters and overrun
 * sheets appear only when there are some.
 */
#include "vprinter/job_summary.h"

#include "vprinter/sheet.h"

namespace vprinter {

namespace {

std::string Count(std::uint64_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

std::string DescribeJob(const JobStats& stats, int sheets, bool neighbours_printed) {
  // The caller gives the number of sheets, because stats.sheets counts finished ones and leaves
  // out the sheet still under the head.
  std::string text = Count(static_cast<std::uint64_t>(sheets), "sheet", "sheets");
  text += ", " + Count(stats.line_feeds, "line feed", "line feeds");
  text += ", " + Count(stats.passes, "pass", "passes");
  text += ", " + Count(stats.bytes, "byte", "bytes");
  text += ", " + Count(stats.neighbour_dots, "neighbouring dot", "neighbouring dots") +
          (neighbours_printed ? " printed anyway" : " left out");
  text += ", " + Count(stats.unknown_commands, "unknown command", "unknown commands");
  if (stats.ignored_commands != 0) {
    text += ", " + Count(stats.ignored_commands, "command", "commands") + " without effect here";
  }
  if (stats.clipped_columns != 0) {
    text += ", " + Count(stats.clipped_columns, "bit-image column", "bit-image columns") +
            " beyond the print line";
  }
  if (stats.wrapped_characters != 0) {
    text += ", " + Count(stats.wrapped_characters, "character", "characters") +
            " wrapped onto a new line";
  }
  if (!stats.overrun_sheets.empty()) {
    const std::size_t count = stats.overrun_sheets.size();
    text += count == 1 ? ", sheet" : ", sheets";
    // Sheets 2 and 5 read ", sheets 2, 5 ran over their 12 inches"; the 12 is 2592 rows divided by
    // 216 to the inch.
    for (std::size_t i = 0; i < count; ++i)
      text += (i == 0 ? " " : ", ") + std::to_string(stats.overrun_sheets[i]);
    text += std::string(count == 1 ? " ran over its " : " ran over their ") +
            std::to_string(kSheetHeightRows / kDotsPerInchY) + " inches";
  }
  text += ", about " + FormatDuration(stats.time.Total()) + " of printing on a 9-pin FX";
  return text;
}

}  // namespace vprinter
