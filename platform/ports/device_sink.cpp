#include <fcntl.h>
#include <linux/lp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/ports/sinks.h"

namespace platform::ports {
namespace {

constexpr std::uint8_t kOutOfPaper = 0x20;
constexpr std::uint8_t kIoError = 0x08;

class DeviceSink : public PrinterSink {
 public:
  DeviceSink(std::string path, int printer)
      : path_(std::move(path)), name_("LPT" + std::to_string(printer + 1)) {}
  ~DeviceSink() override { CloseDevice(); }

  std::size_t Accept(const std::uint8_t* bytes, std::size_t count) override {
    if (fd_ < 0 && !OpenDevice()) return 0;
    std::size_t taken = 0;
    while (taken < count) {
      const ssize_t put = ::write(fd_, bytes + taken, count - taken);
      if (put < 0 && errno == EINTR) continue;
      if (put < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
        refused_ = true;
        break;
      }
      if (put <= 0) {  // unplugged, switched off: open again at the next try
        error_ = std::strerror(put < 0 ? errno : EIO);
        CloseDevice();
        break;
      }
      taken += static_cast<std::size_t>(put);
    }
    written_ += taken;
    if (taken > 0) refused_ = false;
    return taken;
  }

  std::uint8_t StatusFlags() override {
    if (fd_ < 0 && !OpenDevice()) return kIoError;
    int status = 0;
    if (::ioctl(fd_, LPGETSTATUS, &status) != 0) return 0;  // the driver tells nothing
    std::uint8_t flags = 0;
    if ((status & LP_POUTPA) != 0) flags |= kOutOfPaper;
    if ((status & LP_PSELECD) == 0 || (status & LP_PERRORP) == 0) flags |= kIoError;
    return flags;
  }

  bool Busy() override {
    if (fd_ < 0) return false;
    int status = 0;
    return ::ioctl(fd_, LPGETSTATUS, &status) == 0 && (status & LP_PBUSY) == 0;
  }

  bool WaitReady(int timeout_ms) override {
    if (fd_ < 0 && !OpenDevice()) return false;
    pollfd entry{.fd = fd_, .events = POLLOUT, .revents = 0};
    // Some printer drivers report "writable" while refusing every byte; a
    // short pause then keeps the wait from spinning.
    if (::poll(&entry, 1, timeout_ms) > 0 && refused_) {
      const timespec pause{.tv_sec = 0, .tv_nsec = 20'000'000};
      ::nanosleep(&pause, nullptr);
    }
    return true;
  }

  void Finish() override { CloseDevice(); }

  std::string Summary() override {
    if (written_ == 0 && error_.empty()) return "";
    std::string line = name_ + ": " + std::to_string(written_) + " bytes sent to " + path_;
    if (!error_.empty()) line += " (" + error_ + ")";
    return line;
  }

 private:
  bool OpenDevice() {
    // No O_CREAT: a missing device must not become a plain file.
    fd_ = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd_ < 0) error_ = std::strerror(errno);
    return fd_ >= 0;
  }
  void CloseDevice() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

  std::string path_;
  std::string name_;
  int fd_ = -1;
  bool refused_ = false;  // the last write found the device full
  std::uint64_t written_ = 0;
  std::string error_;
};

}  // namespace

std::unique_ptr<PrinterSink> MakeDeviceSink(const std::string& path, int printer) {
  return std::make_unique<DeviceSink>(path, printer);
}

}  // namespace platform::ports
