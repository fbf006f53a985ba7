/*
 * Prints small hand-made streams through SheetProbe and checks what it reports about the dots and
 * the job. Positions are in dots from the top left, 216 rows and 240 columns to the inch, so each
 * expected number can be worked out from the stream.
 */
#include "vprinter/sheet_probe.h"

#include <gtest/gtest.h>

#include "tests/support/printer_stream.h"
#include "vprinter/job_summary.h"

namespace vprinter_test {

using namespace printer_stream;
namespace {

using vprinter::SheetProbe;

// Lines of one full column (8 pins) at x = 0, `spacing` rows apart.
Bytes Column(int lines, int spacing) {
  // ESC 3 sets the line feed in 1/216 inch, which is one row a unit.
  return reset + Codes({ESC, '3', spacing}) +
         Repeat(BitImage('L', Codes({0xFF})) + new_line, lines);
}

TEST(SheetProbe, VerticalLineUnbrokenOnlyWhenDotsTouch) {
  // 8 pins cover rows 0..21; at 24/216 the next line's pin 1 is 3 rows below pin 8.
  const SheetProbe touching(Column(3, 24));
  EXPECT_TRUE(touching.VerticalLineUnbroken(0, 0, 0, 69));
  EXPECT_FALSE(touching.VerticalLineUnbroken(0, 0, 0, 75)) << "ends at row 69";
  EXPECT_FALSE(touching.VerticalLineUnbroken(1, 5, 0, 69)) << "other columns are empty";

  const SheetProbe gapped(Column(3, 25));
  EXPECT_FALSE(gapped.VerticalLineUnbroken(0, 0, 0, 71));
  // The first line ends at row 21 and the next starts at row 25; the result is the last dot before
  // the gap.
  EXPECT_EQ(gapped.FirstGap(0, 0, 0, 71), 21);
  EXPECT_TRUE(gapped.VerticalLineUnbroken(0, 0, 0, 71, /*max_gap=*/4));
}

TEST(SheetProbe, HighestLowestLeftmostRightmost) {
  const SheetProbe probe(reset + Codes({ESC, 'J', 10}) + Codes({ESC, '$', 5, 0}) +
                         BitImage('Z', Codes({0x40, 0, 0x01})));
  // The feed adds 10 rows and pins are 3 rows apart: 0x40 is pin 2, at 10 + 3, and 0x01 is pin 8,
  // at 10 + 21.
  EXPECT_EQ(probe.HighestDot(0, 100), 13);
  EXPECT_EQ(probe.LowestDot(0, 100), 31);
  EXPECT_EQ(probe.LeftmostDot(0, 100), 20) << "ESC $ counts 1/60 inch";
  EXPECT_EQ(probe.RightmostDot(0, 100), 22);
  EXPECT_EQ(probe.HighestDot(0, 19), std::nullopt);
  EXPECT_EQ(probe.SheetCount(), 1);
  EXPECT_EQ(SheetProbe(reset).SheetCount(), 0);
}

TEST(JobSummary, CountsEverything) {
  const SheetProbe probe(reset + BitImage('Z', Codes({0x80, 0x80})) + new_line + Codes({ESC, '~'}));
  EXPECT_EQ(vprinter::DescribeJob(probe.stats(), 1),
            "1 sheet, 1 line feed, 1 pass, 12 bytes, 1 neighbouring dot left out, "
            "1 unknown command, about 0.1 s of printing on a 9-pin FX");
}

}  // namespace
}  // namespace vprinter_test
