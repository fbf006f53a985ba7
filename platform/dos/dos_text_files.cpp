// Text files in another encoding, presented as code page 866: converted
// once when opened, into a temporary file that has no name.
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "platform/dos.h"
#include "platform/dos/dos_errors.h"
#include "platform/dos/dos_state.h"
#include "platform/drives.h"
#include "platform/text_encoding.h"

namespace platform::dos {
namespace {

// Read and converted a piece at a time, below the size from which the heap
// maps memory of its own (see kRecognitionSample).
constexpr std::size_t kConversionChunk = std::size_t{64} << 10;
// The program is told how the conversion goes after every megabyte.
constexpr std::uint64_t kProgressBytes = std::uint64_t{1} << 20;

// Closes a host descriptor when it goes out of scope, unless released.
class HostFile {
 public:
  explicit HostFile(int fd) : fd_(fd) {}
  ~HostFile() {
    if (fd_ >= 0) ::close(fd_);
  }
  HostFile(const HostFile&) = delete;
  HostFile& operator=(const HostFile&) = delete;
  int get() const { return fd_; }
  int release() { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

// The folder of the converted texts: $TMPDIR, else /var/tmp (on disk where
// /tmp may be memory), else /tmp.
std::vector<std::string> TemporaryFolders() {
  std::vector<std::string> folders;
  if (const char* tmpdir = std::getenv("TMPDIR"); tmpdir != nullptr && *tmpdir != '\0')
    folders.emplace_back(tmpdir);
  folders.emplace_back("/var/tmp");
  folders.emplace_back("/tmp");
  return folders;
}

// A file only this process can reach, with no name in any folder: the
// system removes it when it is closed, however the program ends.
int OpenNamelessFile(std::string& folder_used, int& error_number) {
  error_number = ENOENT;
  for (const std::string& folder : TemporaryFolders()) {
    int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
      // A file system without unnamed files: a fresh name, removed at once.
      std::string name = folder + "/verstak-XXXXXX";
      fd = ::mkostemp(name.data(), O_CLOEXEC);
      if (fd >= 0) ::unlink(name.c_str());
    }
    if (fd >= 0) {
      folder_used = folder;
      return fd;
    }
    error_number = errno;
  }
  return -1;
}

bool ReadAll(int fd, std::uint64_t offset, std::vector<std::uint8_t>& buffer, int& error_number) {
  std::size_t got = 0;
  while (got < buffer.size()) {
    const ssize_t n =
        ::pread(fd, buffer.data() + got, buffer.size() - got, static_cast<off_t>(offset + got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error_number = errno;
      return false;
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  buffer.resize(got);
  return true;
}

bool WriteAll(int fd, const std::string& bytes, int& error_number) {
  std::size_t put = 0;
  while (put < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + put, bytes.size() - put);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error_number = n < 0 ? errno : ENOSPC;
      return false;
    }
    put += static_cast<std::size_t>(n);
  }
  return true;
}

void Remember(const ConvertedText& converted) {
  auto& texts = DosData.converted_texts;
  const auto it = std::find_if(texts.begin(), texts.end(), [&](const ConvertedText& other) {
    return other.host_path == converted.host_path;
  });
  if (it == texts.end())
    texts.push_back(converted);
  else
    *it = converted;
}

}  // namespace

int OpenText(const std::string& name, Handle& handle,
             const std::function<void()>& while_converting) {
  if (const int error = Open(name, handle); error != 0) return error;
  OpenFile& file = DosData.files[handle];

  std::uint64_t size = 0;
  if (const int error = FileSize(handle, size); error != 0) return 0;  // reading will tell
  text::Encoding from = text::Encoding::kCp866;
  if (DosData.text_encoding) {
    from = *DosData.text_encoding;
  } else {
    std::vector<std::uint8_t> sample(
        static_cast<std::size_t>(std::min<std::uint64_t>(size, text::kRecognitionSample)));
    int error_number = 0;
    if (!ReadAll(file.fd, 0, sample, error_number)) return 0;  // reading will tell
    from = text::Recognise(sample, sample.size() == size);
  }
  if (from == text::Encoding::kCp866) return 0;

  // The host path of the file, for the summary.
  ResolvedPath resolved;
  ResolvePath(name, resolved);
  ConvertedText converted{resolved.host_path, from, 0, ""};
  const auto fail = [&](int dos_error, const std::string& why) {
    converted.failure = why;
    Remember(converted);
    Close(handle);
    handle = kNoHandle;
    return dos_error;
  };

  std::string folder;
  int error_number = 0;
  HostFile target(OpenNamelessFile(folder, error_number));
  if (target.get() < 0) {
    const bool full = error_number == ENOSPC || error_number == EDQUOT;
    return fail(
        full ? kConversionNoRoom : kAccessDenied,
        std::string("no temporary file for its conversion: ") + std::strerror(error_number));
  }

  if (while_converting) while_converting();
  text::Cp866Converter converter(from);
  std::vector<std::uint8_t> chunk;
  std::string out;
  std::uint64_t offset = 0;
  for (;;) {
    chunk.resize(kConversionChunk);
    if (!ReadAll(file.fd, offset, chunk, error_number))
      return fail(kReadFault, std::string("cannot read it: ") + std::strerror(error_number));
    if (chunk.empty()) break;
    offset += chunk.size();
    out.clear();
    converter.Put(chunk, out);
    if (!WriteAll(target.get(), out, error_number))
      return fail(kConversionNoRoom,
                  "no room for its conversion in " + folder + ": " + std::strerror(error_number));
    if (while_converting && offset % kProgressBytes == 0) while_converting();
  }
  out.clear();
  converter.End(out);
  if (!WriteAll(target.get(), out, error_number))
    return fail(kConversionNoRoom,
                "no room for its conversion in " + folder + ": " + std::strerror(error_number));

  // The handle now reads the converted text.
  ::close(file.fd);
  file = OpenFile{.fd = target.release(), .read_ahead = true};
  converted.unmatched = converter.Unmatched();
  converted.first_unmatched_line = converter.FirstUnmatchedLine();
  Remember(converted);
  return 0;
}

}  // namespace platform::dos

namespace platform {

void SetTextEncoding(std::optional<text::Encoding> encoding) {
  dos::DosData.text_encoding = encoding;
}

const std::vector<TextOutcome>& TextOutcomes() {
  return dos::DosData.converted_texts;
}

std::string DescribeTextOutcome(const TextOutcome& outcome) {
  if (outcome.failure.empty())
    return text::ConversionSummary(outcome.host_path, outcome.from, outcome.unmatched,
                                   outcome.first_unmatched_line);
  return outcome.host_path + " is in " + std::string(text::DisplayName(outcome.from)) +
         " and could not be read: " + outcome.failure;
}

std::vector<std::string> TextSummaries() {
  std::vector<std::string> lines;
  for (const TextOutcome& outcome : TextOutcomes())
    lines.push_back("verstak: " + DescribeTextOutcome(outcome));
  return lines;
}

}  // namespace platform
