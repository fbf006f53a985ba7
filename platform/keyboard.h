// The BIOS keyboard as the application sees it.
#pragma once

#include <cstdint>

#include "platform/bios_key.h"

namespace platform {

// Waits for a key and returns one byte: an ordinary character (code page 866),
// or 0 followed, on the next call, by the scan code of an extended key. The
// screen is refreshed before the program waits.
std::uint8_t ReadKey();

// Waits for a key and returns both bytes: ReadKey, and for an extended key
// the scan code that follows it (0 if none is waiting).
BiosKey ReadBiosKey();

// True when a key (or the second byte of an extended key) is waiting.
bool KeyPressed();

// Waits as ReadKey does, without reading the key: true once a key is
// waiting. False as soon as the port of `printer` fails while the program
// waits, before anything has asked after the failure (a print command that
// fails once its job has ended), so that the program can say so at once.
bool WaitKeyOrPrinterFailure(int printer);

// The two keyboard status bytes of the BIOS data area (0:417h and 0:418h).
// 0:417h bit 6 is Caps Lock; when the program sets it, letters arrive with
// their case swapped as a PC delivers them. 0:418h bits carry the keyboard
// driver's layout state; when the program clears them, Cyrillic letters typed
// on a Russian layout arrive as the Latin letter of the same key.
std::uint8_t& KeyboardStatus417();
std::uint8_t& KeyboardStatus418();

}  // namespace platform
