/*
 * Checks searching folders by pattern and the names that a search gives to host files. The fixture
 * fills a folder with names that fit code page 866, names that do not and one that is not valid
 * UTF-8, and makes it current. Tests list it with different attribute masks and then open the
 * listed names, since a name from a search has to lead back to its own host file. Search state
 * lives in the caller's record, so several searches can run side by side.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <map>

#include "platform/cp866.h"
#include "platform/dos.h"
#include "tests/support/dos_test_folder.h"

namespace platform::testing {
namespace {

using namespace platform::dos;

// name (code page 866) -> attribute, for every entry a search finds.
std::map<std::string, std::uint8_t> Listing(const std::string& pattern, std::uint8_t mask) {
  std::map<std::string, std::uint8_t> found;
  SearchRecord record;
  // FindNext continues from the record that FindFirst filled; 18 marks the normal end, but other
  // errors end the loop just as quietly, giving an empty or shorter map.
  for (int error = FindFirst(pattern, mask, record); error == 0; error = FindNext(record)) {
    // Two entries with one name would merge in the map and hide a clash, so a repeated name is
    // reported first.
    EXPECT_FALSE(found.contains(record.name)) << "listed twice: " << record.name;
    found[record.name] = record.attribute;
  }
  return found;
}

std::string ReadAll(const std::string& name) {
  Handle handle = kNoHandle;
  // Returns a marker text instead of failing here, so the comparison in the test shows what went
  // wrong.
  if (Open(name, handle) != 0) return "<cannot open>";
  std::uint8_t buffer[256];
  std::size_t got = 0;
  Read(handle, buffer, got);
  Close(handle);
  return std::string(buffer, buffer + got);
}

class DosSearchTest : public DosTest {
 protected:
  void SetUp() override {
    // The base class goes first: it maps drive C, which the change of directory at the end needs.
    DosTest::SetUp();
    c_.MakeFolder("sub/inner");
    c_.MakeFolder("sub/.cache");
    c_.WriteFile("sub/plain.txt", "plain");
    c_.WriteFile("sub/.profile", "hidden");
    c_.WriteFile("sub/Документ.txt", "cyrillic");
    c_.WriteFile("sub/caf\xC3\xA9.txt", "e acute");   // é: not in code page 866
    c_.WriteFile("sub/caf_.txt", "real underscore");  // what é would be shown as
    c_.WriteFile("sub/bad\xFF.txt", "not utf-8");
    ASSERT_EQ(ChangeDirectory("sub"), 0);
  }
};

// Searches give names in code page 866 while this source is UTF-8, so the expected name is
// converted.
const std::string kDocument = Utf8ToCp866("Документ.txt");

// Attributes combine: .cache is 0x12, a directory (0x10) and hidden (0x02). It shows up only when
// the mask has both bits, so it is missing from the two lists below that ask for one of them.
TEST_F(DosSearchTest, MaskSelectsHiddenAndDirectoriesButNormalFilesAlways) {
  const std::map<std::string, std::uint8_t> all = {
      {".", 0x10},          {"..", 0x10},       {"inner", 0x10},   {".cache", 0x12},
      {"plain.txt", 0x20},  {".profile", 0x22}, {kDocument, 0x20}, {"caf_.txt", 0x20},
      {"caf_~2.txt", 0x20}, {"bad_.txt", 0x20},
  };
  // é has no equivalent and becomes "_", which would give caf_.txt, the name of a real file. The
  // real one keeps it and the other is listed as caf_~2.txt; bad_.txt clashes with nothing and
  // needs no number.
  EXPECT_EQ(Listing("*.*", 0x16), all);

  const std::map<std::string, std::uint8_t> normal = {
      {"plain.txt", 0x20},  {kDocument, 0x20},  {"caf_.txt", 0x20},
      {"caf_~2.txt", 0x20}, {"bad_.txt", 0x20},
  };
  EXPECT_EQ(Listing("*.*", 0x00), normal);
  EXPECT_EQ(Listing("*.*", 0x08), normal);  // asking for the volume label adds nothing

  auto directories = normal;
  directories.insert({{".", 0x10}, {"..", 0x10}, {"inner", 0x10}});
  EXPECT_EQ(Listing("*.*", 0x10), directories);

  auto hidden = normal;
  hidden.insert({".profile", 0x22});
  EXPECT_EQ(Listing("*.*", 0x02), hidden);
}

TEST_F(DosSearchTest, RootListsNoDots) {
  const auto root = Listing("C:\\*.*", 0x16);
  EXPECT_EQ(root, (std::map<std::string, std::uint8_t>{{"sub", 0x10}}));
}

TEST_F(DosSearchTest, ListedNamesReachTheirOwnHostFiles) {
  EXPECT_EQ(Listing("*.*", 0x16).size(), 10u);
  EXPECT_EQ(ReadAll(kDocument), "cyrillic");
  EXPECT_EQ(ReadAll("caf_.txt"), "real underscore");
  EXPECT_EQ(ReadAll("caf_~2.txt"), "e acute");
  EXPECT_EQ(ReadAll("bad_.txt"), "not utf-8");
  EXPECT_EQ(ReadAll("C:\\sub\\bad_.txt"), "not utf-8");
}

TEST_F(DosSearchTest, ListedNamesWorkWithoutAListingToo) {
  // A fresh machine that has listed nothing: the names are the same.
  ResetMachine();
  // The reset dropped the drive, so it is mapped again. Full paths are used because SetUp's change
  // of directory no longer counts.
  MountDrive({'C', c_.path(), false});
  EXPECT_EQ(ReadAll("C:\\sub\\caf_~2.txt"), "e acute");
  EXPECT_EQ(ReadAll("C:\\sub\\bad_.txt"), "not utf-8");
}

TEST_F(DosSearchTest, FoldersWithUnmappableNamesCanBeEntered) {
  c_.MakeFolder("sub/\xC3\xBCnter");  // ü
  c_.WriteFile("sub/\xC3\xBCnter/in.txt", "inside");
  const auto listing = Listing("*.*", 0x16);
  ASSERT_TRUE(listing.contains("_nter"));
  // The shown name leads back to the host folder, and later relative names are looked up inside
  // it.
  ASSERT_EQ(ChangeDirectory("_nter"), 0);
  std::string path;
  EXPECT_EQ(GetCurrentDirectory(0, path), 0);
  EXPECT_EQ(path, "C:\\sub\\_nter");
  EXPECT_EQ(ReadAll("in.txt"), "inside");
  Handle handle = kNoHandle;
  ASSERT_EQ(Create("new.txt", handle), 0);
  EXPECT_EQ(Close(handle), 0);
  // Looks on the host side: the new file must land in the original folder, not in a new one called
  // "_nter".
  EXPECT_TRUE(std::filesystem::exists(c_ / "sub/\xC3\xBCnter/new.txt"));
}

TEST_F(DosSearchTest, LongNamesAreKeptWhole) {
  const std::string long_name = "a file name of quite some length, more than twelve.text";
  c_.WriteFile("sub/" + long_name, "long");
  EXPECT_TRUE(Listing("*.*", 0x00).contains(long_name));
  EXPECT_EQ(ReadAll(long_name), "long");
}

TEST_F(DosSearchTest, SearchStateLastsAcrossCallsAndEnds) {
  SearchRecord first;
  ASSERT_EQ(FindFirst("*.*", 0x16, first), 0);
  SearchRecord other;
  // Uses a record of its own, so it must not disturb the position of the first search.
  ASSERT_EQ(FindFirst("C:\\*.*", 0x16, other), 0);  // a second search meanwhile
  EXPECT_EQ(other.name, "sub");
  EXPECT_EQ(FindNext(other), 18);
  // Starts at 1 because FindFirst already gave an entry; ten is the number of entries in the full
  // listing.
  int count = 1;
  while (FindNext(first) == 0) ++count;
  EXPECT_EQ(count, 10);
  // Asking again after the end gives 18 again and does not start over.
  EXPECT_EQ(FindNext(first), 18);
}

TEST_F(DosSearchTest, PatternsAndMissingFolders) {
  // Case does not matter in a pattern, so five lower-case .txt names match, the renamed ones
  // included.
  EXPECT_EQ(Listing("*.TXT", 0x00).size(), 5u);
  EXPECT_EQ(Listing("pl?in.*", 0x00).size(), 1u);
  SearchRecord record;
  EXPECT_EQ(FindFirst("nothing*.*", 0x16, record), 18);
  // A missing folder gives 3, while a folder without a match gives 18.
  EXPECT_EQ(FindFirst("missing\\*.*", 0x16, record), 3);
}

TEST_F(DosSearchTest, UnreadableFolderIsAccessDenied) {
  std::filesystem::permissions(c_ / "sub/inner", std::filesystem::perms::none);
  // Privileges are dropped because a privileged user could read the folder anyway; the number
  // returned names the step that failed.
  const int result = WithoutPrivileges([] {
    SearchRecord record;
    if (FindFirst("*.*", 0x16, record) != 0) return 1;  // its parent can be read
    if (FindFirst("inner\\*.*", 0x16, record) != 5) return 2;
    if (ChangeDirectory("inner") != 5) return 3;
    return 0;
  });
  EXPECT_EQ(result, 0);
}

}  // namespace
}  // namespace platform::testing
