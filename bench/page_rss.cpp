// Pages through a text file to its end as the page view does with PgDn
// (LoadPage of every sheet in turn) in a child process, and reports the
// child's peak resident memory.
//
// Usage: bench_page_rss [--text] FILE
// With --text the file is opened as the program opens a text (a file in
// another encoding is converted on the way). Prints one line:
// sheets=N seconds=S maxrss_kb=K
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string_view>

#include "bench/text_file_setup.h"
#include "platform/machine.h"
#include "reader/text_reader.h"

namespace {

int PageToEnd(const char* file, bool as_text) {
  int result = 1;
  const auto start = std::chrono::steady_clock::now();
  platform::ResetMachine();
  platform::RunOnMachine([&] {
    if (!(as_text ? bench::OpenTextForReading(file) : bench::OpenForReading(file))) return;
    LoadPage(1);
    while (TextReader.EndOfText == 0) LoadPage(TextReader.CurrentPage + 1);
    const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
    std::printf("sheets=%lld seconds=%.3f ", static_cast<long long>(TextReader.CurrentPage),
                seconds.count());
    std::fflush(stdout);
    result = 0;
  });
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  const bool as_text = argc == 3 && std::string_view(argv[1]) == "--text";
  if (argc != 2 && !as_text) {
    std::fprintf(stderr, "usage: bench_page_rss [--text] FILE\n");
    return 2;
  }
  // The child starts from this small process, before anything is allocated.
  const pid_t child = ::fork();
  if (child < 0) {
    std::perror("fork");
    return 1;
  }
  if (child == 0) ::_exit(PageToEnd(argv[argc - 1], as_text));
  int status = 0;
  rusage usage{};
  if (::wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) ||
      WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "the paging child failed\n");
    return 1;
  }
  std::printf("maxrss_kb=%ld\n", usage.ru_maxrss);
  return 0;
}
