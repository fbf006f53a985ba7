// The state of the DOS stand-in: drives, open files, directory searches.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/dos.h"
#include "platform/dos/host_names.h"
#include "platform/drives.h"
#include "platform/text_encoding.h"

namespace platform::dos {

// One folder below a drive's root: its host name and the name shown for it.
struct PathComponent {
  std::string host;
  std::string shown;
};

struct Drive {
  std::string host_root;  // without a trailing slash, "" for the host's "/"
  bool removable = false;
  // A drive only the program's own path names: no drive of the machine holds
  // the program's folder. It cannot be selected, listed or asked about.
  bool hidden = false;
  std::vector<PathComponent> current;  // the drive's current directory
};

struct OpenFile {
  int fd = -1;       // host descriptor, or -1 for a printer device
  int printer = -1;  // 0..2 for "LPT1".."LPT3"
  // A file opened for reading is read ahead in large pieces, as a disk cache
  // would: the program reads 4096-byte records, and a host call for each
  // would cost more than the program's own work on them.
  bool read_ahead = false;
  std::uint64_t position = 0;
  std::uint64_t ahead_offset = 0;
  std::vector<std::uint8_t> ahead;
  // Standard input read as it comes: `ahead` holds its text (in code page
  // 866, converted as it is read) from ahead_offset on, and stream_ended
  // tells that nothing more will come.
  bool stream = false;
  bool stream_ended = false;
  std::shared_ptr<text::Cp866Stream> converter;
};

struct Search {
  std::vector<SearchRecord> found;
  std::size_t next = 0;
};

// A text file that was read in another encoding, for the summary.
using ConvertedText = TextOutcome;

struct DosState {
  std::array<std::optional<Drive>, 26> drives;
  char current_drive = 0;  // 'A'..'Z', 0 while no drive is mapped
  std::map<Handle, OpenFile> files;
  Handle next_handle = 5;  // 0..4 are the standard devices on DOS
  std::map<int, Search> searches;
  int next_search_id = 1;
  std::map<std::string, FolderNames> folder_names;  // by host folder path
  std::uint64_t read_calls = 0;
  std::uint64_t seek_calls = 0;
  std::uint64_t disk_reset_calls = 0;
  std::uint64_t sector_read_calls = 0;
  // The encoding of text files: recognised when empty.
  std::optional<text::Encoding> text_encoding;
  std::vector<ConvertedText> converted_texts;  // one entry per host file
  std::optional<StartFile> start_file;         // the file the program was started with
};
extern DosState DosData;

// Closes every open file and forgets drives, searches and names.
void ResetDos();

// The drive of a letter ('a'..'z' too), or nullptr when it is not mapped.
// A hidden drive is found here, for paths that name it.
Drive* DriveOf(char letter);
// The drive of a letter as the user may reach it: nullptr for a hidden one.
Drive* VisibleDriveOf(char letter);
// Mounts a host folder on the last free letter as a hidden drive; returns
// the letter, 0 when every letter is taken.
char MountHiddenDrive(const std::string& host_folder);
// The host path of a folder below a drive's root.
std::string HostPath(const Drive& drive, const std::vector<PathComponent>& components);
// The names of a host folder; re-read when refresh is set or when unknown.
const FolderNames& NamesOfFolder(const std::string& host_folder, bool refresh);

// A DOS path resolved on the host.
struct ResolvedPath {
  char drive = 0;
  std::vector<PathComponent> components;  // from the drive's root
  std::string host_path;
};
// Resolves a DOS path ("C:\a\b", "b", "..\x") against the current directory
// of its drive; 0 or a DOS error (15 unmapped drive, 3 above the root,
// 21 removable drive not loaded).
int ResolvePath(const std::string& dos_path, ResolvedPath& resolved);
// True when the host path is a folder that can be searched.
bool IsFolder(const std::string& host_path);
// "C:\a\b" for a drive and components.
std::string DosPath(char drive, const std::vector<PathComponent>& components);

}  // namespace platform::dos

namespace platform::dos {

// The drive and folders of a host path; false when no drive holds it.
bool MapHostPath(const std::string& host_path, char& letter,
                 std::vector<PathComponent>& components);

}  // namespace platform::dos
