// Files: open, create, read, write, seek, size, close.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/dos.h"
#include "platform/dos/dos_errors.h"
#include "platform/dos/dos_state.h"
#include "platform/host/signals.h"
#include "platform/ports/port_state.h"

namespace platform::dos {
namespace {

// FILES= of a generous CONFIG.SYS.
constexpr std::size_t kMaxOpenFiles = 64;
// How much of a file opened for reading one host read fetches.
constexpr std::size_t kReadAheadBytes = 64 * 1024;

// "LPT1".."LPT3" and "PRN" name the printer devices in any folder, with any
// extension and in any case, as on DOS. Returns the port or -1.
int PrinterDeviceOf(const std::string& dos_path) {
  // The base name runs from behind the last separator to the next dot; without a dot the length is
  // huge and substr stops at the end of the string. C:\out\lpt2.txt gives LPT2 and so port 1; LPT1
  // and PRN both give 0.
  std::size_t start = dos_path.find_last_of("\\/:");
  start = start == std::string::npos ? 0 : start + 1;
  std::string base = dos_path.substr(start, dos_path.find('.', start) - start);
  for (char& ch : base) {
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  }
  if (base == "PRN") return 0;
  if (base.size() == 4 && base.starts_with("LPT") && base[3] >= '1' && base[3] <= '3') {
    return base[3] - '1';
  }
  return -1;
}

// Resolves a name for Open and Create. An unknown drive becomes path not found, and the root
// itself is refused, so on success the components are not empty; OpenError relies on that when it
// drops the last one.
int ResolveForFile(const std::string& name, ResolvedPath& resolved) {
  const int error = ResolvePath(name, resolved);
  if (error == kInvalidDrive) return kPathNotFound;
  if (error != 0) return error;
  if (resolved.components.empty()) return kAccessDenied;  // the root itself
  return 0;
}

// The error for a failed open: a missing folder is "path not found".
int OpenError(int error_number, const ResolvedPath& resolved) {
  // ENOENT does not tell whether the file or its folder is missing, so the parent folder is looked
  // at: if it is gone the error is 3, otherwise 2.
  if (error_number == ENOENT) {
    Drive* drive = DriveOf(resolved.drive);
    auto folder = resolved.components;
    folder.pop_back();
    if (drive == nullptr || !IsFolder(HostPath(*drive, folder))) return kPathNotFound;
  }
  return DosErrorFromErrno(error_number);
}

// Handle numbers count up and are not given out again, so a handle kept after Close finds no entry
// in FileOf and gives 6 instead of reaching another file.
int AddHandle(const OpenFile& file, Handle& handle) {
  handle = DosData.next_handle++;
  DosData.files[handle] = file;
  return 0;
}

OpenFile* FileOf(Handle handle) {
  const auto it = DosData.files.find(handle);
  return it == DosData.files.end() ? nullptr : &it->second;
}

// A host error with no closer DOS number becomes 30: EINTR, for one, maps to 31 and leaves here as
// 30.
int ReadError(int error_number) {
  const int error = DosErrorFromErrno(error_number);
  return error == kGeneralFailure ? kReadFault : error;
}

// Serves a read from the piece read ahead, fetching the next piece at the
// file's position when the position lies outside it.
int ReadAhead(OpenFile& file, std::span<std::uint8_t> buffer, std::size_t& read_count) {
  // Each turn either copies from the piece or fetches a new one and goes round again. With bytes
  // 0..65535 held and the position at 65000, a read of 1000 copies 536, fetches from 65536 on and
  // copies the other 464. pread leaves the descriptor's own offset alone, so file.position is what
  // counts and Seek need only set it. read_count must be 0 on entry, as Read makes it.
  while (read_count < buffer.size()) {
    const std::uint64_t ahead_end = file.ahead_offset + file.ahead.size();
    if (file.position < file.ahead_offset || file.position >= ahead_end) {
      file.ahead.resize(kReadAheadBytes);
      ssize_t got = 0;
      do {
        got =
            ::pread(file.fd, file.ahead.data(), kReadAheadBytes, static_cast<off_t>(file.position));
      } while (got < 0 && errno == EINTR);
      if (got < 0) {
        // The vector was enlarged for the read that failed and holds no file data; emptied, it
        // cannot be served by a later read.
        file.ahead.clear();
        return ReadError(errno);
      }
      file.ahead.resize(static_cast<std::size_t>(got));
      file.ahead_offset = file.position;
      if (got == 0) break;
      continue;
    }
    const std::size_t from = static_cast<std::size_t>(file.position - file.ahead_offset);
    const std::size_t count = std::min(buffer.size() - read_count, file.ahead.size() - from);
    std::memcpy(buffer.data() + read_count, file.ahead.data() + from, count);
    read_count += count;
    file.position += count;
  }
  return 0;
}

// Reads the stream on until its kept bytes reach `end` or it ends; the
// bytes too far behind the position are let go.
int FillStream(OpenFile& file, std::uint64_t end) {
  constexpr std::size_t kPiece = 16 * 1024;
  std::vector<std::uint8_t> piece(kPiece);
  std::string text;
  // Positions count converted bytes, not bytes of the input: ahead holds the text from
  // ahead_offset on and grows until it reaches end.
  while (!file.stream_ended && file.ahead_offset + file.ahead.size() < end) {
    ssize_t got = 0;
    // A termination signal (Ctrl+C) ends a wait for more input: the run is
    // about to end, and the read fails.
    do {
      got = ::read(file.fd, piece.data(), kPiece);
    } while (got < 0 && errno == EINTR && console::PendingSignal() == 0);
    if (got < 0) return ReadError(errno);
    text.clear();
    if (got == 0) {
      // The loop stops after this turn, so the entry in converted_texts is added at most once for
      // a stream. Text that End hands out is still appended below.
      file.stream_ended = true;
      file.converter->End(text);
      const auto from = file.converter->Source();
      if (from && *from != text::Encoding::kCp866)
        DosData.converted_texts.push_back({"standard input", *from, file.converter->Unmatched(), "",
                                           file.converter->FirstUnmatchedLine()});
    } else {
      file.converter->Put(std::span(piece.data(), static_cast<std::size_t>(got)), text);
    }
    file.ahead.insert(file.ahead.end(), text.begin(), text.end());
  }
  const std::uint64_t keep_from =
      file.position > kStreamKeptBytes ? file.position - kStreamKeptBytes : 0;
  // Bytes go in large lumps, since erasing from the front moves all that stays. At position 200000
  // with ahead_offset 0, keep_from is 134464, above the limit of 131072, so that many bytes go; at
  // 190000 it is 124464 and nothing goes. The drop never passes keep_from, so the byte at the
  // position is not lost.
  if (keep_from > file.ahead_offset + 2 * kStreamKeptBytes) {
    const std::size_t drop = static_cast<std::size_t>(
        std::min<std::uint64_t>(keep_from - file.ahead_offset, file.ahead.size()));
    file.ahead.erase(file.ahead.begin(), file.ahead.begin() + static_cast<std::ptrdiff_t>(drop));
    file.ahead_offset += drop;
  }
  return 0;
}

int ReadStream(OpenFile& file, std::span<std::uint8_t> buffer, std::size_t& read_count) {
  if (file.position < file.ahead_offset) return kReadFault;  // let go already
  // FillStream may move ahead_offset, so the offsets below are worked out after it. It returns
  // success only when the whole buffer can be filled or the stream has ended, so a short count
  // means the end.
  if (const int error = FillStream(file, file.position + buffer.size())) return error;
  const std::uint64_t kept_end = file.ahead_offset + file.ahead.size();
  if (file.position >= kept_end) return 0;
  const std::size_t from = static_cast<std::size_t>(file.position - file.ahead_offset);
  read_count = std::min<std::size_t>(buffer.size(), file.ahead.size() - from);
  std::memcpy(buffer.data(), file.ahead.data() + from, read_count);
  file.position += read_count;
  return 0;
}

}  // namespace

int OpenStandardInput(Handle& handle) {
  handle = kNoHandle;
  if (DosData.files.size() >= kMaxOpenFiles) return kTooManyOpenFiles;
  // The handle gets a duplicate of the descriptor, so Close leaves the program's own standard
  // input open.
  const int fd = ::fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 0);
  if (fd < 0) return DosErrorFromErrno(errno);
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    const int error = DosErrorFromErrno(errno);
    ::close(fd);
    return error;
  }
  if (S_ISDIR(info.st_mode)) {
    ::close(fd);
    return kAccessDenied;
  }
  return AddHandle({.fd = fd,
                    .stream = true,
                    .converter = std::make_shared<text::Cp866Stream>(DosData.text_encoding)},
                   handle);
}

int Open(const std::string& name, Handle& handle) {
  handle = kNoHandle;
  if (DosData.files.size() >= kMaxOpenFiles) return kTooManyOpenFiles;
  ResolvedPath resolved;
  if (const int error = ResolveForFile(name, resolved)) return error;
  // Non-blocking, so that a FIFO cannot hang the open; only regular files are
  // kept, so nothing read later can block either.
  const int fd = ::open(resolved.host_path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return OpenError(errno, resolved);
  struct stat info {};
  // The host opens a folder for reading without an error, so it is this test that refuses one,
  // with 5.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return kAccessDenied;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return AddHandle({.fd = fd, .read_ahead = true}, handle);
}

int Create(const std::string& name, Handle& handle) {
  handle = kNoHandle;
  if (DosData.files.size() >= kMaxOpenFiles) return kTooManyOpenFiles;
  // Checked before the path is resolved, so a printer name works even with a folder that does not
  // exist.
  if (const int printer = PrinterDeviceOf(name); printer >= 0) {
    return AddHandle({.printer = printer}, handle);
  }
  ResolvedPath resolved;
  if (const int error = ResolveForFile(name, resolved)) return error;
  const int fd = ::open(resolved.host_path.c_str(),
                        O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NONBLOCK, 0666);
  if (fd < 0) return OpenError(errno, resolved);
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return kAccessDenied;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  // The folder's name table learns the new name at its next use.
  DosData.folder_names.erase(resolved.host_path.substr(0, resolved.host_path.rfind('/')));
  return AddHandle({.fd = fd}, handle);
}

int Read(Handle handle, std::span<std::uint8_t> buffer, std::size_t& read_count) {
  ++DosData.read_calls;
  read_count = 0;
  OpenFile* file = FileOf(handle);
  if (file == nullptr) return kInvalidHandle;
  if (file->fd < 0) return 0;  // a printer device has nothing to read
  if (file->stream) return ReadStream(*file, buffer, read_count);
  if (file->read_ahead) return ReadAhead(*file, buffer, read_count);
  // Reached by handles with neither flag, such as those from Create. These are open for writing
  // only, so the host refuses the read with EBADF, which gives 6.
  while (read_count < buffer.size()) {
    const ssize_t got = ::read(file->fd, buffer.data() + read_count, buffer.size() - read_count);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0)
      return DosErrorFromErrno(errno) == kGeneralFailure ? kReadFault : DosErrorFromErrno(errno);
    if (got == 0) break;
    read_count += static_cast<std::size_t>(got);
  }
  return 0;
}

int Write(Handle handle, std::span<const std::uint8_t> bytes) {
  OpenFile* file = FileOf(handle);
  if (file == nullptr) return kInvalidHandle;
  if (file->printer >= 0) {
    return ports::DeviceWrite(file->printer, bytes.data(), bytes.size()) ? 0 : kWriteFault;
  }
  std::size_t written = 0;
  // The host may take only part of the bytes, so the rest is offered again. When a later part
  // fails, the earlier ones are already written and the caller learns only the error.
  while (written < bytes.size()) {
    const ssize_t put = ::write(file->fd, bytes.data() + written, bytes.size() - written);
    if (put < 0 && errno == EINTR) continue;
    if (put < 0)
      return DosErrorFromErrno(errno) == kGeneralFailure ? kWriteFault : DosErrorFromErrno(errno);
    if (put == 0) return kWriteFault;
    written += static_cast<std::size_t>(put);
  }
  return 0;
}

int Seek(Handle handle, std::uint64_t offset) {
  ++DosData.seek_calls;
  OpenFile* file = FileOf(handle);
  if (file == nullptr) return kInvalidHandle;
  if (file->fd < 0) return 0;
  // A larger offset does not fit the signed 64-bit range of file positions.
  if (offset > static_cast<std::uint64_t>(INT64_MAX)) return kReadFault;
  if (file->stream) {
    // Going back before the kept bytes fails at once. Going forward reads nothing yet; the next
    // Read fetches the stream up to there.
    if (offset < file->ahead_offset) return kReadFault;
    file->position = offset;
    return 0;
  }
  if (file->read_ahead) {
    file->position = offset;
    return 0;
  }
  if (::lseek(file->fd, static_cast<off_t>(offset), SEEK_SET) < 0) return kReadFault;
  return 0;
}

int FileSize(Handle handle, std::uint64_t& size) {
  size = 0;
  OpenFile* file = FileOf(handle);
  if (file == nullptr) return kInvalidHandle;
  if (file->fd < 0) return 0;
  if (file->stream) {
    // With the start already let go, more than 4096 bytes have come and there is nothing to wait
    // for. Once the stream has ended, the bytes let go plus those kept are its whole length: 10
    // bytes of text give 0 + 10. The position does not move.
    if (file->ahead_offset == 0) {
      if (const int error = FillStream(*file, 4096)) return error;
    }
    size = file->stream_ended ? file->ahead_offset + file->ahead.size() : kUnknownStreamSize;
    return 0;
  }
  struct stat info {};
  if (::fstat(file->fd, &info) != 0) return DosErrorFromErrno(errno);
  size = static_cast<std::uint64_t>(info.st_size);
  return 0;
}

int Close(Handle handle) {
  const auto it = DosData.files.find(handle);
  if (it == DosData.files.end()) return kInvalidHandle;
  const int fd = it->second.fd;
  // The entry goes first, so the handle is invalid even when close fails. A failing close can be
  // the first news of a delayed write error, hence the write fault; EINTR is no failure here, as
  // Linux has released the descriptor by then.
  DosData.files.erase(it);
  if (fd >= 0 && ::close(fd) != 0 && errno != EINTR) return kWriteFault;
  return 0;
}

std::uint64_t ReadCalls() {
  return DosData.read_calls;
}
std::uint64_t SeekCalls() {
  return DosData.seek_calls;
}

}  // namespace platform::dos
