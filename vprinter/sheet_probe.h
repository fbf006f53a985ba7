// For tests: prints a byte stream on the virtual printer in memory and answers
// questions about the sheets.
//
// Positions are on the printer's grid: x in 1/240 inch from the first print
// position of the carriage (ESC "Z" column k of a line started at the left
// margin lies at x = k, ESC "L" column k at x = 2k, text character n at pica
// starts at x = 24n), y in 1/216 inch from the top of the sheet (the head's
// top pin starts at y = 0; pin p of a pass at head row h lies at h + 3p).
// Sheets are numbered from 0; the last one is the sheet in progress when the
// stream ends, counted only if it holds dots (with the next one if the last
// pass hangs over the end of the sheet).
//
//   const auto probe = vprinter::SheetProbe(stream);
//   EXPECT_TRUE(probe.VerticalLineUnbroken(/*x_from=*/100, /*x_to=*/101, 0, 60));
//   EXPECT_EQ(probe.NeighbourDots(), 0u);
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "vprinter/fx_interpreter.h"
#include "vprinter/sheet.h"

namespace vprinter {

class SheetProbe {
 public:
  explicit SheetProbe(const std::vector<std::uint8_t>& stream, PrinterOptions options = {});
  explicit SheetProbe(const std::string& stream, PrinterOptions options = {});

  int SheetCount() const { return static_cast<int>(sheets_.size()); }
  const Sheet& SheetAt(int sheet) const;

  bool DotAt(int x, int y, int sheet = 0) const;
  // Number of dots in the rectangle [x_from, x_to] x [y_from, y_to].
  int DotsIn(int x_from, int x_to, int y_from, int y_to, int sheet = 0) const;
  // Rows of the highest and lowest dot within columns [x_from, x_to].
  std::optional<int> HighestDot(int x_from, int x_to, int sheet = 0) const;
  std::optional<int> LowestDot(int x_from, int x_to, int sheet = 0) const;
  // Columns of the leftmost and rightmost dot within rows [y_from, y_to].
  std::optional<int> LeftmostDot(int y_from, int y_to, int sheet = 0) const;
  std::optional<int> RightmostDot(int y_from, int y_to, int sheet = 0) const;

  // A vertical line within columns [x_from, x_to] is unbroken from y_top to
  // y_bottom when no two successive dots in it, nor y_top and the first dot,
  // nor the last dot and y_bottom, are more than max_gap rows apart (3 rows:
  // round dots of 1/72 inch just touch). FirstGap gives the row where the
  // first gap starts, nothing when the line is unbroken.
  bool VerticalLineUnbroken(int x_from, int x_to, int y_top, int y_bottom, int max_gap = 3,
                            int sheet = 0) const;
  std::optional<int> FirstGap(int x_from, int x_to, int y_top, int y_bottom, int max_gap = 3,
                              int sheet = 0) const;

  // Dots the head could not fire in neighbouring columns (left out unless
  // PrinterOptions::print_neighbours).
  std::uint64_t NeighbourDots() const { return stats_.neighbour_dots; }
  const JobStats& stats() const { return stats_; }
  // The head when the stream ended: carriage column and top pin row.
  int head_x() const { return head_x_; }
  int head_y() const { return head_y_; }

  // The sheet as text for failure messages: '#' a dot, '.' none, one line a row.
  std::string Picture(int x_from, int x_to, int y_from, int y_to, int sheet = 0) const;

 private:
  void Run(const std::uint8_t* bytes, std::size_t count, PrinterOptions options);

  std::vector<Sheet> sheets_;
  JobStats stats_;
  int head_x_ = 0;
  int head_y_ = 0;
};

}  // namespace vprinter
