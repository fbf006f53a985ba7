// Runs a fuzz target's entry point over saved inputs without libFuzzer, so
// that the ordinary build and its tests replay the seed corpora and every
// input that once found a fault.
//
//   replay_NAME PATH...     each PATH a file or a folder of files
//
// A failed check aborts, as under the fuzzer; the exit status is 2 when an
// input cannot be read or none was given.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

bool Replay(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "replay: cannot read %s\n", path.c_str());
    return false;
  }
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
  LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::filesystem::path> inputs;
  for (int i = 1; i < argc; ++i) {
    const std::filesystem::path path = argv[i];
    if (std::filesystem::is_directory(path)) {
      for (const auto& entry : std::filesystem::directory_iterator(path))
        if (entry.is_regular_file()) inputs.push_back(entry.path());
    } else {
      inputs.push_back(path);
    }
  }
  if (inputs.empty()) {
    std::fputs("usage: replay_NAME FILE_OR_FOLDER...\n", stderr);
    return 2;
  }
  std::sort(inputs.begin(), inputs.end());
  for (const auto& input : inputs)
    if (!Replay(input)) return 2;
  return 0;
}
