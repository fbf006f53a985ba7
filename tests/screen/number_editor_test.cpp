/*
 * Plays key scripts into EditNumber and compares what it hands back with what is left on the
 * screen. Edit passes the field's place, size and colours through the fixture's RunEditor, which
 * yields the run status, exit code and edited text; cells, attributes, cursor and bell count are
 * then read from the scripted platform. That state belongs to the latest run, so it has to be
 * checked before the next Edit. A script without a leaving key stops in mid-edit, while the cursor
 * is still drawn.
 */
#include "screen/number_editor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scripted.h"
#include "tests/support/editor_fixture.h"

namespace {

namespace scripted = platform::scripted;

// The main menu's colours for its fields: text 4 (20h), cursor 1 (30h),
// insert cursor 6 (6Fh).
constexpr ColourIndex kText = 4, kCursor = 1, kInsertCursor = 6;
// These are the attributes the three indexes above resolve to on a colour adapter, so both lines
// change together. They have to differ from one another, because the cursor is found by its
// attribute alone.
constexpr std::uint8_t kTextAttr = 0x20, kCursorAttr = 0x30, kInsertAttr = 0x6F;
constexpr int kX = 56, kY = 16;

class NumberEditorTest : public EditorTest {
 protected:
  Result Edit(int width, int decimals, const std::string& text, const std::string& keys,
              bool monochrome = false) {
    return RunEditor(text, keys, monochrome, [&](std::string& edited, EditExit& code) {
      EditNumber(kX, kY, width, edited, code, kText, kCursor, kInsertCursor, decimals);
    });
  }
  // Text takes the row first, while Attr and EditNumber take the column first.
  static std::string Field(int width) { return Text(kY, kX, width); }
  // Gives the cell counted from the field's left edge, not a screen column. In insert mode the
  // caller has to pass kInsertAttr, or the cursor is not found.
  static int CursorAt(int width, std::uint8_t mark = kCursorAttr) {
    return MarkedCell(kX, kY, width, 1, mark).first;
  }
};

struct Entry {
  int width;
  int decimals;
  const char* text;
  const char* keys;
  EditExit code;
  const char* result;
  const char* shown;  // the field after the return
};

TEST_F(NumberEditorTest, EntriesComeBackNormalised) {
  for (const Entry& e : std::vector<Entry>{
           {3, 1, "1.5", "<Enter>", EditExit::kDone, "1.5", "1.5"},
           {3, 1, "", "12<Enter>", EditExit::kDone, "12",
            "12 "},  // 12.0 cut to "12." loses its point
           {3, 1, "1.0", "<Enter>", EditExit::kDone, "1", "1  "},
           {3, 1, "2.25", "<Enter>", EditExit::kDone, "2.2",
            "2.2"},  // only three characters are shown
           {6, 0, "", "12.7<Enter>", EditExit::kDone, "13", "    13"},  // rounded to a whole number
           {6, 0, "", "12.5<Enter>", EditExit::kDone, "13", "    13"},  // halves away from zero
           {6, 0, "", "-2.5<Enter>", EditExit::kDone, "-3", "    -3"},
           {3, 0, "5", "<Enter>", EditExit::kDone, "5", "  5"},
           {3, 1, "", "1,5", EditExit::kDone, "1.5",
            "1.5"},  // a comma is a point; the last cell leaves
           {3, 0, "", "a1b<Enter>", EditExit::kDone, "1", "  1"},  // letters change nothing
           {3, 0, "", "<Enter>", EditExit::kDone, "", "   "},
           {3, 0, "42", "<Home><Ctrl+Y><Enter>", EditExit::kDone, "", "   "},
           {3, 0, "42", "<Home><Alt+P><Enter>", EditExit::kDone, "",
            "   "},  // scan code 19h acts as Ctrl+Y
           {3, 0, "123", "<End><Backspace><Enter>", EditExit::kDone, "13", " 13"},
           {3, 0, "123", "<Home><Del><Enter>", EditExit::kDone, "23", " 23"},
           {6, 0, "", "13<Left><Ins>2<Enter>", EditExit::kDone, "123", "   123"},
           {6, 0, "", "7 8<Enter>", EditExit::kDone, "7", "     7"},  // only the first run counts
           {4, 0, "", " 9<Enter>", EditExit::kDone, "9", "   9"},
           {3, 0, "5", "<Left>", EditExit::kBack, "5", "  5"},
           {3, 0, "5", "<Right><Right><Right>", EditExit::kDone, "5", "  5"},
           {3, 0, "5", "<Up>", EditExit::kUp, "5", "  5"},
           {3, 0, "5", "<Down>", EditExit::kDown, "5", "  5"},
           {3, 0, "5", "<PgUp>", EditExit::kPgUp, "5", "  5"},
           {3, 0, "5", "<PgDn>", EditExit::kPgDn, "5", "  5"},
           {3, 0, "5", "7<Esc>", EditExit::kCancelled, "5",
            "7 5"},  // the field still shows the typing
           {4, 0, "", "<F1><Tab>x3<Enter>", EditExit::kDone, "3", "   3"},
       }) {
    const Result r = Edit(e.width, e.decimals, e.text, e.keys);
    const std::string what = std::string(e.text) + " " + e.keys;
    // Zero means the editor returned by itself; a script that ran out first would give
    // kScriptExhausted.
    EXPECT_EQ(r.run, 0) << what;
    EXPECT_EQ(r.code, e.code) << what;
    EXPECT_EQ(r.text, e.result) << what;
    EXPECT_EQ(Field(e.width), e.shown) << what;
    // A cell still holding a cursor attribute here would mean the editor left its mark behind on
    // return.
    for (int i = 0; i < e.width; ++i) EXPECT_EQ(Attr(kX + i, kY), kTextAttr) << what << " " << i;
    EXPECT_EQ(scripted::BellCount(), 0) << what;
  }
}

TEST_F(NumberEditorTest, AlignsOnTheDecimalPoint) {
  struct Case {
    int width, decimals;
    const char* text;
    const char* shown;
  };
  // With decimals the point has a fixed cell: in width 4 with 1 decimal it is cell 2, so "3" lands
  // in cell 1 and ".5" starts in cell 2. With 0 decimals no cell is kept for a point and the
  // number ends in the last cell. The cursor starts in cell 0 even when that cell is blank.
  for (const Case& c : {Case{3, 1, "1.5", "1.5"}, Case{3, 1, "2", "2  "}, Case{3, 0, "5", "  5"},
                        Case{6, 0, "32000", " 32000"}, Case{4, 1, "3", " 3  "},
                        Case{4, 1, ".5", "  .5"}, Case{3, 0, "", "   "}}) {
    Edit(c.width, c.decimals, c.text, "");
    EXPECT_EQ(Field(c.width), c.shown) << c.text;
    EXPECT_EQ(CursorAt(c.width), 0) << c.text;
  }
}

TEST_F(NumberEditorTest, WrongEntryIsMarkedAndEditingGoesOn) {
  struct Case {
    int width, decimals;
    const char* keys;
    int mark;  // cell of the offending character
  };
  // "1-2" needs no Enter, since its third character fills the field and starts the check. In
  // "1.<Enter>" the mark is on cell 2, the empty cell where a digit was expected.
  for (const Case& c :
       {Case{3, 0, "1-2", 1}, Case{3, 1, "1.<Enter>", 2}, Case{3, 0, "-<Enter>", 1},
        Case{3, 0, ".5<Enter>", 0}, Case{3, 0, "--<Enter>", 1}, Case{3, 0, "1.-", 2}}) {
    Start(c.keys);
    std::string text;
    EditExit code = kNotSet;
    const int run = scripted::Run([&] {
      EditNumber(kX, kY, c.width, text, code, kText, kCursor, kInsertCursor, c.decimals);
    });
    // Running out of keys shows that the failed check did not end the edit.
    EXPECT_EQ(run, scripted::kScriptExhausted) << c.keys;
    EXPECT_EQ(scripted::BellCount(), 1) << c.keys;
    EXPECT_EQ(scripted::Delays(), std::vector<int>{500}) << c.keys;
    EXPECT_EQ(CursorAt(c.width), c.mark) << c.keys;  // editing goes on at that cell
    // The caller's string stays untouched while the entry is wrong.
    EXPECT_EQ(text, "") << c.keys;
  }
}

TEST_F(NumberEditorTest, WrongEntryCanBeMended) {
  // The failed check leaves the cursor on the minus in cell 1, so Del needs no moves before it and
  // "12" remains for Enter.
  const Result r = Edit(3, 0, "", "1-2<Del><Enter>");
  EXPECT_EQ(r.code, EditExit::kDone);
  EXPECT_EQ(r.text, "12");
  EXPECT_EQ(scripted::BellCount(), 1);
  // After a failed check only the entry's first run is left, and the field
  // shows just that, not the characters that were dropped.
  Edit(6, 0, "", "1-<Home><Right><Right>  5<Home><Enter>");
  // The 5 was typed into cell 4, behind two blanks, so it is not part of the run "1-" and
  // disappears.
  EXPECT_EQ(Field(6), "1-    ");
}

TEST_F(NumberEditorTest, CursorShowsTheMode) {
  Edit(6, 0, "", "1<Ins>");
  EXPECT_EQ(CursorAt(6, kInsertAttr), 1);
  Edit(6, 0, "", "1<Ins><Ins>");
  EXPECT_EQ(CursorAt(6, kCursorAttr), 1);
  // A given "12" is aligned right into cells 4 and 5, so End has no free cell after it. The typed
  // "12" below sits in cells 0 and 1, and End goes to cell 2.
  Edit(6, 0, "12", "<Home><End>");
  EXPECT_EQ(CursorAt(6), 5);  // the run reaches the end of the field
  Edit(6, 0, "", "12<Home><End>");
  EXPECT_EQ(CursorAt(6), 2);
  Edit(6, 0, "", "<End>");
  EXPECT_EQ(CursorAt(6), 0);
  // On a monochrome adapter the position is read from the hardware cursor, in screen coordinates
  // instead of field cells.
  Edit(6, 0, "", "12<Home>", true);
  EXPECT_EQ(scripted::CursorColumn(), kX);
  EXPECT_EQ(scripted::CursorRow(), kY);
}

}  // namespace
