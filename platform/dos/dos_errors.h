// DOS error numbers from their host origin.
#pragma once

#include "platform/dos.h"

namespace platform::dos {

// The DOS error number for a host errno value. ENOENT is "file not found";
// callers that know the folder is missing report kPathNotFound themselves.
int DosErrorFromErrno(int error_number);

}  // namespace platform::dos
