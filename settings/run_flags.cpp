#include "settings/run_flags.h"

RunFlagsState RunFlags;
