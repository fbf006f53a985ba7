#pragma once

// Where a field editor was left: -3 PgUp; -2 Up from the first row; -1 moved
// back before the first cell; 0 Esc (value unchanged); 1 Enter or past the
// last cell; 2 Down from the last row; 3 PgDn.
using EditExit = int;
