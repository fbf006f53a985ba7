/*
 * Plays key scripts into EditText, which edits a rectangle of cells as one running text. Edit goes
 * through the fixture's RunEditor and returns the run status, exit code and text, while Area and
 * CursorCell look at the screen the latest run left behind. Tests of cursor movement use scripts
 * without a leaving key, because the cursor mark is taken away when the editor returns. Tests of
 * the text end their script with Enter or with a key that leaves at an edge.
 */
#include "screen/text_editor.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/scripted.h"
#include "tests/support/editor_fixture.h"

namespace {

namespace scripted = platform::scripted;

// Colours 0, 9 and 10: text 1Fh, cursor 2Fh, insert cursor 4Fh.
constexpr ColourIndex kText = 0, kCursor = 9, kInsertCursor = 10;
// CursorCell searches for these values, so they have to match the palette entries of the indexes
// above and differ from one another.
constexpr std::uint8_t kTextAttr = 0x1F, kCursorAttr = 0x2F, kInsertAttr = 0x4F;
constexpr int kX = 20, kY = 8;

class TextEditorTest : public EditorTest {
 protected:
  Result Edit(int width, int height, const std::string& text, const std::string& keys,
              bool monochrome = false) {
    return RunEditor(text, keys, monochrome, [&](std::string& edited, EditExit& code) {
      EditText(kX, kY, width, height, edited, code, kText, kCursor, kInsertCursor);
    });
  }
  // The area's characters, row by row.
  static std::string Area(int width, int height) {
    // Rows are joined without a separator: "abcef " from a 3 by 2 area means the rows "abc" and
    // "ef ".
    std::string cells;
    for (int row = 0; row < height; ++row) cells += Text(kY + row, kX, width);
    return cells;
  }
  // Where the cursor mark is, as (col, row) inside the area, or (-1, -1).
  static std::pair<int, int> CursorCell(int width, int height, std::uint8_t mark = kCursorAttr) {
    return MarkedCell(kX, kY, width, height, mark);
  }
};

TEST_F(TextEditorTest, OneCellField) {
  struct Case {
    const char* keys;
    EditExit code;
    const char* text;
  };
  // The single cell is first and last at once, so every move leaves the field. Typing x fills the
  // last cell and gives kDone; Backspace deletes the backslash and leaves backwards with kBack.
  for (const Case& c :
       {Case{"x", EditExit::kDone, "x"}, Case{"<Enter>", EditExit::kDone, "\\"},
        Case{"<Del><Enter>", EditExit::kDone, ""}, Case{"<Backspace>", EditExit::kBack, ""},
        Case{"<Esc>", EditExit::kCancelled, "\\"}, Case{"<Up>", EditExit::kUp, "\\"},
        Case{"<Down>", EditExit::kDown, "\\"}, Case{"<Left>", EditExit::kBack, "\\"},
        Case{"<Right>", EditExit::kDone, "\\"}, Case{"<PgUp>", EditExit::kPgUp, "\\"},
        Case{"<PgDn>", EditExit::kPgDn, "\\"}}) {
    const Result r = Edit(1, 1, "\\", c.keys);
    EXPECT_EQ(r.run, 0) << c.keys;
    EXPECT_EQ(r.code, c.code) << c.keys;
    EXPECT_EQ(r.text, c.text) << c.keys;
    EXPECT_EQ(Attr(kX, kY), kTextAttr) << c.keys;  // the cursor mark is taken away
  }
}

TEST_F(TextEditorTest, EscKeepsTheTextThoughTheScreenShowsTheTyping) {
  const Result r = Edit(5, 1, "xyz", "ab<Esc>");
  EXPECT_EQ(r.code, EditExit::kCancelled);
  EXPECT_EQ(r.text, "xyz");
  // Typing overwrote x and y on the screen, and z stayed. The caller's string was not changed by
  // that.
  EXPECT_EQ(Area(5, 1), "abz  ");
}

TEST_F(TextEditorTest, CursorWrapsBetweenRowsAndLeavesAtTheEdges) {
  // Ten steps from column 0 of a row ten cells wide end in column 0 of the second row.
  Edit(10, 2, "abc", "<Right><Right><Right><Right><Right><Right><Right><Right><Right><Right>");
  EXPECT_EQ(CursorCell(10, 2), std::make_pair(0, 1));
  Edit(10, 2, "abc", "<Right><Right><Right><Right><Right><Right><Right><Right><Right><Right><Up>");
  EXPECT_EQ(CursorCell(10, 2), std::make_pair(0, 0));
  const Result up = Edit(10, 2, "abc",
                         "<Right><Right><Right><Right><Right><Right><Right><Right><Right><Right>"
                         "<Up><Up>");
  EXPECT_EQ(up.code, EditExit::kUp);
  EXPECT_EQ(up.text, "abc");
  Edit(10, 2, "abc", "<Down><Left>");
  EXPECT_EQ(CursorCell(10, 2), std::make_pair(9, 0));
  EXPECT_EQ(Edit(10, 2, "abc", "<Down><Down>").code, EditExit::kDown);
  // Down reaches the last row, nine steps reach its last cell, and the tenth has nowhere to go, so
  // it leaves with kDone.
  std::string to_the_end = "<Down>";
  for (int i = 0; i < 10; ++i) to_the_end += "<Right>";
  EXPECT_EQ(Edit(10, 2, "abc", to_the_end).code, EditExit::kDone);
  EXPECT_EQ(Edit(10, 2, "abc", "<Left>").code, EditExit::kBack);
}

TEST_F(TextEditorTest, TypingOverwritesOrInserts) {
  EXPECT_EQ(Edit(10, 1, "abc", "<Right>x<Enter>").text, "axc");
  EXPECT_EQ(Edit(10, 1, "abc", "<Right><Ins>x<Enter>").text, "axbc");
  // No character follows Ins here, so the script stops with the insert cursor still on the cell.
  Edit(10, 1, "abc", "<Right><Ins>");
  EXPECT_EQ(CursorCell(10, 1, kInsertAttr), std::make_pair(1, 0));
  // Inserting into a full area loses the character in its last cell.
  EXPECT_EQ(Edit(3, 2, "abcdef", "<Ins>x<Enter>").text, "xabcde");
  // Typing into the last cell leaves the field.
  const Result last = Edit(3, 1, "abc", "<Right><Right>z");
  EXPECT_EQ(last.code, EditExit::kDone);
  EXPECT_EQ(last.text, "abz");
}

TEST_F(TextEditorTest, DeletePullsTheRestBack) {
  // Del removes the b under the cursor in column 1. Backspace from column 2 removes the same b to
  // its left, so both scripts give "acdef", with d pulled up from the second row.
  EXPECT_EQ(Edit(3, 2, "abcdef", "<Right><Del><Enter>").text, "acdef");
  EXPECT_EQ(Edit(3, 2, "abcdef", "<Right><Right><Backspace><Enter>").text, "acdef");
  // Backspace in column 0 deletes the row's first character and goes on to
  // the last cell of the row above.
  Edit(3, 2, "abcdef", "<Down><Backspace>");
  EXPECT_EQ(Area(3, 2), "abcef ");
  EXPECT_EQ(CursorCell(3, 2), std::make_pair(2, 0));
  // From column 1, Ctrl+Y removes "bc" and keeps what stands before the cursor.
  EXPECT_EQ(Edit(10, 1, "abc", "<Right><Ctrl+Y><Enter>").text, "a");
  EXPECT_EQ(Area(10, 1), "a         ");
}

TEST_F(TextEditorTest, WordMovesStopOnDelimiters) {
  struct Case {
    const char* text;
    const char* keys;
    std::pair<int, int> cursor;
  };
  // The literal is split because c and d are hexadecimal digits, and the escape would otherwise
  // swallow them. Both strings are declared outside the loop because the cases hold pointers into
  // them.
  const std::string yo =
      "ab\xF0"
      "cd";  // Ё separates words
  const std::string er =
      "ab\xE0"
      "cd ef";  // р is a letter
  // A move right ends on the cell after a word, a move left on the delimiter before one, or on the
  // first cell if there is none. In "abc  def" the cursor starts on c in column 2, and Tab crosses
  // both blanks and "def" to column 8. In "a,b c.d" Ctrl+Left from column 7 stops on the point in
  // column 5.
  for (const Case& c : {
           Case{"abc def", "<Tab>", {3, 0}},
           Case{"abc def", "<Tab><Tab>", {7, 0}},
           Case{"abc def", "<Ctrl+Right><Ctrl+Right>", {7, 0}},
           Case{"abc  def", "<Right><Right><Tab>", {8, 0}},
           Case{yo.c_str(), "<Tab>", {2, 0}},
           Case{er.c_str(), "<Tab>", {5, 0}},
           Case{"abcdefghijklmnopqrst", "<Tab>", {9, 1}},  // runs to the last cell
           Case{"abc def", "<End><Ctrl+Left>", {3, 0}},
           Case{"abc def", "<End><Shift+Tab><Shift+Tab>", {0, 0}},
           Case{"abc defghi jk", "<Down><Ctrl+Left>", {3, 0}},  // across the row end
           Case{"a,b c.d", "<End><Ctrl+Left>", {5, 0}},
       }) {
    Edit(10, 2, c.text, c.keys);
    EXPECT_EQ(CursorCell(10, 2), c.cursor) << c.text << " " << c.keys;
  }
}

TEST_F(TextEditorTest, EndGoesAfterTheLastCharacter) {
  struct Case {
    const char* text;
    const char* keys;
    std::pair<int, int> cursor;
  };
  // End works from the cursor's row. If that row is blank it falls back to the row above, so "ab"
  // gives column 2 of the first row even after Down. An empty area sends the cursor to its first
  // cell.
  for (const Case& c : {
           Case{"ab", "<End>", {2, 0}},
           Case{"ab", "<Down><End>", {2, 0}},
           Case{"", "<Down><End>", {0, 0}},
           Case{"abcdefghij", "<Down><End>", {0, 1}},  // after a last column
           Case{"abcdefghij", "<End>", {9, 0}},        // the row's last cell is not looked at
           Case{"abcdefghijk", "<Down><End>", {1, 1}},
       }) {
    Edit(10, 2, c.text, c.keys);
    EXPECT_EQ(CursorCell(10, 2), c.cursor) << c.text << " " << c.keys;
  }
}

TEST_F(TextEditorTest, ReadBackDropsTrailingBlanksOnly) {
  // Leading and inner blanks are part of the text; blanks after the last character cannot be told
  // from unused cells.
  EXPECT_EQ(Edit(10, 2, "  a b  ", "<Enter>").text, "  a b");
  EXPECT_EQ(Edit(10, 2, "", "<Enter>").text, "");
  // At most 253 characters come back from a larger area.
  const Result big = Edit(80, 4, std::string(255, 'x'), "<Enter>");
  EXPECT_EQ(big.text, std::string(253, 'x'));
}

TEST_F(TextEditorTest, MonochromeMovesTheHardwareCursor) {
  // The hardware cursor is given in screen coordinates, so the move to column 2 of the second row
  // is added to the area's corner.
  Edit(10, 2, "abc", "<Down><Right><Right>", true);
  EXPECT_EQ(scripted::CursorColumn(), kX + 2);
  EXPECT_EQ(scripted::CursorRow(), kY + 1);
}

}  // namespace
