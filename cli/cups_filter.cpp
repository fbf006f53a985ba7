// verstak-cups-filter: the print service's filter for text/plain jobs,
// printed with the program's fonts and composer as verstak-print prints.
//
//   verstak-cups-filter JOB USER TITLE COPIES OPTIONS [FILE]
//
// The job is read from FILE, else from standard input; the printer's bytes
// go to standard output. The options are the PPD's Verstak* options (each
// falling back on the PPD's default in $PPD) and page-ranges. A value that
// is not allowed fails the job with an ERROR line; nothing is printed then.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "cli/cups_options.h"
#include "cli/print_options.h"
#include "cli/print_run.h"

namespace {

constexpr const char* kErrorPrefix = "ERROR: verstak-cups-filter";

int Fail(const std::string& message) {
  std::fprintf(stderr, "%s: %s\n", kErrorPrefix, message.c_str());
  return 1;
}

// A file of the spool's temporary folder that has no name: the system
// removes it when the filter ends, however it ends (stopped while spooling,
// crashed). Where unnamed files are not supported, a fresh name is removed
// at once.
int OpenNamelessFile(std::string& error) {
  const char* folder = std::getenv("TMPDIR");
  const std::string where = folder != nullptr && *folder != '\0' ? folder : "/tmp";
  int fd = ::open(where.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
    std::string name = where + "/verstak-job-XXXXXX";
    fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd >= 0) ::unlink(name.c_str());
  }
  if (fd < 0) error = where + ": " + std::strerror(errno);
  return fd;
}

// Standard input copied into a nameless file, which then becomes standard
// input, so that the job can be read once for every copy; false on failure.
bool SpoolStandardInput(std::string& error) {
  const int fd = OpenNamelessFile(error);
  if (fd < 0) return false;
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) error = std::string("standard input: ") + std::strerror(errno);
    if (got <= 0) break;
    for (ssize_t put = 0; put < got;) {
      const ssize_t now = ::write(fd, buffer + put, static_cast<std::size_t>(got - put));
      if (now < 0 && errno == EINTR) continue;
      if (now <= 0) {
        error = std::string("the job's temporary copy: ") + std::strerror(now < 0 ? errno : ENOSPC);
        break;
      }
      put += now;
    }
    if (!error.empty()) break;
  }
  if (error.empty() && ::dup2(fd, STDIN_FILENO) < 0)
    error = std::string("the job's temporary copy: ") + std::strerror(errno);
  ::close(fd);
  return error.empty();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 6 || argc > 7) {
    std::fputs("ERROR: Usage: verstak-cups-filter JOB USER TITLE COPIES OPTIONS [FILE]\n", stderr);
    return 1;
  }
  cli::PrintRequest request;
  request.saved_settings = false;
  std::string error;
  long long copies = 0;
  if (!cli::ParseWhole(argv[4], 1, 9999, copies, error)) return Fail("copies: " + error);
  request.copies = static_cast<int>(copies);
  if (!cli::RequestFromJobOptions(argv[5], cli::PpdDefaults(std::getenv("PPD")), request, error))
    return Fail(error);

  if (argc == 7) {
    request.inputs.push_back(argv[6]);
  } else {
    if (request.copies > 1) {
      if (!SpoolStandardInput(error)) return Fail(error);
      request.rewind_standard_input = true;
    }
    request.inputs.push_back("-");
  }
  // The job's lines in the log and its state name it by its title.
  request.title = *argv[3] != '\0' ? argv[3] : std::string("job ") + argv[1];
  return cli::RunPrintRequest(request, kErrorPrefix, cli::MachineKind::kBare,
                              "WARNING: verstak-cups-filter", "INFO: verstak-cups-filter");
}
