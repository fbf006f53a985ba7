// The glyph block: its layout and the design rules the renderers rely on.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "tests/support/font_test_support.h"

namespace {

using fontart::TableShape;
using fonttest::Dot;
using fonttest::GlyphOf;
using fonttest::InkRows;
using fonttest::Record;

// Skips three bytes for each lead column, then asks that every byte left in the record be zero. A
// glyph therefore counts as blank even when its reference slot is filled.
bool RecordBlank(const TableShape& t, int code) {
  const std::uint8_t* r = Record(t, code);
  // The reference slot of the 24-row tables is never printed.
  return std::all_of(r + 3 * t.lead_columns, r + t.record_bytes, [](auto b) { return b == 0; });
}

TEST(FontTables, BlockHoldsTheFiveTablesBackToBack) {
  EXPECT_EQ(FontTables().size(), 61440u);
  std::size_t offset = 0;
  for (const TableShape* t : fonttest::kAllTables) {
    // Each table has to begin at the byte where the one before it ended, so the order of
    // kAllTables must be the order in the block.
    EXPECT_EQ(t->offset, offset) << t->name;
    offset += 256u * t->record_bytes;
  }
  EXPECT_EQ(offset, kFontTablesSize);
  EXPECT_EQ(kHandwrittenFontOffset, fontart::kHandwritten.offset);
  EXPECT_EQ(kHandwrittenBoldFontOffset, fontart::kHandwrittenBold.offset);
  EXPECT_EQ(kBeautifulFontOffset, fontart::kBeautiful.offset);
  EXPECT_EQ(kTypewriterFontOffset, fontart::kTypewriter.offset);
}

TEST(FontTables, FastCapitalAIsDrawnOnHalfColumns) {
  // The first eleven bytes read the same from both ends, and no two adjacent bytes share a set
  // bit: 0x1C and 0x22, for example, have none in common. That keeps one pin from firing in two
  // neighbouring columns.
  const std::array<std::uint8_t, 12> a = {0x02, 0x1C, 0x22, 0x48, 0x80, 0x08,
                                          0x80, 0x48, 0x22, 0x1C, 0x02, 0x00};
  const std::uint8_t* r = Record(fontart::kFast, 65);
  EXPECT_TRUE(std::equal(a.begin(), a.end(), r));
}

TEST(FontTables, BlankCodesHaveNoDots) {
  for (const TableShape* t : fonttest::kAllTables) {
    bool fast = t == &fontart::kFast;
    EXPECT_TRUE(RecordBlank(*t, 0)) << t->name;
    EXPECT_TRUE(RecordBlank(*t, 32)) << t->name;
    // The hard space prints blank everywhere but in the fast font.
    EXPECT_EQ(RecordBlank(*t, 255), !fast) << t->name;
  }
}

TEST(FontTables, EveryOtherCodeHasAGlyphInEveryTable) {
  for (const TableShape* t : fonttest::kAllTables) {
    for (int code = 1; code < 255; ++code) {
      // Code 32 is blank by design, and 0 and 255 lie outside the loop; the test above covers all
      // three.
      if (code == 32) continue;
      EXPECT_FALSE(RecordBlank(*t, code)) << t->name << " code " << code;
    }
  }
}

TEST(FontTables, FastRecordsLeaveTheirTwelfthByteEmpty) {
  int used = 0;
  // The comparison adds 1 for each code whose last byte, at index 11, holds a dot; up to three
  // such codes are accepted.
  for (int code = 0; code < 256; ++code) used += Record(fontart::kFast, code)[11] != 0;
  EXPECT_LE(used, 3);
}

TEST(FontTables, TwentyFourRowGlyphsCarryTheReferenceColumn) {
  for (const TableShape* t :
       {&fontart::kHandwritten, &fontart::kHandwrittenBold, &fontart::kTypewriter}) {
    int marked = 0;
    for (int code = 0; code < 256; ++code) {
      const std::uint8_t* r = Record(*t, code);
      // Adds 1 only when all three bytes of the reference column match. The limit below lets up to
      // six of the 256 records differ.
      marked += r[0] == 2 && r[1] == 9 && r[2] == 1;
    }
    EXPECT_GE(marked, 250) << t->name;
  }
}

// The arms of each box-drawing character: up, down, left, right; 0 none,
// 1 single, 2 double.
struct Box {
  int code;
  const char* arms;
};
// The codes run from 179 to 218 without a gap. Code 181 with "1120" has single arms up and down, a
// double arm to the left and none to the right.
constexpr Box kBoxes[] = {
    {179, "1100"}, {180, "1110"}, {181, "1120"}, {182, "2210"}, {183, "0210"}, {184, "0120"},
    {185, "2220"}, {186, "2200"}, {187, "0220"}, {188, "2020"}, {189, "2010"}, {190, "1020"},
    {191, "0110"}, {192, "1001"}, {193, "1011"}, {194, "0111"}, {195, "1101"}, {196, "0011"},
    {197, "1111"}, {198, "1102"}, {199, "2201"}, {200, "2002"}, {201, "0202"}, {202, "2022"},
    {203, "0222"}, {204, "2202"}, {205, "0022"}, {206, "2222"}, {207, "1022"}, {208, "2011"},
    {209, "0122"}, {210, "0211"}, {211, "2001"}, {212, "1002"}, {213, "0102"}, {214, "0201"},
    {215, "2211"}, {216, "1122"}, {217, "1010"}, {218, "0101"}};

// Columns here count from 1, as Dot takes them. In the fast font a single stroke stands in column
// 6 and a double one in columns 5 and 8, so the two kinds share no column.
struct Strokes {
  const TableShape* table;
  int single_column;
  int double_columns[2];
};
// The vertical stroke columns that the gap fill between lines continues.
constexpr Strokes kStrokes[] = {{&fontart::kFast, 6, {5, 8}},
                                {&fontart::kBeautiful, 12, {9, 16}},
                                {&fontart::kTypewriter, 5, {3, 7}},
                                {&fontart::kHandwritten, 12, {8, 16}},
                                {&fontart::kHandwrittenBold, 12, {8, 16}}};

bool ColumnFull(const TableShape& t, const fontart::Glyph& g, int column, int from, int to) {
  for (int r = from; r <= to; ++r)
    if (!Dot(t, g, r, column)) return false;
  return true;
}

TEST(FontTables, VerticalBoxStrokesSitInTheirColumnsThroughTheFullHeight) {
  for (const Strokes& s : kStrokes) {
    const TableShape& t = *s.table;
    fontart::Glyph bar = GlyphOf(t, 179), dbl = GlyphOf(t, 186);
    for (int c = 1; c <= t.glyph_columns; ++c) {
      // Only a stroke column may be full. The equality works both ways: every other column needs
      // at least one gap, though it may still hold some dots.
      bool single = c == s.single_column;
      bool twin = c == s.double_columns[0] || c == s.double_columns[1];
      EXPECT_EQ(ColumnFull(t, bar, c, 0, t.rows - 1), single) << t.name << " column " << c;
      EXPECT_EQ(ColumnFull(t, dbl, c, 0, t.rows - 1), twin) << t.name << " column " << c;
    }
    for (const Box& b : kBoxes) {
      fontart::Glyph g = GlyphOf(t, b.code);
      // Anything but '1' yields the double pair, '0' included, so each caller must rule out a
      // missing arm first.
      auto columns_of = [&](char arm) {
        return arm == '1' ? std::vector<int>{s.single_column}
                          : std::vector<int>{s.double_columns[0], s.double_columns[1]};
      };
      if (b.arms[0] != '0') {
        for (int c : columns_of(b.arms[0])) {
          EXPECT_TRUE(Dot(t, g, 0, c) && Dot(t, g, 1, c)) << t.name << " code " << b.code;
        }
      }
      if (b.arms[1] != '0') {
        for (int c : columns_of(b.arms[1])) {
          EXPECT_TRUE(Dot(t, g, t.rows - 1, c) && Dot(t, g, t.rows - 2, c))
              << t.name << " code " << b.code;
        }
      }
      // Nothing reaches the top or bottom edge outside the stroke columns.
      for (int c = 1; c <= t.glyph_columns; ++c) {
        bool up = b.arms[0] != '0' && std::ranges::count(columns_of(b.arms[0]), c) > 0;
        bool down = b.arms[1] != '0' && std::ranges::count(columns_of(b.arms[1]), c) > 0;
        // The edge rows must match exactly. For 183, "0210", the top row is empty, and the bottom
        // row has dots in both double columns and nowhere else.
        EXPECT_EQ(Dot(t, g, 0, c), up) << t.name << " code " << b.code << " column " << c;
        EXPECT_EQ(Dot(t, g, t.rows - 1, c), down) << t.name << " code " << b.code;
      }
    }
  }
}

TEST(FontTables, HorizontalBoxStrokesReachTheFirstAndLastColumn) {
  for (const Strokes& s : kStrokes) {
    const TableShape& t = *s.table;
    for (const Box& b : kBoxes) {
      fontart::Glyph g = GlyphOf(t, b.code);
      // Where strokes are dotted on every other column they keep the parity
      // of the last column, so on the left they may start in column 2.
      auto edge_rows = [&](int column, int next) {
        // Counts rows, not dots: a row with ink in either column adds 1. Passing the same column
        // twice, as for the right edge, allows no shift.
        int n = 0;
        for (int r = 0; r < t.rows; ++r) n += Dot(t, g, r, column) || Dot(t, g, r, next);
        return n;
      };
      // The arm digit doubles as the number of rows expected: for 181, "1120", two rows on the
      // left and none on the right.
      int want_left = b.arms[2] - '0', want_right = b.arms[3] - '0';
      // A single stroke crosses the edge column on one row, a double on two.
      EXPECT_EQ(edge_rows(1, 2), want_left) << t.name << " code " << b.code;
      EXPECT_EQ(edge_rows(t.glyph_columns, t.glyph_columns), want_right)
          << t.name << " code " << b.code;
    }
  }
}

// Control-code pictographs, shading, blocks and double-line box drawing may
// set dots side by side; nothing else may in the fonts printed at 240 dots per
// inch, where the printer drops the second of two neighbouring dots.
bool MayHaveNeighbours(int code) {
  if (code < 32 || code == 127 || (code >= 176 && code <= 178) || (code >= 219 && code <= 223))
    return true;
  // One double arm exempts the whole character: 181, "1120", may have neighbours, while 196,
  // "0011", has single arms only and may not.
  for (const Box& b : kBoxes)
    if (b.code == code) return std::string(b.arms).find('2') != std::string::npos;
  return false;
}

TEST(FontTables, FastGlyphsNeverSetNeighbouringDots) {
  for (int code = 0; code < 256; ++code) {
    if (MayHaveNeighbours(code)) continue;
    EXPECT_FALSE(fonttest::HasNeighbours(fontart::kFast, GlyphOf(fontart::kFast, code)))
        << "code " << code;
  }
}

TEST(FontTables, HandwrittenGlyphsKeepDotsApartNearlyEverywhere) {
  for (const TableShape* t : {&fontart::kHandwritten, &fontart::kHandwrittenBold}) {
    int crowded = 0;
    for (int code = 0; code < 256; ++code)
      if (!MayHaveNeighbours(code)) crowded += fonttest::HasNeighbours(*t, GlyphOf(*t, code));
    EXPECT_LE(crowded, 4) << t->name;
  }
}

TEST(FontTables, BoldHandwritingDoublesTheStrokesOfTheNormalHand) {
  for (int code = 0; code < 256; ++code) {
    fontart::Glyph normal = GlyphOf(fontart::kHandwritten, code);
    fontart::Glyph bold = GlyphOf(fontart::kHandwrittenBold, code);
    int normal_dots = 0, bold_dots = 0;
    for (int r = 0; r < 24; ++r)
      for (int c = 0; c < 25; ++c) {
        // Bold must contain each dot of the normal glyph: the check fails only where the normal
        // hand has a dot and the bold one has none. This holds for all 256 codes.
        EXPECT_TRUE(!normal.At(r, c) || bold.At(r, c)) << "code " << code;
        normal_dots += normal.At(r, c);
        bold_dots += bold.At(r, c);
      }
    bool ruled = code >= 176 && code <= 223;
    bool letter = (code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z') ||
                  (code >= 'a' && code <= 'z') || (code >= 128 && code < 176) ||
                  (code >= 224 && code < 248);
    // Shading, blocks and box drawing keep the same dot count. Together with the containment
    // checked above, this makes the bold glyph identical to the normal one.
    if (ruled) {
      EXPECT_EQ(bold_dots, normal_dots) << "code " << code;
    } else if (letter) {
      // Letters and digits must gain at least one dot. Codes in neither group, such as
      // punctuation, only have to contain the normal glyph.
      EXPECT_GT(bold_dots, normal_dots) << "code " << code;
    }
  }
}

// Rows of each font's cap line, x-height, baseline and descender line, and
// where a letter with a descender has its body.
struct Metrics {
  // Rows count from 0. The cap line has no field because it is row 0 in every font listed.
  const TableShape* table;
  int x_row, base_row, descender_row, raised_x_row;
};
// In the typewriter font capitals fill rows 0 to 19, small letters 9 to 19 and descending letters
// 9 to 23, the last of its 24 rows.
constexpr Metrics kMetrics[] = {{&fontart::kFast, 2, 6, 7, 2},
                                {&fontart::kBeautiful, 5, 14, 15, 5},
                                {&fontart::kTypewriter, 9, 19, 23, 9},
                                {&fontart::kHandwritten, 6, 19, 23, 6}};

TEST(FontTables, LettersStandOnTheBaselineOfTheirFont) {
  // Capitals, small letters and letters with descenders in code page 866.
  const int capitals[] = {'E', 'H', 'N', 0x85 /* Е */, 0x8D /* Н */, 0x98 /* Ш */};
  const int smalls[] = {'n', 'u', 'x', 0xA8 /* и */, 0xAD /* н */, 0xE8 /* ш */};
  const int descending[] = {'p', 'q', 0xE0 /* р */, 0xE3 /* у */};
  for (const Metrics& m : kMetrics) {
    const TableShape& t = *m.table;
    for (int code : capitals) {
      auto [top, bottom] = InkRows(t, GlyphOf(t, code));
      EXPECT_EQ(top, 0) << t.name << " code " << code;
      EXPECT_EQ(bottom, m.base_row) << t.name << " code " << code;
    }
    for (int code : smalls) {
      auto [top, bottom] = InkRows(t, GlyphOf(t, code));
      EXPECT_EQ(top, m.x_row) << t.name << " code " << code;
      EXPECT_EQ(bottom, m.base_row) << t.name << " code " << code;
    }
    for (int code : descending) {
      auto [top, bottom] = InkRows(t, GlyphOf(t, code));
      EXPECT_EQ(top, m.raised_x_row) << t.name << " code " << code;
      EXPECT_EQ(bottom, m.descender_row) << t.name << " code " << code;
    }
  }
}

}  // namespace
