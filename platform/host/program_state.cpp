#include "platform/program_state.h"

#include <vector>

namespace platform {
namespace {

// Built on first use, so that a reset registered during static
// initialisation of another file finds it.
std::vector<void (*)()>& Resets() {
  static std::vector<void (*)()> resets;
  return resets;
}

}  // namespace

StateReset::StateReset(void (*reset)()) {
  Resets().push_back(reset);
}

void ResetProgramState() {
  for (void (*reset)() : Resets()) reset();
}

}  // namespace platform
