// A key as the BIOS keyboard service delivers it: an ordinary character in
// code page 866, or an extended key (character 0) named by its scan code;
// and the names of the keys the program and the consoles know.
#pragma once

#include <cstdint>

namespace platform {

struct BiosKey {
  std::uint8_t character = 0;  // 0 for an extended key
  std::uint8_t scan = 0;       // scan code of an extended key

  static constexpr BiosKey Char(std::uint8_t c) { return {c, 0}; }
  static constexpr BiosKey Extended(std::uint8_t s) { return {0, s}; }
  constexpr bool extended() const { return character == 0; }
  friend constexpr bool operator==(const BiosKey&, const BiosKey&) = default;
};

// Character codes of the keys that are plain characters on a PC.
inline constexpr std::uint8_t kBackspace = 8;
inline constexpr std::uint8_t kTab = 9;
inline constexpr std::uint8_t kEnter = 13;
inline constexpr std::uint8_t kCtrlY = 25;
inline constexpr std::uint8_t kEsc = 27;

// Scan codes of the extended keys (the second byte of ReadKey).
inline constexpr std::uint8_t kScanCtrl2 = 0x03;  // Ctrl+@ / Ctrl+Space (NUL)
inline constexpr std::uint8_t kScanShiftTab = 0x0F;
inline constexpr std::uint8_t kScanF1 = 0x3B;  // F1..F10 = 3Bh..44h
inline constexpr std::uint8_t kScanF2 = 0x3C;
inline constexpr std::uint8_t kScanF9 = 0x43;
inline constexpr std::uint8_t kScanF10 = 0x44;
inline constexpr std::uint8_t kScanHome = 0x47;
inline constexpr std::uint8_t kScanUp = 0x48;
inline constexpr std::uint8_t kScanPgUp = 0x49;
inline constexpr std::uint8_t kScanLeft = 0x4B;
inline constexpr std::uint8_t kScanRight = 0x4D;
inline constexpr std::uint8_t kScanEnd = 0x4F;
inline constexpr std::uint8_t kScanDown = 0x50;
inline constexpr std::uint8_t kScanPgDn = 0x51;
inline constexpr std::uint8_t kScanIns = 0x52;
inline constexpr std::uint8_t kScanDel = 0x53;
inline constexpr std::uint8_t kScanShiftF1 = 0x54;  // Shift+F1..F10 = 54h..5Dh
inline constexpr std::uint8_t kScanCtrlF1 = 0x5E;   // Ctrl+F1..F10 = 5Eh..67h
inline constexpr std::uint8_t kScanAltF1 = 0x68;    // Alt+F1..F10 = 68h..71h
inline constexpr std::uint8_t kScanCtrlLeft = 0x73;
inline constexpr std::uint8_t kScanCtrlRight = 0x74;
inline constexpr std::uint8_t kScanCtrlEnd = 0x75;
inline constexpr std::uint8_t kScanCtrlPgDn = 0x76;
inline constexpr std::uint8_t kScanCtrlHome = 0x77;
inline constexpr std::uint8_t kScanAlt1 = 0x78;  // Alt+1..Alt+0 = 78h..81h
inline constexpr std::uint8_t kScanAltMinus = 0x82;
inline constexpr std::uint8_t kScanAltEquals = 0x83;
inline constexpr std::uint8_t kScanCtrlPgUp = 0x84;

}  // namespace platform
