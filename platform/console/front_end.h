// The terminal console: the machine's screen and keyboard on a real terminal
// (ncursesw). The program's entry point starts it before the program runs and
// stops it afterwards; everything else reaches it through video.h,
// keyboard.h and console.h.
#pragma once

#include <string>

#include "platform/machine.h"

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

// Work to do when the process is ended by a signal (SIGTERM, SIGHUP, SIGINT)
// or dies of a crash (SIGSEGV, SIGABRT, SIGBUS, SIGFPE): the hooks run after
// the terminal has been restored, in the order they were added, and the
// process then ends by the same signal. Hooks run once at most; they are not
// run by StopTerminalConsole. At most eight hooks.
using ShutdownHook = void (*)();
void AddShutdownHook(ShutdownHook hook);

// A moment at which a person could see the screen (the printer is waiting,
// a long job makes progress): shows what changed in video memory and handles
// a resized terminal. Does nothing on the scripted console.
void RefreshPoint();

}  // namespace platform::console
