// The running program: its environment block; the file it was started with
// (platform/drives.h) and its exits (platform/exit.h).
#pragma once

#include <cstdint>
#include <span>

#include "platform/drives.h"
#include "platform/exit.h"

namespace platform {

// The DOS environment block of the program: "NAME=value" strings each ended
// by a zero byte, a further zero byte, a count word (1) and the program's own
// full DOS-style path ended by a zero byte. This is what the word at offset
// 2Ch of the program segment prefix points at.
std::span<const std::uint8_t> EnvironmentBlock();

}  // namespace platform
