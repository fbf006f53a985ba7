/*
 * Defines the shared flags and ties ResetRunFlags to the program-state reset.
 */
#include "settings/run_flags.h"

#include "platform/program_state.h"

RunFlagsState RunFlags;

namespace {
const platform::StateReset kReset{ResetRunFlags};
}  // namespace
