// Writes the benchmark text to a file: a number of sheets, or (with --bytes)
// a block of sheets written again and again until the file has at least that
// many bytes, which makes a file of a gigabyte in a few seconds.
//
// Usage: bench_make_text FILE SHEETS
//        bench_make_text FILE --bytes COUNT
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/bench_text.h"

namespace {

constexpr int kBlockSheets = 1000;

int Usage() {
  std::fprintf(stderr, "usage: bench_make_text FILE SHEETS | FILE --bytes COUNT\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) return Usage();
  const bool by_bytes = argc == 4 && std::string(argv[2]) == "--bytes";
  if (argc == 4 && !by_bytes) return Usage();
  const long long amount = std::atoll(argv[argc - 1]);
  if (amount <= 0) return Usage();

  std::FILE* out = std::fopen(argv[1], "wb");
  if (out == nullptr) {
    std::perror(argv[1]);
    return 1;
  }
  const std::string block = bench::TextSheets(by_bytes ? kBlockSheets : static_cast<int>(amount));
  long long written = 0;
  bool ok = true;
  do {
    ok = std::fwrite(block.data(), 1, block.size(), out) == block.size();
    written += static_cast<long long>(block.size());
  } while (ok && by_bytes && written < amount);
  ok = std::fclose(out) == 0 && ok;
  if (!ok) {
    std::perror(argv[1]);
    return 1;
  }
  return 0;
}
