// The console's signal handling, shared by its front ends: a termination
// signal (every signal from outside whose default ends the process) is only
// noted and ends the run at the next key wait, key test or delay; a crash (or
// a third termination signal) ends the process at once, after the front end
// has put its device back and the shutdown hooks have run. The handlers stay
// for the whole process, through the end of the run that delivers or keeps
// what the printer ports hold.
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

}  // namespace platform::console
