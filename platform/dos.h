// DOS file, directory and drive services over the host file system.
//
// Names and paths are in code page 866 and DOS style ("C:\home\anna\x.txt",
// relative names against the current directory of the current drive). Every
// failure is a DOS error number: 2 file not found, 3 path not found, 4 too
// many open files, 5 access denied, 6 invalid handle, 15 invalid drive,
// 18 no more files, 21 drive not ready, 29 write fault, 30 read fault,
// 31 general failure (a host error with no closer DOS meaning).
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace platform::dos {

// The DOS error numbers.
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

using Handle = int;
inline constexpr Handle kNoHandle = -1;

// Files. Open for reading; create (or truncate) for writing. Creating
// "LPT1".."LPT3" (any case, any folder) opens that printer port's DOS
// character device: its writes go to the port and fail while the port's
// status is not ready.
int Open(const std::string& name, Handle& handle);
int Create(const std::string& name, Handle& handle);
// Opens a text file for reading as code page 866. A file in another encoding
// (recognised, or as the machine configuration forces it) is converted
// first, into a private temporary file that goes when the handle is closed or
// the program ends in any way; `while_converting` is called before the
// conversion starts and after every megabyte of it, so that the program can
// say why it waits. Reads, seeks and the size are then those of the text in
// code page 866.
// A conversion that finds no room for its temporary file (the temporary
// folder full, or the user's file-size limit reached) fails with
// kConversionNoRoom, the write fault.
int OpenText(const std::string& name, Handle& handle,
             const std::function<void()>& while_converting);
inline constexpr int kConversionNoRoom = 29;
// Standard input, open for reading as a text in code page 866, converted as
// it comes as OpenText converts a file (recognised from its first
// text::kRecognitionSample bytes, or as the machine configuration forces
// it); the summary names it "standard input". It is read as it comes, with
// the last kStreamKeptBytes bytes kept for a seek back (a seek further back
// fails with 30, read fault). Its size is known once it has ended: FileSize
// waits for its first 4096 bytes of text; when it ends sooner the size is
// exact, otherwise it is kUnknownStreamSize, and a read gives fewer bytes
// than asked for where the stream really ends.
inline constexpr std::size_t kStreamKeptBytes = 64 * 1024;
inline constexpr std::uint64_t kUnknownStreamSize = (std::uint64_t{1} << 62);
int OpenStandardInput(Handle& handle);
// The DOS name under which an absolute host path is reached through the
// mounted drives, for the front ends that are given host paths; 3 (path not
// found) when no drive holds it.
int DosNameOfHostPath(const std::string& host_path, std::string& dos_name);
// Reads up to size bytes; read_count tells how many came (0 at the end).
int Read(Handle handle, std::span<std::uint8_t> buffer, std::size_t& read_count);
int Write(Handle handle, std::span<const std::uint8_t> bytes);
int Seek(Handle handle, std::uint64_t offset);
int FileSize(Handle handle, std::uint64_t& size);
int Close(Handle handle);
// Renames a file (names as for Open). An existing file of the new name is
// replaced in one step, so a reader finds either the old file or the new one,
// never a part of either.
int Rename(const std::string& old_name, const std::string& new_name);
// Writes `bytes` as the whole of the file `name` in one step: they go into a
// new file of a unique name in the same folder, created exclusively (never
// through a symbolic link, never over a file that is there), which then
// replaces `name` at once. Whatever runs meanwhile (another save, a crash,
// a kill), `name` is the old file or the new one, whole, and no other file
// is left: the new file has no name until it is whole where the host's file
// system allows it, and is removed when writing it fails. Returns 0 or the
// DOS error: 29 (write fault) for a full disk, 5 (access denied) for a
// folder that cannot be written or a folder of that name, 3 (path not
// found) for a folder that is not there.
int ReplaceWhole(const std::string& name, std::span<const std::uint8_t> bytes);
// Deletes a file (int 21h, function 41h).
int Delete(const std::string& name);
// Where a file or folder named by a DOS path lies on the host, to tell the
// user: UTF-8, the home folder shown as "~"; "" when no drive holds it.
std::string HostPathForUser(const std::string& dos_path);
// Number of Read and Seek calls since the start (tests count them).
std::uint64_t ReadCalls();
std::uint64_t SeekCalls();

// Directory search. Attribute bits: 01h read-only, 02h hidden, 04h system,
// 08h volume label, 10h directory, 20h archive.
struct SearchRecord {
  std::string name;  // code page 866, kept whole however long
  std::uint8_t attribute = 0;
  std::uint64_t size = 0;
  int search_id = -1;  // machine-side state of the search
};
// Over the current directory of the current drive (pattern "*.*" or a name);
// mask as DOS: normal files always, plus hidden/system/directory when asked.
// Returns 18 when nothing more is found.
int FindFirst(const std::string& pattern, std::uint8_t attribute_mask, SearchRecord& record);
int FindNext(SearchRecord& record);

// Drives: letters 'A'..'Z'; drive number 0 = current, 1 = A, 2 = B, ...
char CurrentDrive();
int SelectDrive(char letter);
// Full current directory of a drive, as "C:\home\anna" (the root is "C:\").
int GetCurrentDirectory(int drive_number, std::string& path);
// Changes the current directory of the drive the path names (or of the
// current drive); ".." goes up. Does not change the current drive.
int ChangeDirectory(const std::string& path);
// Removable-media query (int 21h, 44h/08h): 0 removable, 1 fixed; an unmapped
// drive gives 15 (invalid drive).
int RemovableMediaQuery(int drive_number);
// BIOS disk service (int 13h): reset (function 0) and read one sector
// (function 2) of a BIOS drive (0 = A, 1 = B, 2 = the third letter, ...).
// The result is the AH status: 0 when the read succeeded.
int ResetDisk(int bios_drive);
int ReadSector(int bios_drive);
// Number of ResetDisk and ReadSector calls since the start (tests count them).
std::uint64_t DiskResetCalls();
std::uint64_t SectorReadCalls();

}  // namespace platform::dos
