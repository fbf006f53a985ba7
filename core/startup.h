// Start-up, the main cycle and the end of work.
#pragma once

#include <string>

extern std::string StartDirectory;

void StartUp();
[[noreturn]] void MainCycle();
// Run by the main cycle when "Конец работы" is chosen; does not return.
[[noreturn]] void EndOfWork();
// The whole program: StartUp, then MainCycle.
void RunProgram();
