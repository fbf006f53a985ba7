// The text-art reader: faults in the art stop the build with file and line.
#include "tools/glyph_art.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A complete, valid typewriter art with every glyph blank.
std::string BlankTypewriterArt() {
  fontart::Table t;
  t.shape = fontart::kTypewriter;
  for (auto& g : t.glyphs) g = fontart::BlankGlyph(t.shape);
  return fontart::WriteArt(t, "test");
}

// Changes the first match only. A missing pattern fails the test but returns the text unchanged,
// so the caller can go on.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
  std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

TEST(GlyphArt, WrittenArtReadsBackDotForDot) {
  fontart::Table t;
  t.shape = fontart::kFast;
  for (int code = 0; code < 256; ++code) {
    t.glyphs[code] = fontart::BlankGlyph(t.shape);
    // One dot per glyph, its place moving with the code: code 65 gets row 1, column 5, so swapped
    // rows and columns show up.
    t.glyphs[code].dots[code % 8][code % 12] = true;
  }
  fontart::Table back;
  std::string error;
  ASSERT_TRUE(fontart::ParseArt(fontart::WriteArt(t, "x"), "f", fontart::kFast, back, error))
      << error;
  for (int code = 0; code < 256; ++code) EXPECT_EQ(back.glyphs[code].dots, t.glyphs[code].dots);
}

TEST(GlyphArt, PackedColumnsPutTheTopRowInBitSeven) {
  fontart::Glyph g = fontart::BlankGlyph(fontart::kTypewriter);
  g.dots[0][1] = true;   // column 1, row 0
  g.dots[23][9] = true;  // column 9, row 23
  std::uint8_t record[30] = {};
  // Each column takes three bytes. Column 9, row 23 falls in byte 3 * 9 + 2 = 29 and, as the last
  // row of that byte, in its lowest bit, 0x01.
  fontart::PackGlyph(fontart::kTypewriter, g, record);
  EXPECT_EQ(record[3], 0x80);
  EXPECT_EQ(record[29], 0x01);
  EXPECT_EQ(fontart::UnpackGlyph(fontart::kTypewriter, record).dots, g.dots);
}

TEST(GlyphArt, FaultsAreReportedWithFileAndLine) {
  const std::string art = BlankTypewriterArt();
  // Lines of the art: 2 comment lines, then per glyph a blank line, the
  // heading and 24 rows; glyph 0's heading is line 4.
  struct Case {
    std::string text;
    std::string message;
  } cases[] = {
      {Replace(art, "# 65 A\n.|.........\n", "# 65 A\n.|........\n"),
       "t.glyphs:1694: row of 10 characters, expected 11"},
      {Replace(art, "# 65 A\n.|.........\n", "# 65 A\n.|....x....\n"),
       "t.glyphs:1694: unknown character 'x' at position 7"},
      {Replace(art, "# 65 A\n.|.........\n", "# 65 A\n"), "t.glyphs:1718: glyph 65 has 23 rows"},
      {Replace(art, "# 65 A", "# 65 B"), "t.glyphs:1693: code 65 is headed ' B', expected 'A'"},
      {Replace(art, "# 66 B", "# 67 C"), "t.glyphs:1719: expected code 66, found 67"},
      {art.substr(0, art.find("\n# 255 NBSP")), "codes 255 to 255 are missing"},
  };
  // Each text carries one fault. The last one is cut off after glyph 254, so its message names the
  // missing codes and no line.
  for (const Case& c : cases) {
    fontart::Table t;
    std::string error;
    EXPECT_FALSE(fontart::ParseArt(c.text, "t.glyphs", fontart::kTypewriter, t, error));
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
}

}  // namespace
