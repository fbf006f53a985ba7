/*
 * Sorts host errno values into the few DOS error numbers with one switch, so that several host
 * causes share a number: a full disk, a used-up quota and a file grown too large all give 29.
 */
#include "platform/dos/dos_errors.h"

#include <cerrno>

namespace platform::dos {

int DosErrorFromErrno(int error_number) {
  switch (error_number) {
    case 0:
      return 0;
    case ENOENT:
      return kFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return kPathNotFound;
    case EMFILE:
    case ENFILE:
      return kTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case EEXIST:
    case ETXTBSY:
      return kAccessDenied;
    case EBADF:
      return kInvalidHandle;
    case ENXIO:
    case ENODEV:
    case ENOMEDIUM:
      return kDriveNotReady;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return kWriteFault;
    case EIO:
      return kReadFault;
    // ReadError in dos_files.cpp turns this value into a read fault.
    default:
      return kGeneralFailure;
  }
}

}  // namespace platform::dos
