// Renaming a file, with an existing file of the new name replaced at once,
// and deleting one.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <utility>

#include "platform/dos.h"
#include "platform/dos/dos_errors.h"
#include "platform/dos/dos_state.h"

namespace platform::dos {
namespace {

std::string HostFolderOf(const std::string& host_path) {
  return host_path.substr(0, host_path.rfind('/'));
}

}  // namespace

int Rename(const std::string& old_name, const std::string& new_name) {
  ResolvedPath from;
  ResolvedPath to;
  for (const auto& [name, resolved] : {std::pair{&old_name, &from}, std::pair{&new_name, &to}}) {
    const int error = ResolvePath(*name, *resolved);
    if (error == kInvalidDrive) return kPathNotFound;
    if (error != 0) return error;
    if (resolved->components.empty()) return kAccessDenied;  // a drive's root
  }
  if (from.drive != to.drive) return kAccessDenied;  // DOS renames within a drive only
  // The host's rename replaces the target in one step.
  if (std::rename(from.host_path.c_str(), to.host_path.c_str()) != 0) {
    const int error = errno;
    return error == ENOENT ? kFileNotFound : DosErrorFromErrno(error);
  }
  DosData.folder_names.erase(HostFolderOf(from.host_path));
  DosData.folder_names.erase(HostFolderOf(to.host_path));
  return 0;
}

int Delete(const std::string& name) {
  ResolvedPath resolved;
  const int error = ResolvePath(name, resolved);
  if (error == kInvalidDrive) return kPathNotFound;
  if (error != 0) return error;
  if (resolved.components.empty() || IsFolder(resolved.host_path)) return kAccessDenied;
  if (::unlink(resolved.host_path.c_str()) != 0) {
    const int host_error = errno;
    return host_error == ENOENT ? kFileNotFound : DosErrorFromErrno(host_error);
  }
  DosData.folder_names.erase(HostFolderOf(resolved.host_path));
  return 0;
}

}  // namespace platform::dos
