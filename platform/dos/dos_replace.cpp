// Writing a small file whole in one step: a new file beside it, created so
// that nothing else can be written through it, then renamed over it.
#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "platform/dos.h"
#include "platform/dos/dos_errors.h"
#include "platform/dos/dos_state.h"

namespace platform::dos {
namespace {

// How many names are tried before a folder counts as one that cannot be
// written (each is taken only by another save at the same moment).
constexpr int kNameTries = 100;

// "Verstak.ini.k3Xq9Z": a name beside the file that no one else can have
// guessed; the new file is created under it exclusively.
std::string UniqueNameBeside(const std::string& host_path) {
  constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  unsigned char random[6] = {};
  if (::getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random)) {
    static unsigned counter = 0;
    const unsigned seed = static_cast<unsigned>(::getpid()) * 7919u + ++counter;
    for (std::size_t i = 0; i < sizeof random; ++i)
      random[i] = static_cast<unsigned char>(seed >> (i * 5));
  }
  std::string name = host_path + ".";
  for (const unsigned char byte : random) name += kLetters[byte % (sizeof kLetters - 1)];
  return name;
}

bool WriteAll(int fd, std::span<const std::uint8_t> bytes, int& error_number) {
  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t put = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      error_number = put < 0 ? errno : ENOSPC;
      return false;
    }
    written += static_cast<std::size_t>(put);
  }
  // On the disk before it takes the name: a crash then leaves the old file
  // or the new one, never an empty one.
  if (::fsync(fd) != 0 && errno != EINVAL) {
    error_number = errno;
    return false;
  }
  return true;
}

// The bytes in a file without a name in the folder, which gets a unique
// name only once it is whole: a run killed while it writes leaves nothing.
// -1 when the host's file system has no such files (then `errno` says so).
int WriteUnnamed(const std::string& folder, const std::string& host_path,
                 std::span<const std::uint8_t> bytes, std::string& temp_path, int& error_number) {
  const int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  if (fd < 0) return -1;
  if (!WriteAll(fd, bytes, error_number)) {
    ::close(fd);
    return 1;
  }
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  for (int attempt = 0; attempt < kNameTries; ++attempt) {
    temp_path = UniqueNameBeside(host_path);
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temp_path.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      ::close(fd);
      return 0;
    }
    if (errno != EEXIST) break;
  }
  error_number = errno;
  ::close(fd);
  temp_path.clear();
  // Without /proc the file cannot be given a name: the named way is taken.
  return error_number == ENOENT ? -1 : 1;
}

// The bytes in a new file of a unique name, created exclusively and never
// through a symbolic link.
bool WriteNamed(const std::string& host_path, std::span<const std::uint8_t> bytes,
                std::string& temp_path, int& error_number) {
  int fd = -1;
  for (int attempt = 0; attempt < kNameTries && fd < 0; ++attempt) {
    temp_path = UniqueNameBeside(host_path);
    fd = ::open(temp_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    error_number = errno;
    temp_path.clear();
    return false;
  }
  const bool written = WriteAll(fd, bytes, error_number);
  if (::close(fd) != 0 && written) {
    error_number = errno;
    ::unlink(temp_path.c_str());
    return false;
  }
  if (!written) ::unlink(temp_path.c_str());
  return written;
}

}  // namespace

int ReplaceWhole(const std::string& name, std::span<const std::uint8_t> bytes) {
  ResolvedPath resolved;
  int error = ResolvePath(name, resolved);
  if (error == kInvalidDrive) return kPathNotFound;
  if (error != 0) return error;
  if (resolved.components.empty() || IsFolder(resolved.host_path)) return kAccessDenied;
  const std::string& host_path = resolved.host_path;
  const std::string folder = host_path.substr(0, host_path.rfind('/'));
  if (!IsFolder(folder.empty() ? "/" : folder)) return kPathNotFound;

  std::string temp_path;
  int error_number = 0;
  const int unnamed =
      WriteUnnamed(folder.empty() ? "/" : folder, host_path, bytes, temp_path, error_number);
  if (unnamed > 0) return DosErrorFromErrno(error_number);
  if (unnamed < 0 && !WriteNamed(host_path, bytes, temp_path, error_number))
    return DosErrorFromErrno(error_number);
  // The host's rename puts the new file in place of the old in one step;
  // a symbolic link of that name is replaced, never followed.
  if (std::rename(temp_path.c_str(), host_path.c_str()) != 0) {
    error_number = errno;
    ::unlink(temp_path.c_str());
    return DosErrorFromErrno(error_number);
  }
  DosData.folder_names.erase(folder);
  return 0;
}

}  // namespace platform::dos
