// The terminal console: the machine's screen and keyboard on a real terminal
// (ncursesw). The program's entry point starts it before the program runs and
// stops it afterwards; everything else reaches it through video.h,
// keyboard.h and console.h.
#pragma once

#include <string>

#include "platform/host/signals.h"
#include "setting_table/table.h"

namespace platform {

// The screen adapter the machine reports: kAuto asks the terminal.
enum class Adapter {
  kAuto = setting::kAutoAdapter,
  kColour = setting::kColourAdapter,
  kMono = setting::kMonoAdapter,
};

}  // namespace platform

namespace platform::console {

// Takes over the terminal: raw keyboard, the 80x25 screen shown from video
// memory, the signal handlers that put the terminal back. The adapter decides
// the equipment byte: kAuto reports a monochrome adapter when the terminal has
// no colours. Returns false with a message when standard input or output is
// not a terminal or the terminal cannot be set up; the terminal is then left
// as it was.
bool StartTerminalConsole(Adapter adapter, std::string& error);

// Puts the terminal back into the state it had before the start (cooked
// mode, visible cursor, the shell's screen). Safe to call when the console is
// not running, and more than once.
void StopTerminalConsole();

// A console without a screen, for the programs that print from a shell or a
// print service. Video memory is kept but never shown; no key is ever
// pressed (a key test says no, a wait for a key gets Esc); a delay really
// waits, the printer ports working meanwhile. Termination signals end the run
// as on the terminal (PendingSignal says which), and the shutdown hooks run
// on a crash. Notice writes "PROGRAM: LINE" on standard error.
void StartConsoleWithoutScreen(const std::string& program);
void StopConsoleWithoutScreen();

}  // namespace platform::console
