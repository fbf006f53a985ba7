/*
 * Holds the chosen name in one global, with a reset that empties it.
 */
#include "settings/file_name.h"

#include "platform/program_state.h"

std::string FileName;

namespace {
const platform::StateReset kReset{[] { FileName.clear(); }};
}  // namespace
