// The box-drawing characters of code page 866, B3h..DAh, by their arms: which
// way a line runs from the middle of the cell, and whether it is single or
// double. The tools draw their frames from it; the virtual printer keeps a
// table of its own, so that a test can hold the two against each other.
#pragma once

#include <cstdint>

namespace codepage {

enum ArmWeight : std::uint8_t { kNoArm = 0, kSingleArm = 1, kDoubleArm = 2 };

struct BoxArms {
  std::uint8_t up, down, left, right;  // ArmWeight each
};

inline constexpr std::uint8_t kFirstBoxCode = 0xB3;  // │
inline constexpr std::uint8_t kLastBoxCode = 0xDA;   // ┌

inline constexpr bool IsBoxCode(std::uint8_t code) {
  return code >= kFirstBoxCode && code <= kLastBoxCode;
}

// The arms of a box-drawing code (IsBoxCode); none for any other code.
BoxArms BoxArmsOf(std::uint8_t code);

}  // namespace codepage
