// The program's exits.
#include "platform/exit.h"

namespace platform {

void Exit(int code) {
  throw ProgramExit{code, false};
}

void RunTimeError(int code) {
  throw ProgramExit{code, true};
}

}  // namespace platform
