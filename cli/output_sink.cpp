#include "cli/output_sink.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace cli {
namespace {

constexpr std::uint8_t kIoError = 0x08;

bool cut_short = false;

class OutputSink : public platform::PrinterSink {
 public:
  OutputSink(int fd, std::string name) : fd_(fd), name_(std::move(name)) {}
  ~OutputSink() override {
    if (fd_ > STDERR_FILENO) ::close(fd_);
  }

  std::size_t Accept(const std::uint8_t* bytes, std::size_t count) override {
    if (closed_) {
      lost_ += count;
      return count;
    }
    std::size_t taken = 0;
    while (taken < count) {
      const ssize_t put = ::write(fd_, bytes + taken, count - taken);
      if (put < 0 && errno == EINTR) continue;
      if (put < 0 && errno == EPIPE) {
        closed_ = true;
        cut_short = true;
        lost_ += count - taken;
        return count;
      }
      if (put <= 0) {
        error_ = std::strerror(put < 0 ? errno : ENOSPC);
        return taken;
      }
      error_.clear();
      taken += static_cast<std::size_t>(put);
    }
    error_.clear();
    return taken;
  }

  std::uint8_t StatusFlags() override { return error_.empty() ? 0 : kIoError; }

  void Finish() override {
    if (fd_ > STDERR_FILENO && ::close(fd_) != 0 && error_.empty()) error_ = std::strerror(errno);
    fd_ = -1;
  }

  std::string Summary() override {
    if (closed_) {
      return name_ + " was closed by its reader: " + std::to_string(lost_) +
             " bytes of printer output did not reach it";
    }
    if (!error_.empty()) return name_ + ": " + error_;
    return "";
  }

 private:
  int fd_;
  std::string name_;
  bool closed_ = false;
  std::uint64_t lost_ = 0;
  std::string error_;
};

}  // namespace

std::unique_ptr<platform::PrinterSink> MakeOutputSink(int fd, const std::string& name) {
  return std::make_unique<OutputSink>(fd, name);
}

bool OutputWasCutShort() {
  return cut_short;
}

}  // namespace cli
