/*
 * Puts a host file before the reader: its folder is mounted as drive C and entered, the program
 * state is reset, and the file is opened by its bare name. Both public functions share these steps
 * and differ only in the DOS open call. On success the handle stays open for the reader.
 */
#include "bench/text_file_setup.h"

#include <cstdio>
#include <filesystem>

#include "platform/dos.h"
#include "platform/machine.h"
#include "platform/program_state.h"
#include "reader/text_reader.h"
#include "settings/print_settings.h"

namespace bench {

namespace {

bool Open(const std::string& host_path, bool as_text) {
  // Made absolute so that a bare name has a folder to mount: "a.txt" alone has an empty parent
  // path.
  const std::filesystem::path path = std::filesystem::absolute(host_path);
  platform::MountDrive({'C', path.parent_path().string(), false});
  if (!platform::EnterHostDirectory(path.parent_path().string())) {
    std::fprintf(stderr, "cannot enter %s\n", path.parent_path().c_str());
    return false;
  }
  platform::ResetProgramState();
  platform::dos::Handle file = platform::dos::kNoHandle;
  std::uint64_t size = 0;
  const std::string name = path.filename().string();
  const int error =
      as_text ? platform::dos::OpenText(name, file, nullptr) : platform::dos::Open(name, file);
  if (error != 0 || platform::dos::FileSize(file, size) != 0) {
    std::fprintf(stderr, "cannot open %s\n", host_path.c_str());
    return false;
  }
  StartReading(file, size);
  TextReader.LinesPerPage = PrintSettings.LinesPerSheet;
  return true;
}

}  // namespace

bool OpenForReading(const std::string& host_path) {
  return Open(host_path, false);
}

bool OpenTextForReading(const std::string& host_path) {
  return Open(host_path, true);
}

}  // namespace bench
