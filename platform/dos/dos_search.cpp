// Find first / find next over a folder.
#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>

#include "platform/dos.h"
#include "platform/dos/dos_errors.h"
#include "platform/dos/dos_state.h"

namespace platform::dos {
namespace {

constexpr std::uint8_t kReadOnly = 0x01;
constexpr std::uint8_t kHidden = 0x02;
constexpr std::uint8_t kSystem = 0x04;
constexpr std::uint8_t kDirectory = 0x10;
constexpr std::uint8_t kArchive = 0x20;
// Entries with these bits are found only when the mask asks for them.
constexpr std::uint8_t kSpecialBits = kHidden | kSystem | kDirectory;

// DOS never closes a search; the oldest ones are forgotten.
constexpr std::size_t kMaxSearches = 8;

char Upper(char ch) {
  return ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 'a' + 'A') : ch;
}

// '*' any run, '?' one character, letters in any case; "*.*" is everything.
bool Matches(std::string_view pattern, std::string_view name) {
  // Taken whole, "*.*" also matches names without a dot, which the general rule below would
  // refuse.
  if (pattern == "*.*" || pattern == "*") return true;
  if (pattern.empty()) return name.empty();
  if (pattern.front() == '*') {
    // The star is tried against every length, the empty run included: for "*B" and "AB", skip 0
    // fails on A and skip 1 leaves "B", which matches.
    for (std::size_t skip = 0; skip <= name.size(); ++skip) {
      if (Matches(pattern.substr(1), name.substr(skip))) return true;
    }
    return false;
  }
  if (name.empty()) return false;
  if (pattern.front() != '?' && Upper(pattern.front()) != Upper(name.front())) return false;
  return Matches(pattern.substr(1), name.substr(1));
}

std::uint8_t AttributeOf(const std::string& host_path, const std::string& host_name,
                         std::uint64_t& size) {
  struct stat info {};
  // stat follows a symbolic link; when its target is gone, lstat describes the link itself, which
  // then counts as a system entry. If both fail, the entry is listed as a regular file of size 0,
  // read-only since no write bit is set.
  if (::stat(host_path.c_str(), &info) != 0 && ::lstat(host_path.c_str(), &info) != 0) {
    info = {};
    info.st_mode = S_IFREG;
  }
  std::uint8_t attribute = 0;
  if (S_ISDIR(info.st_mode)) {
    attribute |= kDirectory;
  } else if (S_ISREG(info.st_mode)) {
    attribute |= kArchive;
    size = static_cast<std::uint64_t>(info.st_size);
  } else {
    attribute |= kSystem;  // devices, sockets, FIFOs: nothing to print
  }
  if (host_name.starts_with('.')) attribute |= kHidden;
  if ((info.st_mode & S_IWUSR) == 0) attribute |= kReadOnly;
  return attribute;
}

int Deliver(Search& search, SearchRecord& record, int search_id) {
  // Erasing destroys the object that search refers to, so nothing may touch it afterwards. A
  // further FindNext with this id finds no entry and gets the same answer.
  if (search.next >= search.found.size()) {
    DosData.searches.erase(search_id);
    return kNoMoreFiles;
  }
  record = search.found[search.next++];
  // Stored records carry no id of their own, and the copy above has overwritten the caller's, so
  // it is set again for the next FindNext.
  record.search_id = search_id;
  return 0;
}

}  // namespace

int FindFirst(const std::string& pattern, std::uint8_t attribute_mask, SearchRecord& record) {
  // The separator stays with the folder part: "\*.*" must search the root, and an empty folder
  // part would mean the current directory.
  const std::size_t cut = pattern.find_last_of("\\/:");
  const std::string folder_part = cut == std::string::npos ? "" : pattern.substr(0, cut + 1);
  const std::string name_pattern = cut == std::string::npos ? pattern : pattern.substr(cut + 1);

  ResolvedPath folder;
  if (const int error = ResolvePath(folder_part, folder)) {
    return error == kInvalidDrive ? kPathNotFound : error;
  }
  // Opened only to learn the error, since NamesOfFolder returns an empty table for a folder it
  // cannot open.
  DIR* dir = ::opendir(folder.host_path.c_str());
  if (dir == nullptr) {
    const int error = errno;
    return error == ENOENT || error == ENOTDIR ? kPathNotFound : DosErrorFromErrno(error);
  }
  ::closedir(dir);

  Search search;
  // With mask 0x10 a plain folder passes, but a hidden one (0x12) leaves bit 0x02 and is skipped.
  // Read-only and archive bits never exclude an entry.
  const auto wanted = [&](std::uint8_t attribute) {
    return (attribute & kSpecialBits & ~attribute_mask) == 0;
  };
  // The name tables leave out the dot entries, so they are added here, except in a drive's root.
  if (!folder.components.empty() && wanted(kDirectory)) {
    for (const char* dots : {".", ".."}) {
      if (Matches(name_pattern, dots))
        search.found.push_back({.name = dots, .attribute = kDirectory});
    }
  }
  // Always re-read, so a new search sees the folder as it is now; FindNext then serves this list
  // without looking at the folder again.
  const FolderNames& names = NamesOfFolder(folder.host_path, true);
  const std::string prefix = folder.host_path == "/" ? "" : folder.host_path;
  for (const auto& [host, shown] : names.shown_by_host) {
    if (!Matches(name_pattern, shown)) continue;
    SearchRecord found{.name = shown};
    found.attribute = AttributeOf(prefix + "/" + host, host, found.size);
    if (wanted(found.attribute)) search.found.push_back(std::move(found));
  }
  if (search.found.empty()) return kNoMoreFiles;

  while (DosData.searches.size() >= kMaxSearches) DosData.searches.erase(DosData.searches.begin());
  // Ids only grow and the map is ordered by them, so its first entry is the oldest search.
  const int search_id = DosData.next_search_id++;
  return Deliver(DosData.searches[search_id] = std::move(search), record, search_id);
}

int FindNext(SearchRecord& record) {
  const auto it = DosData.searches.find(record.search_id);
  if (it == DosData.searches.end()) return kNoMoreFiles;
  return Deliver(it->second, record, record.search_id);
}

}  // namespace platform::dos
