// Drives, current directories, the removable-media query and the disk probe.
#include <limits.h>
#include <stdlib.h>
#include <unistd.h>

#include "platform/dos.h"
#include "platform/dos/dos_errors.h"
#include "platform/dos/dos_state.h"
#include "platform/drives.h"
#include "platform/host/host_paths.h"

namespace platform::dos {
namespace {

// BIOS disk status (AH) values.
constexpr int kDiskOk = 0x00;
constexpr int kDiskBadCommand = 0x01;  // no such drive
constexpr int kDiskTimeOut = 0x80;     // drive not ready: no medium

// Numbers count from 1, with 0 for the current drive: 3 gives 'A' + 2 = 'C'. Anything outside
// 0..26 gives nullptr, which each caller turns into its own error.
Drive* DriveOfNumber(int drive_number) {
  if (drive_number == 0) return VisibleDriveOf(DosData.current_drive);
  if (drive_number < 1 || drive_number > 26) return nullptr;
  return VisibleDriveOf(static_cast<char>('A' + drive_number - 1));
}

bool CanRead(const std::string& host_folder) {
  return IsFolder(host_folder) && ::access(host_folder.c_str(), R_OK | X_OK) == 0;
}

// An absolute host path without "." and ".." and without a trailing slash
// ("" for "/"); symbolic links are followed where the path exists.
std::string NormalHostPath(const std::string& path) {
  char real[PATH_MAX];
  std::string absolute = path;
  // realpath follows links but fails when a part of the path is missing. The path is then handled
  // as text, with the working directory put in front of a relative one, and ".." removes the part
  // before it without looking at the disk: /a/./b/../c/ becomes /a/c.
  if (::realpath(path.c_str(), real) != nullptr) {
    absolute = real;
  } else if (!path.starts_with('/')) {
    if (::getcwd(real, sizeof real) != nullptr) absolute = std::string(real) + "/" + path;
  }
  std::vector<std::string> parts;
  std::size_t pos = 0;
  while (pos <= absolute.size()) {
    std::size_t end = absolute.find('/', pos);
    if (end == std::string::npos) end = absolute.size();
    const std::string part = absolute.substr(pos, end - pos);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    pos = end + 1;
  }
  std::string normal;
  for (const auto& part : parts) normal += "/" + part;
  return normal;
}

}  // namespace

// Picks the visible drive whose root holds the path, the longest root winning, then turns the rest
// of the path into components one folder at a time. With C on / (root "") and D on /home,
// /home/anna lies in both and D wins, as 5 characters beat 0. On false, letter and components stay
// as they were.
bool MapHostPath(const std::string& host_path, char& letter,
                 std::vector<PathComponent>& components) {
  const std::string path = NormalHostPath(host_path);
  int best = -1;
  for (int i = 0; i < 26; ++i) {
    const auto& drive = DosData.drives[static_cast<std::size_t>(i)];
    if (!drive || drive->hidden) continue;
    const std::string& root = drive->host_root;
    // The character after the root must be a slash, so that /home2 is not taken to lie in /home.
    const bool inside = path == root || (path.starts_with(root) && path[root.size()] == '/');
    const auto& best_drive = DosData.drives[static_cast<std::size_t>(best < 0 ? 0 : best)];
    if (inside && (best < 0 || root.size() > best_drive->host_root.size())) best = i;
  }
  if (best < 0) return false;
  letter = static_cast<char>('A' + best);
  const Drive& drive = *DosData.drives[static_cast<std::size_t>(best)];
  components.clear();
  // Skips the root and the slash after it. When the path is the root itself, pos is already past
  // the end and components stays empty.
  std::size_t pos = drive.host_root.size() + 1;
  while (pos < path.size()) {
    std::size_t end = path.find('/', pos);
    if (end == std::string::npos) end = path.size();
    const std::string host = path.substr(pos, end - pos);
    const std::string parent = HostPath(drive, components);
    // The DOS name comes from the parent folder's name table. A host name not in it is looked up
    // once more with the second argument true; if that finds nothing either, HostNameToDos makes
    // the DOS name from the host name alone.
    const FolderNames* names = &NamesOfFolder(parent, false);
    if (!names->shown_by_host.contains(host)) names = &NamesOfFolder(parent, true);
    const auto found = names->shown_by_host.find(host);
    bool exact = false;
    components.push_back(
        {host, found != names->shown_by_host.end() ? found->second : HostNameToDos(host, exact)});
    pos = end + 1;
  }
  return true;
}

int DosNameOfHostPath(const std::string& host_path, std::string& dos_name) {
  char letter = 0;
  std::vector<PathComponent> components;
  if (!host_path.starts_with('/') || !MapHostPath(host_path, letter, components)) {
    dos_name.clear();
    return kPathNotFound;
  }
  dos_name = DosPath(letter, components);
  return 0;
}

// Takes the first empty slot from Z downwards and returns its letter, or 0 when all 26 are taken.
// MapHostPath passes over hidden drives, so no host path is named through this one.
char MountHiddenDrive(const std::string& host_folder) {
  for (int i = 25; i >= 0; --i) {
    auto& slot = DosData.drives[static_cast<std::size_t>(i)];
    if (slot) continue;
    slot = Drive{.host_root = NormalHostPath(host_folder), .hidden = true};
    return static_cast<char>('A' + i);
  }
  return 0;
}

std::string HostPathForUser(const std::string& dos_path) {
  ResolvedPath resolved;
  if (ResolvePath(dos_path, resolved) != 0) return "";
  return config::ContractHome(resolved.host_path);
}

char CurrentDrive() {
  return DosData.current_drive;
}

int SelectDrive(char letter) {
  if (VisibleDriveOf(letter) == nullptr) return kInvalidDrive;
  DosData.current_drive = static_cast<char>(letter >= 'a' ? letter - 'a' + 'A' : letter);
  return 0;
}

int GetCurrentDirectory(int drive_number, std::string& path) {
  path.clear();
  const char letter =
      drive_number == 0 ? DosData.current_drive : static_cast<char>('A' + drive_number - 1);
  const Drive* drive = DriveOfNumber(drive_number);
  if (drive == nullptr) return kInvalidDrive;
  path = DosPath(letter, drive->current);
  return 0;
}

int ChangeDirectory(const std::string& path) {
  if (path.empty()) return kPathNotFound;
  ResolvedPath resolved;
  if (const int error = ResolvePath(path, resolved)) {
    return error == kInvalidDrive ? kPathNotFound : error;
  }
  if (!IsFolder(resolved.host_path)) return kPathNotFound;
  if (::access(resolved.host_path.c_str(), R_OK | X_OK) != 0) return kAccessDenied;
  // Stored only after the checks have passed, so a failed change leaves the old current directory
  // in place.
  DriveOf(resolved.drive)->current = std::move(resolved.components);
  return 0;
}

int RemovableMediaQuery(int drive_number) {
  const Drive* drive = DriveOfNumber(drive_number);
  if (drive == nullptr) return kInvalidDrive;
  return drive->removable ? 0 : 1;
}

int ResetDisk(int bios_drive) {
  ++DosData.disk_reset_calls;
  // BIOS drives count from 0 and DOS numbers from 1, hence the + 1. Without the test for negative
  // numbers, -1 would become 0 and mean the current drive.
  return DriveOfNumber(bios_drive + 1) != nullptr && bios_drive >= 0 ? kDiskOk : kDiskBadCommand;
}

int ReadSector(int bios_drive) {
  ++DosData.sector_read_calls;
  const Drive* drive = bios_drive >= 0 ? DriveOfNumber(bios_drive + 1) : nullptr;
  if (drive == nullptr) return kDiskBadCommand;
  // No sector is read: the drive counts as ready when its root folder can be listed and entered,
  // and as timed out otherwise.
  return CanRead(HostPath(*drive, {})) ? kDiskOk : kDiskTimeOut;
}

std::uint64_t DiskResetCalls() {
  return DosData.disk_reset_calls;
}

std::uint64_t SectorReadCalls() {
  return DosData.sector_read_calls;
}

}  // namespace platform::dos

namespace platform {

void MountDrive(const DriveMapping& mapping) {
  const char letter =
      static_cast<char>(mapping.letter >= 'a' ? mapping.letter - 'a' + 'A' : mapping.letter);
  if (letter < 'A' || letter > 'Z') return;
  dos::Drive drive;
  drive.host_root = dos::NormalHostPath(mapping.host_directory);
  drive.removable = mapping.removable;
  // Replaces whatever the letter held before, its current directory included.
  dos::DosData.drives[static_cast<std::size_t>(letter - 'A')] = std::move(drive);
  if (dos::DosData.current_drive == 0) dos::DosData.current_drive = letter;
}

bool EnterHostDirectory(const std::string& host_directory) {
  char letter = 0;
  std::vector<dos::PathComponent> components;
  if (!dos::MapHostPath(host_directory, letter, components)) return false;
  dos::DosData.current_drive = letter;
  dos::DriveOf(letter)->current = std::move(components);
  return true;
}

}  // namespace platform
