// The file selection: a listing of the current directory of the current
// drive in five columns of fifteen, directories first, from which the user
// enters directories and chooses the file to print.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/dos.h"

struct DirEntry {
  std::string Name;              // the whole name as the directory listing gives it
  std::uint8_t IsDirectory = 0;  // 10h for a directory, 0 otherwise
};

// Room for this many entries; of a larger directory the entries that sort
// first are kept.
inline constexpr int kDirListCapacity = 1000;

// Records 1..kDirListCapacity (index 0 unused), of which 1..n hold the
// current listing.
using DirList = std::vector<DirEntry>;

// One directory search of the current directory ("*.*", hidden, system and
// directory entries included). The state lives from the first call to the
// last of one listing.
struct DirSearch {
  platform::dos::SearchRecord record;
  int error = 0;  // DOS error that ended the search: 18 is the ordinary end
};
inline constexpr std::uint8_t kEndOfListing = 255;
// Starts (first) or continues the search; gives the next entry's name and
// returns its attribute byte, or kEndOfListing when none is left.
std::uint8_t ReadDirEntry(DirSearch& search, bool first, std::string& name);

// True when entry a belongs after entry b: a file after a directory, and
// within one kind by the names as unsigned bytes (a prefix sorts first).
bool EntryAfter(const DirEntry& a, const DirEntry& b);
// Heapsort of records 1..n in place.
void SortDirList(DirList& list, int n);

// Lets the user choose a file. file_name gets the chosen name (whole, no
// drive, no directory), or the empty string after Esc or in an empty
// directory. The directory the user ended in stays current, and the current
// device's list position is stored.
void SelectFile(std::string& file_name);

// The 12 characters a cell shows of a name: padded with blanks, and a longer
// name cut with "~" as its last shown character.
std::string CellText(const std::string& name);
