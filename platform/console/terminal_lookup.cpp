// Kept apart from the front end: <term.h> defines the capabilities' names as
// macros (lines, columns, ...), which would clash with the front end's code.
#include "platform/console/terminal_lookup.h"

#include <ncursesw/curses.h>
#include <ncursesw/term.h>
#include <unistd.h>

namespace platform::console {

TerminalLookup LookUpTerminal() {
  int lookup_error = 0;
  if (setupterm(nullptr, STDOUT_FILENO, &lookup_error) != OK) return TerminalLookup::kUnknown;
  const char* cup_string = tigetstr(const_cast<char*>("cup"));
  const bool moves_cursor =
      cup_string != nullptr && cup_string != reinterpret_cast<const char*>(-1);
  del_curterm(cur_term);
  return moves_cursor ? TerminalLookup::kUsable : TerminalLookup::kNoCursorMoves;
}

}  // namespace platform::console
