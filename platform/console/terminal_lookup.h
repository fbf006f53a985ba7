#pragma once

namespace platform::console {

// What the terminal database says of the terminal TERM names, read before
// a screen is made for it.
enum class TerminalLookup {
  kUnknown,        // no entry for it
  kNoCursorMoves,  // known, but it cannot address the cursor (TERM=dumb)
  kUsable,
};

// Looks the terminal of standard output up, and frees what the lookup took.
TerminalLookup LookUpTerminal();

}  // namespace platform::console
