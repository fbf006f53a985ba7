/*
 * Turns DOS paths into host paths over one shared state, DosData. ResolvePath picks the drive,
 * starts from its root or its current directory and walks the path part by part, asking
 * NamesOfFolder at each step which host name a shown name stands for; HostPath then joins the
 * parts. Name tables stay cached between calls, so a name that is not found makes the folder be
 * read once more before it counts as new.
 */
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/dos/dos_errors.h"
#include "platform/dos/dos_state.h"

namespace platform::dos {

DosState DosData;

namespace {

// Folders whose name tables are kept; the tables are re-read when a folder is
// listed again, so dropping them all now and then loses nothing.
constexpr std::size_t kMaxKnownFolders = 256;

bool IsSeparator(char ch) {
  return ch == '\\' || ch == '/';
}

}  // namespace

void ResetDos() {
  // Descriptors are closed before the state is replaced, because assigning a fresh DosState drops
  // their numbers without closing them. Printer entries hold -1 and are skipped.
  for (auto& [handle, file] : DosData.files) {
    if (file.fd >= 0) ::close(file.fd);
  }
  DosData = DosState{};
}

Drive* DriveOf(char letter) {
  if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
  if (letter < 'A' || letter > 'Z') return nullptr;
  auto& drive = DosData.drives[static_cast<std::size_t>(letter - 'A')];
  return drive ? &*drive : nullptr;
}

Drive* VisibleDriveOf(char letter) {
  Drive* drive = DriveOf(letter);
  return drive != nullptr && !drive->hidden ? drive : nullptr;
}

std::string HostPath(const Drive& drive, const std::vector<PathComponent>& components) {
  std::string path = drive.host_root;
  for (const auto& component : components) path += "/" + component.host;
  // The path is empty only when host_root is "" and there are no components, which means the
  // host's own root.
  return path.empty() ? "/" : path;
}

std::string DosPath(char drive, const std::vector<PathComponent>& components) {
  std::string path = {drive, ':', '\\'};
  for (std::size_t i = 0; i < components.size(); ++i) {
    if (i > 0) path += '\\';
    path += components[i].shown;
  }
  return path;
}

bool IsFolder(const std::string& host_path) {
  struct stat info {};
  return ::stat(host_path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The reference points into the cache: a refresh changes the table behind it, and a later call
// that clears a full cache leaves it dangling. A folder that cannot be opened gets an empty table.
const FolderNames& NamesOfFolder(const std::string& host_folder, bool refresh) {
  auto it = DosData.folder_names.find(host_folder);
  if (it != DosData.folder_names.end() && !refresh) return it->second;
  std::vector<std::string> host_names;
  if (DIR* dir = ::opendir(host_folder.c_str())) {
    while (const dirent* entry = ::readdir(dir)) {
      const std::string name = entry->d_name;
      if (name != "." && name != "..") host_names.push_back(name);
    }
    ::closedir(dir);
  }
  if (it == DosData.folder_names.end() && DosData.folder_names.size() >= kMaxKnownFolders) {
    DosData.folder_names.clear();
  }
  auto& names = DosData.folder_names[host_folder];
  names = BuildFolderNames(std::move(host_names));
  return names;
}

// Success does not mean that the file exists, only that the path has a place on the host.
int ResolvePath(const std::string& dos_path, ResolvedPath& resolved) {
  std::string_view rest = dos_path;
  char letter = DosData.current_drive;
  if (rest.size() >= 2 && rest[1] == ':') {
    letter = rest[0];
    rest.remove_prefix(2);
  }
  Drive* drive = DriveOf(letter);
  if (drive == nullptr) return kInvalidDrive;
  if (drive->removable && !IsFolder(HostPath(*drive, {}))) return kDriveNotReady;

  resolved = ResolvedPath{};
  resolved.drive = static_cast<char>(letter >= 'a' ? letter - 'a' + 'A' : letter);
  // With A current on C, "C:B" gives A then B, while "C:\B" gives B alone.
  if (rest.empty() || !IsSeparator(rest.front())) resolved.components = drive->current;
  while (!rest.empty()) {
    std::size_t end = 0;
    while (end < rest.size() && !IsSeparator(rest[end])) ++end;
    const std::string part(rest.substr(0, end));
    rest.remove_prefix(end < rest.size() ? end + 1 : end);
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      if (resolved.components.empty()) return kPathNotFound;
      resolved.components.pop_back();
      continue;
    }
    const std::string folder = HostPath(*drive, resolved.components);
    const FolderNames* names = &NamesOfFolder(folder, false);
    auto found = names->host_by_shown.find(part);
    // The name may have appeared on the host after the table was cached, hence one re-read. If it
    // is still unknown it is converted directly, so that a caller can create a file under it.
    if (found == names->host_by_shown.end()) {
      names = &NamesOfFolder(folder, true);
      found = names->host_by_shown.find(part);
    }
    const std::string host =
        found != names->host_by_shown.end() ? found->second : DosNameToHost(part);
    resolved.components.push_back({host, part});
  }
  resolved.host_path = HostPath(*drive, resolved.components);
  return 0;
}

}  // namespace platform::dos
