#include "bench/text_file_setup.h"

#include <cstdio>
#include <filesystem>

#include "platform/dos.h"
#include "platform/machine.h"
#include "platform/program_state.h"
#include "reader/text_reader.h"
#include "settings/print_settings.h"

namespace bench {

bool OpenForReading(const std::string& host_path) {
  const std::filesystem::path path = std::filesystem::absolute(host_path);
  platform::MountDrive({'C', path.parent_path().string(), false});
  if (!platform::EnterHostDirectory(path.parent_path().string())) {
    std::fprintf(stderr, "cannot enter %s\n", path.parent_path().c_str());
    return false;
  }
  platform::ResetProgramState();
  platform::dos::Handle file = platform::dos::kNoHandle;
  std::uint64_t size = 0;
  if (platform::dos::Open(path.filename().string(), file) != 0 ||
      platform::dos::FileSize(file, size) != 0) {
    std::fprintf(stderr, "cannot open %s\n", host_path.c_str());
    return false;
  }
  StartReading(file, size);
  TextReader.LinesPerPage = PrintSettings.LinesPerSheet;
  return true;
}

}  // namespace bench
