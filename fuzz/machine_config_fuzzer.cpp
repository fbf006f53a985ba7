// libFuzzer target: the machine configuration parser takes any text without
// crashing, and either accepts it or says which line is wrong.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/machine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  platform::MachineConfig config;
  std::string error;
  const bool accepted = platform::ParseMachineConfig(text, "fuzz.ini", config, error);
  if (accepted == error.empty() && (accepted || error.starts_with("fuzz.ini:"))) return 0;
  std::abort();  // a refusal without a line, or an acceptance with a message
}
