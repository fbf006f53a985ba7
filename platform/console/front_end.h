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

// A termination signal (SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGUSR1, SIGUSR2,
// the timers' and limits' signals, every signal from outside whose default
// ends the process), or a terminal that has gone away, ends the program
// through its normal way out: the handler only notes the signal, and the next
// key wait, key test or delay ends the run with Exit(128 + signal). The entry
// point then stops the console, finishes the printer ports (without waiting
// for the printer once a signal has come: what it did not take is kept) and
// ends the process by the same signal (PendingSignal says which,
// EndProcessBySignal ends it). A second such signal stops even a write that
// blocks; a third ends the process at once, as a crash does.
int PendingSignal();
// True once a second termination signal has come: no write waits for the
// printer any more.
bool StopWaitingForPrinter();
// Ends the process by the signal, its handler put back to the default.
void EndProcessBySignal(int signal_number);

// Work to do when the process must end inside a signal handler (a crash:
// SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS, or a third
// termination signal): the hooks run after the terminal has been restored,
// in the order they were added, and the process then ends by the same
// signal. Hooks run once at most; they are not run by StopTerminalConsole.
// At most eight hooks.
using ShutdownHook = void (*)();
void AddShutdownHook(ShutdownHook hook);

// A console without a screen, for the programs that print from a shell or a
// print service. Video memory is kept but never shown; no key is ever
// pressed (a key test says no, a wait for a key gets Esc); a delay really
// waits, the printer ports working meanwhile. Termination signals end the run
// as on the terminal (PendingSignal says which), and the shutdown hooks run
// on a crash. Notice writes "PROGRAM: LINE" on standard error.
void StartConsoleWithoutScreen(const std::string& program);
void StopConsoleWithoutScreen();

// A moment at which a person could see the screen (the printer is waiting,
// a long job makes progress): shows what changed in video memory and handles
// a resized terminal. Does nothing on the scripted console.
void RefreshPoint();

}  // namespace platform::console
