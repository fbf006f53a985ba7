#include "cli/output_sink.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

namespace cli {
namespace {

// The composer hands over a line's pieces one by one; they are written in
// pieces of this size, and the rest when the port is idle or finished.
constexpr std::size_t kBufferBytes = 128 * 1024;

bool cut_short = false;

class OutputSink : public platform::PrinterSink {
 public:
  OutputSink(int fd, std::string name) : fd_(fd), name_(std::move(name)) {
    buffer_.reserve(kBufferBytes);
  }
  ~OutputSink() override {
    if (fd_ > STDERR_FILENO) ::close(fd_);
  }

  // Takes what fits the buffer; a full buffer is written first, and while it
  // cannot be written nothing more is taken.
  std::size_t Accept(const std::uint8_t* bytes, std::size_t count) override {
    if (closed_) {
      lost_ += count;
      return count;
    }
    if (failed_) return 0;
    std::size_t taken = 0;
    while (taken < count) {
      if (buffer_.size() == kBufferBytes && !Flush()) break;
      const std::size_t piece = std::min(count - taken, kBufferBytes - buffer_.size());
      buffer_.insert(buffer_.end(), bytes + taken, bytes + taken + piece);
      taken += piece;
    }
    // After a retry the bytes are written at once: the port reads ready
    // again only once a write has gone through (a disk still full fails
    // here, and the bytes go back to the port).
    if (unproven_ && !failed_ && Flush()) unproven_ = false;
    return closed_ ? count : taken;
  }

  // A write that failed (a full disk) fails the sink: the port keeps the
  // bytes, those of the buffer given back in front of them, until a retry.
  bool Failed() override { return failed_; }
  platform::PrinterTrouble Trouble() override {
    platform::PrinterTrouble trouble;
    trouble.target = name_;
    if (failed_) {
      trouble.fault = platform::PrinterFault::kWriteFailed;
      trouble.error_number = error_number_;
    }
    return trouble;
  }
  void Retry() override {
    failed_ = false;
    unproven_ = true;
  }
  std::vector<std::uint8_t> TakeBack() override { return std::exchange(buffer_, {}); }

  void Idle() override {
    if (!failed_) Flush();
  }

  void Finish() override {
    if (!failed_) Flush();
    if (fd_ > STDERR_FILENO) ::close(fd_);
    fd_ = -1;
  }

  std::string Summary() override {
    if (closed_) {
      return name_ + " was closed by its reader: " + std::to_string(lost_) +
             " bytes of printer output did not reach it";
    }
    if (!buffer_.empty()) {
      return name_ + ": " + std::strerror(error_number_) + "; the last " +
             std::to_string(buffer_.size()) + " bytes of printer output were not written";
    }
    return "";
  }

 private:
  // Writes the buffer; false when it could not be (the sink has failed).
  bool Flush() {
    std::size_t written = 0;
    while (written < buffer_.size() && fd_ >= 0) {
      const ssize_t put = ::write(fd_, buffer_.data() + written, buffer_.size() - written);
      if (put < 0 && errno == EINTR) continue;
      if (put < 0 && errno == EPIPE) {
        closed_ = true;
        cut_short = true;
        lost_ += buffer_.size() - written;
        written = buffer_.size();
        break;
      }
      if (put <= 0) {
        error_number_ = put < 0 ? errno : ENOSPC;
        failed_ = true;
        break;
      }
      written += static_cast<std::size_t>(put);
    }
    buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(written));
    return buffer_.empty();
  }

  int fd_;
  std::string name_;
  std::vector<std::uint8_t> buffer_;
  bool closed_ = false;
  bool failed_ = false;
  bool unproven_ = false;  // retried, and no write has gone through since
  int error_number_ = 0;
  std::uint64_t lost_ = 0;
};

}  // namespace

std::unique_ptr<platform::PrinterSink> MakeOutputSink(int fd, const std::string& name) {
  return std::make_unique<OutputSink>(fd, name);
}

bool OutputWasCutShort() {
  return cut_short;
}

}  // namespace cli
