/*
 * Checks the listing from which a text is chosen: its sort order, its twelve-character cells, and
 * the cursor, scrolling and choice on screen. The first three tests call EntryAfter, SortDirList
 * and CellText directly. The rest prepare a scripted drive, queue keys, run SelectFile until it
 * returns or the script runs out, and then look at the returned name, the screen or the position
 * left in DeviceTable[1]. The listing has 5 columns of 15 rows, filled column by column, so a page
 * holds 75 entries.
 */
#include "menus/file_selection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "platform/cp866.h"
#include "platform/dos.h"
#include "platform/scripted.h"
#include "screen/screen.h"
#include "settings/print_settings.h"
#include "tests/support/menu_fixture.h"

namespace {

// Attributes of the file selection's palette on a colour adapter.
constexpr std::uint8_t kFileCell = 0x1F;           // 0
// The high hex digit is the background and the low one the text colour, so 0x30 is black on cyan.
// The numbers at the line ends are palette entries.
constexpr std::uint8_t kCursorOnFile = 0x30;       // 1
constexpr std::uint8_t kDirectoryCell = 0x1E;      // 2
constexpr std::uint8_t kHeader = 0x31;             // 14
// Keeps the yellow text (0xE) of kDirectoryCell, so a directory can still be told from a file
// under the cursor.
constexpr std::uint8_t kCursorOnDirectory = 0x3E;  // 15

DirEntry File(const char* name) {
  return {name, 0};
}
DirEntry Dir(const char* name) {
  // 0x10 is the directory bit of a DOS attribute byte; File leaves it at 0.
  return {name, 0x10};
}

// A true result means that a belongs below b in the listing. Equal records must give false, as a
// strict order needs; otherwise a sort that swaps on true might not come to an end.
TEST(EntryAfterTest, DirectoriesFirstThenBytesThenLength) {
  struct Case {
    DirEntry a, b;
    bool after;
  };
  const Case cases[] = {
      {File("a"), Dir("z"), true},
      {Dir("z"), File("a"), false},
      {Dir("b"), Dir("a"), true},
      {Dir(".."), Dir("0"), false},   // ".." before digits and letters
      {File("ab"), File("a"), true},  // a prefix is the smaller
      {File("a"), File("ab"), false},
      {File("a"), File("a"), false},
      {File("Z"), File("a"), false},    // bytes, not letters: 'Z' < 'a'
      {File("\x80"), File("z"), true},  // unsigned: Cyrillic after Latin
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EntryAfter(c.a, c.b), c.after) << c.a.Name << " / " << c.b.Name;
  }
}

TEST(SortDirListTest, SortsRecordsOneToNInPlace) {
  // The fixed seed gives the same names in each run, so a failure can be repeated.
  std::mt19937 random(7);
  for (const int n : {0, 1, 2, 3, 10, 75, 1000}) {
    SCOPED_TRACE(n);
    // One slot more than the capacity, because the records are numbered from 1 and slot 0 holds
    // none.
    DirList list(kDirListCapacity + 1);
    list[0].Name = "unused";
    for (int i = 1; i <= n; ++i) {
      std::string name;
      // A draw of 0 to 3 gives names of 1 to 4 characters. With six characters to pick from, the
      // long lists get equal names and names that are prefixes of others.
      for (int k = static_cast<int>(random() % 4); k >= 0; --k) {
        name.push_back(static_cast<char>("aAz.\x80\xE0"[random() % 6]));
      }
      list[i] = {name, static_cast<std::uint8_t>(random() % 3 == 0 ? 0x10 : 0)};
    }
    // Puts "unused" just behind the last record, so a sort that runs one record too far can pull
    // it into the compared range. A full list has no such slot; slot 0 is then written with its
    // own value.
    list[n + 1 <= kDirListCapacity ? n + 1 : 0].Name = list[0].Name;
    std::vector<DirEntry> expected(list.begin() + 1, list.begin() + 1 + n);
    // stable_sort asks whether a goes before b, which is EntryAfter with its arguments swapped.
    std::stable_sort(expected.begin(), expected.end(),
                     [](const DirEntry& a, const DirEntry& b) { return EntryAfter(b, a); });
    SortDirList(list, n);
    for (int i = 1; i <= n; ++i) {
      EXPECT_EQ(list[i].Name, expected[i - 1].Name) << i;
      EXPECT_EQ(list[i].IsDirectory, expected[i - 1].IsDirectory) << i;
    }
    EXPECT_EQ(list[0].Name, "unused");
  }
}

// A name of 12 characters fits exactly. Of 13, the first 11 stay and "~" takes the twelfth place,
// so the cell keeps its width.
TEST(CellTextTest, PadsToTwelveAndMarksACutName) {
  EXPECT_EQ(CellText("seven.t"), "seven.t     ");
  EXPECT_EQ(CellText("twelve.chars"), "twelve.chars");
  EXPECT_EQ(CellText("thirteen.char"), "thirteen.ch~");
  EXPECT_EQ(CellText("thirteen.char").size(), 12u);
  EXPECT_EQ(CellText(""), std::string(12, ' '));
}

class FileSelectionTest : public MenuTest {
 protected:
  // Runs the selection in `folder` (relative to C:\, "" for the root) with
  // the keys; the result is what it returned in FileName.
  std::string Select(const std::string& keys, const std::string& folder = "",
                     int expected_code = 0) {
    scripted::AddKeys(keys);
    // The marker differs from the empty string that Esc returns, so a test can tell a run that
    // ended inside SelectFile from a return without a choice.
    std::string chosen = "(not returned)";
    const int code = Run([&] {
      if (!folder.empty()) platform::dos::ChangeDirectory(folder);
      SelectFile(chosen);
    });
    EXPECT_EQ(code, expected_code);
    return chosen;
  }
  // The 12 name characters of cell (column, row) of the listing.
  static std::string CellName(int column, int row) {
    // Cells takes the row first, Attr the column first. The header is on screen row 1 and the
    // columns are 15 apart, so cell (5, 15) is read from row 16, column 65.
    return Cells(row + 1, 5 + 15 * (column - 1), 12);
  }
  // Files "f001.txt" .. in a folder.
  void MakeFiles(const std::filesystem::path& folder, int count) {
    std::filesystem::create_directories(folder);
    for (int i = 1; i <= count; ++i) {
      char name[16];
      // Leading zeros make byte order equal to number order, so in a root folder with these files
      // alone entry i is Numbered(i).
      std::snprintf(name, sizeof name, "f%04d.txt", i);
      MakeFile(folder / name, "");
    }
  }
  // Must keep the format used in MakeFiles, since the tests compare this name with the one chosen.
  static std::string Numbered(int i) {
    char name[16];
    std::snprintf(name, sizeof name, "f%04d.txt", i);
    return name;
  }
};

TEST_F(FileSelectionTest, SubdirectoryListsParentThenDirectoriesThenFiles) {
  MakeFile(drive_c_ / "sub" / "z.txt");
  MakeFile(drive_c_ / "sub" / "m.txt");
  MakeFile(drive_c_ / "sub" / "A.TXT");
  std::filesystem::create_directories(drive_c_ / "sub" / "b");
  std::filesystem::create_directories(drive_c_ / "sub" / "a1");
  // Without keys the run ends at the first wait for one, which leaves the listing as first drawn.
  EXPECT_EQ(Select("", "sub", scripted::kScriptExhausted), "(not returned)");
  const std::vector<std::string> expected = {"..", "a1", "b", "A.TXT", "m.txt", "z.txt"};
  for (int r = 1; r <= 6; ++r) {
    std::string name = expected[r - 1];
    name.resize(12, ' ');
    EXPECT_EQ(CellName(1, r), name) << r;
  }
  EXPECT_EQ(CellName(1, 7), std::string(12, ' '));
  EXPECT_EQ(Cells(1, 3, 10), "  C:\\sub  ");
  EXPECT_EQ(Attr(3, 1), kHeader);
  // Cells, borders and colours.
  EXPECT_EQ(Cells(2, 3, 16), "│ ..           │");
  // The listing takes rows 2 to 16, so the bottom border is on row 17. The vertical lines stand 15
  // columns apart from column 3, the last at 3 + 5 * 15 = 78.
  EXPECT_EQ(Cells(17, 3, 17), "└──────────────┴─");
  EXPECT_EQ(Cells(17, 78, 1), "┘");
  EXPECT_EQ(Attr(4, 2), kCursorOnDirectory);
  // The cursor bar covers columns 4 to 17: the name in 5 to 16 and a blank on either side.
  EXPECT_EQ(Attr(17, 2), kCursorOnDirectory);
  EXPECT_EQ(Attr(4, 3), kDirectoryCell);
  EXPECT_EQ(Attr(4, 5), kFileCell);
  EXPECT_EQ(Attr(4, 8), kFileCell);                   // an empty cell
  EXPECT_EQ(Cells(18, 1, 80), std::string(80, ' '));  // rows below are the caller's
}

TEST_F(FileSelectionTest, CursorOnAFileAndChoosingIt) {
  MakeFile(drive_c_ / "b.txt");
  MakeFile(drive_c_ / "a.txt");
  // No Enter follows, so the run ends with the cursor still on screen and its colour can be read.
  scripted::AddKeys("<Down>");
  ASSERT_EQ(Run([] {
              std::string name;
              SelectFile(name);
            }),
            scripted::kScriptExhausted);
  EXPECT_EQ(Attr(4, 3), kCursorOnFile);
  EXPECT_EQ(Attr(4, 2), kFileCell);
  Start("");
  MakeFile(drive_c_ / "b.txt");
  MakeFile(drive_c_ / "a.txt");
  EXPECT_EQ(Select("<Down><Enter>"), "b.txt");
  EXPECT_EQ(DeviceTable[1].ListRow, 2);
}

TEST_F(FileSelectionTest, EndWithEightyEntriesShowsTheLastInTheBottomRightCell) {
  MakeFiles(drive_c_, 80);
  EXPECT_EQ(Select("<End><Enter>"), Numbered(80));
  // The last page is kept full: 80 - 75 + 1 = 6 is the entry in its first cell.
  EXPECT_EQ(DeviceTable[1].ListTop, 6);
  EXPECT_EQ(DeviceTable[1].ListColumn, 5);
  EXPECT_EQ(DeviceTable[1].ListRow, 15);
  EXPECT_EQ(CellName(1, 1), Numbered(6) + "   ");
  EXPECT_EQ(CellName(5, 15), Numbered(80) + "   ");
}

TEST_F(FileSelectionTest, PagingAndScrolling) {
  struct Case {
    int entries;
    const char* keys;
    int chosen;  // number of the entry chosen with Enter
    // Expected ListTop, the number of the entry in the upper left cell.
    int top;
  };
  // The entry number is top + 15 * (column - 1) + row - 1. Five times Right in 76 entries gives
  // 16, 31, 46, 61, and then the top moves to 16 so that column 5 shows 76. After End in 80
  // entries, Left gives 65, 50, 35, 20; a further column back would put the top at 6 - 15, so top
  // and cursor both go to 1.
  const Case cases[] = {
      // Right from column 5 scrolls by one column when an entry follows.
      {76, "<Right><Right><Right><Right><Right>", 76, 16},
      {75, "<Right><Right><Right><Right><Right>", 75, 1},  // no scroll: last cell
      // Down from the last cell of a 75-entry listing stays there.
      {75, "<End><Down>", 75, 1},
      {80, "<PgDn>", 76, 76},
      {80, "<PgDn><PgUp>", 1, 1},
      {80, "<PgDn><Up>", 75, 61},  // up over the first cell scrolls a column back
      {80, "<PgDn><Left>", 61, 61},
      {80, "<End><Home>", 1, 1},
      {80, "<End><Left><Left><Left><Left><Left>", 1, 1},  // back past the first column
      {20, "<End>", 20, 1},
      {20, "<PgDn>", 20, 1},
      {20, "<Up>", 1, 1},
      {20, "<Left>", 1, 1},
      {20, "<Right><Right>", 20, 1},  // column 3 has no entry: the last one
      {1000, "<End>", 1000, 926},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.entries) + " " + c.keys);
    // The counts fall as well as rise from case to case, so Start has to come before MakeFiles:
    // leftover files would change the numbers.
    Start("");
    MakeFiles(drive_c_, c.entries);
    EXPECT_EQ(Select(std::string(c.keys) + "<Enter>"), Numbered(c.chosen));
    EXPECT_EQ(DeviceTable[1].ListTop, c.top);
  }
}

TEST_F(FileSelectionTest, EnteringADirectoryAndComingBackStartAtTheFirstCell) {
  MakeFiles(drive_c_ / "docs", 3);
  MakeFiles(drive_c_, 30);
  // "docs" is the first entry; move to it again after scrolling away.
  EXPECT_EQ(Select("<Enter><Down><Down><Enter>"), Numbered(2));  // "..", f0001, f0002
  std::string here;
  platform::dos::GetCurrentDirectory(0, here);
  // The name is returned without a path, so the folder entered must stay current for it to be
  // found.
  EXPECT_EQ(here, "C:\\docs");
  EXPECT_EQ(DeviceTable[1].ListRow, 3);
  // Back with "..": the root listing starts at "docs", f0001 follows it.
  EXPECT_EQ(Select("<Down><Up><Enter><Down><Enter>", "C:\\docs"), Numbered(1));
  platform::dos::GetCurrentDirectory(0, here);
  EXPECT_EQ(here, "C:\\");
}

TEST_F(FileSelectionTest, EscKeepsThePositionForTheNextVisit) {
  MakeFiles(drive_c_, 10);
  EXPECT_EQ(Select("<Down><Down><Esc>"), "");
  EXPECT_EQ(DeviceTable[1].ListRow, 3);
  // Two Downs lead to entry 3, not 5, because a new run begins at the first cell again. Within the
  // run the position lasts from the first call to the second.
  scripted::AddKeys("<Down><Down><Esc><Enter>");
  std::string second;
  ASSERT_EQ(Run([&] {
              std::string first;
              SelectFile(first);  // Esc
              SelectFile(second);
            }),
            0);
  EXPECT_EQ(second, Numbered(3));
}

TEST_F(FileSelectionTest, EmptyDirectoryReturnsTheEmptyString) {
  // A root has no ".." entry, so there is nothing under the cursor and Enter gives the same result
  // as Esc.
  EXPECT_EQ(Select("<Down><End><PgDn><Right><Enter>"), "");
  EXPECT_EQ(CellName(1, 1), std::string(12, ' '));
  EXPECT_EQ(Select("<Esc>"), "");
}

TEST_F(FileSelectionTest, SavedPositionBeyondAShrunkListingStartsAtTheFirstEntry) {
  MakeFiles(drive_c_, 10);
  std::string chosen;
  scripted::AddKeys("<Enter>");
  ASSERT_EQ(Run([&] {
              // Set inside the run, because a run begins with the position at the first cell.
              DeviceTable[1].ListTop = 500;
              DeviceTable[1].ListColumn = 3;
              DeviceTable[1].ListRow = 4;
              SelectFile(chosen);
            }),
            0);
  EXPECT_EQ(chosen, Numbered(1));
  // A top within the listing but a cell past its end: the last entry.
  scripted::AddKeys("<Enter>");
  ASSERT_EQ(Run([&] {
              // The cell would be entry 2 + 15 * 2 + 4 - 1 = 35, past the 10 that exist, although
              // the top itself is valid.
              DeviceTable[1].ListTop = 2;
              DeviceTable[1].ListColumn = 3;
              DeviceTable[1].ListRow = 4;
              SelectFile(chosen);
            }),
            0);
  EXPECT_EQ(chosen, Numbered(10));
}

TEST_F(FileSelectionTest, MoreThanAThousandEntriesKeepTheThousandThatSortFirst) {
  MakeFiles(drive_c_, 5000);
  // Made last and named late in the alphabet, so it is kept for its sort order and not for when it
  // was found. With f0001 to f0999 it makes up the thousand.
  std::filesystem::create_directories(drive_c_ / "zz_dir");
  // The directory sorts first; End shows the last kept entry.
  EXPECT_EQ(Select("<End><Enter>"), Numbered(999));
  EXPECT_EQ(Select("", "", scripted::kScriptExhausted), "(not returned)");
  EXPECT_EQ(CellName(1, 1), "zz_dir      ");
  EXPECT_NE(Cells(1, 3, 76).find("(первые 1000 из 5001)"), std::string::npos);
}

TEST_F(FileSelectionTest, LongNamesAreCutOnScreenAndReturnedWhole) {
  const std::string name = "a_very_long_file_name_indeed.txt";
  MakeFile(drive_c_ / name);
  EXPECT_EQ(Select("<Enter>"), name);
  EXPECT_EQ(CellName(1, 1), "a_very_long~");
}

TEST_F(FileSelectionTest, NameWithCharactersTheCodePageLacksCanBeOpened) {
  MakeFile(drive_c_ / "日本.txt", "abc");
  const std::string chosen = Select("<Enter>");
  // The spelling of the returned name is left open; what counts is that it opens the file.
  ASSERT_FALSE(chosen.empty());
  platform::dos::Handle handle = platform::dos::kNoHandle;
  ASSERT_EQ(scripted::Run([&] { ASSERT_EQ(platform::dos::Open(chosen, handle), 0); }), 0);
}

TEST_F(FileSelectionTest, VanishedCurrentDirectoryFallsBackToItsParent) {
  MakeFile(drive_c_ / "kept.txt");
  MakeFile(drive_c_ / "gone" / "x.txt");
  std::string chosen;
  scripted::AddKeys("<Enter>");
  const std::filesystem::path gone = drive_c_ / "gone";
  ASSERT_EQ(Run([&] {
              platform::dos::ChangeDirectory("gone");
              // The folder has to exist for ChangeDirectory, so it is removed after that call and
              // before the listing is read.
              std::filesystem::remove_all(gone);
              SelectFile(chosen);
            }),
            0);
  EXPECT_EQ(chosen, "kept.txt");
  EXPECT_EQ(scripted::BellCount(), 1);
  std::string here;
  platform::dos::GetCurrentDirectory(0, here);
  EXPECT_EQ(here, "C:\\");
}

TEST_F(FileSelectionTest, UnreadableRootShowsAnEmptyListing) {
  // A removable drive whose folder is gone.
  scripted::Start("");
  const std::filesystem::path folder = scripted::MountTempDrive('A', true);
  // The drive stays mounted while the folder behind it goes, so there is no parent to fall back
  // to.
  std::filesystem::remove_all(folder);
  EXPECT_EQ(Select("<Down><End><Enter>"), "");
}

TEST_F(FileSelectionTest, BurstsOfKeysKeepTheCursorOnAnEntry) {
  MakeFiles(drive_c_, 170);
  MakeFiles(drive_c_ / "d1", 3);
  // Enter is left out, so the listing stays that of the root: 170 files and "d1", 171 entries.
  const char* keys[] = {"<Up>",  "<Down>", "<Left>", "<Right>", "<Home>",
                        "<End>", "<PgUp>", "<PgDn>", "x",       "<F2>"};
  std::mt19937 random(11);
  std::string script;
  for (int i = 0; i < 600; ++i) script += keys[random() % 10];
  EXPECT_EQ(Select(script + "<Esc>"), "");
  const DeviceEntry& entry = DeviceTable[1];
  // The entry under the cursor, from the three saved values: top 6, column 5, row 15 would give 6
  // + 60 + 14 = 80.
  const int record = entry.ListTop + 15 * (entry.ListColumn - 1) + entry.ListRow - 1;
  EXPECT_GE(record, 1);
  EXPECT_LE(record, 171);
  EXPECT_GE(entry.ListColumn, 1);
  EXPECT_LE(entry.ListColumn, 5);
  EXPECT_GE(entry.ListRow, 1);
  EXPECT_LE(entry.ListRow, 15);
}

TEST_F(FileSelectionTest, PaletteIsPutBack) {
  MakeFile(drive_c_ / "a.txt");
  scripted::AddKeys("<Enter>");
  std::array<std::uint8_t, 16> before{}, after{};
  int depth_before = 0, depth_after = 0;
  ASSERT_EQ(Run([&] {
              before = Screen.ColourPalette;
              depth_before = Screen.PaletteDepth;
              std::string name;
              SelectFile(name);
              after = Screen.ColourPalette;
              depth_after = Screen.PaletteDepth;
            }),
            0);
  EXPECT_EQ(before, after);
  // Equal colours alone would not show a saved palette level left behind.
  EXPECT_EQ(depth_before, depth_after);
}

}  // namespace
