// The console's signal handling, shared by its front ends: a termination
// signal is only noted and ends the run at the next key wait, key test or
// delay; a crash (or a second termination signal) ends the process at once,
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

}  // namespace platform::console
