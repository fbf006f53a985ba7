// DOS error numbers and their host origin.
#pragma once

namespace platform::dos {

inline constexpr int kFileNotFound = 2;
inline constexpr int kPathNotFound = 3;
inline constexpr int kTooManyOpenFiles = 4;
inline constexpr int kAccessDenied = 5;
inline constexpr int kInvalidHandle = 6;
inline constexpr int kInvalidDrive = 15;
inline constexpr int kNoMoreFiles = 18;
inline constexpr int kDriveNotReady = 21;
inline constexpr int kWriteFault = 29;
inline constexpr int kReadFault = 30;
inline constexpr int kGeneralFailure = 31;

// The DOS error number for a host errno value. ENOENT is "file not found";
// callers that know the folder is missing report kPathNotFound themselves.
int DosErrorFromErrno(int error_number);

}  // namespace platform::dos
