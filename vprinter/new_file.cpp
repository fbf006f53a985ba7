/*
 * Finds a free file name by creating the file itself, counting up until a creation succeeds.
 */
#include "vprinter/new_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace vprinter {

std::string ClaimNewFile(const std::string& base, const std::string& extension,
                         std::string& error) {
  std::string name = base + extension;
  for (int again = 2;; ++again) {
    // O_EXCL makes the check and the creation one step, so two programs cannot both claim a name.
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      ::close(fd);
      return name;
    }
    if (errno != EEXIST) {
      error = name + ": " + std::strerror(errno);
      return "";
    }
    name = base + "-" + std::to_string(again) + extension;
  }
}

}  // namespace vprinter
