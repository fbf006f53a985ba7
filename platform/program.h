// The running program: its environment block, its exits.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace platform {

// The DOS environment block of the program: "NAME=value" strings each ended
// by a zero byte, a further zero byte, a count word (1) and the program's own
// full DOS-style path ended by a zero byte. This is what the word at offset
// 2Ch of the program segment prefix points at.
std::span<const std::uint8_t> EnvironmentBlock();

// The file the user named when starting the program: its drive, which the
// machine made current with the file's folder as that drive's current
// directory, and its name there (code page 866, as the folder lists it).
struct StartFile {
  char drive = 0;  // 'A'..'Z'
  std::string name;
};
// Empty when the program was started without a file.
const std::optional<StartFile>& NamedStartFile();

// Ends the program with the given exit code. In tests the whole program runs
// in-process: Exit unwinds to the machine, which reports the code.
[[noreturn]] void Exit(int code);

// Ends the program on an unexpected input/output error: the terminal is put
// back, "Runtime error N" goes to standard error, and the exit code is N.
[[noreturn]] void RunTimeError(int code);

// What Exit and RunTimeError throw; only the machine catches it.
struct ProgramExit {
  int code;
  bool runtime_error;
};

}  // namespace platform
