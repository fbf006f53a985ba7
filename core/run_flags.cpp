/*
 * Holds the run flags shared by printing, opening and page view.
 */
#include "core/run_flags.h"

RunFlagsState RunFlags;
