// verstak-cups-filter: the print service's filter for text/plain jobs,
// printed with the program's fonts and composer as verstak-print prints.
//
//   verstak-cups-filter JOB USER TITLE COPIES OPTIONS [FILE]
//
// The job is read from FILE, else from standard input; the printer's bytes
// go to standard output. The options are the PPD's Verstak* options (each
// falling back on the PPD's default in $PPD) and page-ranges. A value that
// is not allowed fails the job with an ERROR line; nothing is printed then.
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

// Standard input into a file of the spool's temporary folder, so that it can
// be printed more than once; its name, "" on failure.
std::string SpoolStandardInput(std::string& error) {
  const char* folder = std::getenv("TMPDIR");
  std::string name =
      std::string(folder != nullptr && *folder != '\0' ? folder : "/tmp") + "/verstak-job-XXXXXX";
  const int fd = ::mkstemp(name.data());
  if (fd < 0) {
    error = name + ": " + std::strerror(errno);
    return "";
  }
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
        error = name + ": " + std::strerror(errno);
        break;
      }
      put += now;
    }
    if (!error.empty()) break;
  }
  ::close(fd);
  if (!error.empty()) {
    ::unlink(name.c_str());
    return "";
  }
  return name;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 6 || argc > 7) {
    std::fputs("Usage: verstak-cups-filter JOB USER TITLE COPIES OPTIONS [FILE]\n", stderr);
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

  std::string spooled;
  if (argc == 7) {
    request.inputs.push_back(argv[6]);
  } else if (request.copies > 1) {
    spooled = SpoolStandardInput(error);
    if (spooled.empty()) return Fail(error);
    request.inputs.push_back(spooled);
  } else {
    request.inputs.push_back("-");
  }
  const int status = cli::RunPrintRequest(request, kErrorPrefix, cli::MachineKind::kBare,
                                          "WARNING: verstak-cups-filter");
  if (!spooled.empty()) ::unlink(spooled.c_str());
  return status;
}
