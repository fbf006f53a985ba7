// The machine's signal handling, installed by the console's front ends: a
// termination signal (every signal from outside whose default ends the
// process) is only noted and ends the run at the next key wait, key test or
// delay (the printer ports and the DOS reads stop waiting once one has come);
// a crash (or a third termination signal) ends the process at once, after the
// front end has put its device back and the shutdown hooks have run. The
// handlers stay for the whole process, through the end of the run that
// delivers or keeps what the printer ports hold.
#pragma once

namespace platform::console {

// Async-signal-safe work that puts the front end's device back (the
// terminal's modes); nullptr for none.
using RestoreNow = void (*)();

// Installs the handlers (once a process); `restore` runs first when the
// process must end inside a handler.
void InstallSignalHandlers(RestoreNow restore);
// The front end has put its device back: nothing is restored any more, and
// the handlers stay.
void ReleaseDevice();
// Puts back the actions the process had before.
void RemoveSignalHandlers();
// Throws the program's exit (128 + signal) once a termination signal has come.
void EndRunOnSignal();
// Notes a termination signal as if it had come (a terminal that went away).
void NoteTerminationSignal(int signal_number);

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

}  // namespace platform::console
