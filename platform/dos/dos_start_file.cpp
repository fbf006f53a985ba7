// The file named when the program is started: its drive and folder made
// current, its name kept for the program.
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "platform/dos/dos_state.h"
#include "platform/drives.h"

namespace platform {

bool ChooseStartFile(const std::string& host_path, std::string& error) {
  struct stat info {};
  if (::stat(host_path.c_str(), &info) != 0) {
    error = host_path + ": " + std::strerror(errno);
    return false;
  }
  if (!S_ISREG(info.st_mode)) {
    error = host_path + ": not a regular file";
    return false;
  }
  char letter = 0;
  std::vector<dos::PathComponent> components;
  if (!dos::MapHostPath(host_path, letter, components) || components.empty()) {
    error = host_path + ": lies on no drive of the machine (see [drives] in its configuration)";
    return false;
  }
  const dos::PathComponent file = components.back();
  components.pop_back();
  dos::DriveOf(letter)->current = std::move(components);
  dos::SelectDrive(letter);
  dos::DosData.start_file = StartFile{letter, file.shown};
  return true;
}

const std::optional<StartFile>& NamedStartFile() {
  return dos::DosData.start_file;
}

}  // namespace platform
