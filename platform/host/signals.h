// The machine's signal handling, installed by the console's front ends: a
// termination signal is only noted and ends the run at the next key wait, key
// test or delay (the printer ports and the DOS reads stop waiting once one has
// come); a crash (or a second termination signal) ends the process at once,
// after the front end has put its device back and the shutdown hooks have run.
#pragma once

namespace platform::console {

// Async-signal-safe work that puts the front end's device back (the
// terminal's modes); nullptr for none.
using RestoreNow = void (*)();

// Installs the handlers; `restore` runs first when the process must end
// inside a handler.
void InstallSignalHandlers(RestoreNow restore);
void RemoveSignalHandlers();
// Throws the program's exit (128 + signal) once a termination signal has come.
void EndRunOnSignal();
// Notes a termination signal as if it had come (a terminal that went away).
void NoteTerminationSignal(int signal_number);

// SIGTERM, SIGHUP and SIGINT (and a terminal that has gone away) end the
// program through its normal way out: the handler only notes the signal, and
// the next key wait, key test or delay ends the run with Exit(128 + signal).
// The entry point then stops the console, finishes the printer ports as after
// any run, and ends the process by the same signal (PendingSignal says
// which). A second such signal before that ends the process at once, as a
// crash does.
int PendingSignal();

// Work to do when the process must end inside a signal handler (a crash:
// SIGSEGV, SIGABRT, SIGBUS, SIGFPE, or a second termination signal): the
// hooks run after the terminal has been restored, in the order they were
// added, and the process then ends by the same signal. Hooks run once at
// most; they are not run by StopTerminalConsole. At most eight hooks.
using ShutdownHook = void (*)();
void AddShutdownHook(ShutdownHook hook);

}  // namespace platform::console
