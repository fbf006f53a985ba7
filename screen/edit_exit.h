#pragma once

// Where a field editor was left.
enum class EditExit : int {
  kPgUp = -3,      // PgUp
  kUp = -2,        // Up from the first row
  kBack = -1,      // moved back before the first cell
  kCancelled = 0,  // Esc: the value is unchanged
  kDone = 1,       // Enter, or moved past the last cell
  kDown = 2,       // Down from the last row
  kPgDn = 3,       // PgDn
};
