// The program's exits: they unwind to the machine, which reports the code,
// so that tests run the whole program in-process.
#pragma once

namespace platform {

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
