#include <fcntl.h>
#include <linux/lp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/host/host_paths.h"
#include "platform/ports/sinks.h"

namespace platform::ports {
namespace {

// How long the end of the program waits for a pipe's reader to take what it
// holds, looking every kFinishStep_ms whether the reader has gone.
constexpr int kFinishWait_ms = 10000;
constexpr int kFinishStep_ms = 50;

// A device that cannot be opened, or a write that fails other than by being
// full (unplugged, switched off, a pipe whose reader has gone), makes the
// sink fail until a retry opens the device anew. A device that is only full
// is busy.
class DeviceSink : public PrinterSink {
 public:
  DeviceSink(std::string path, int printer)
      : path_(std::move(path)), name_("LPT" + std::to_string(printer + 1)) {}
  ~DeviceSink() override { CloseDevice(); }

  std::size_t Accept(const std::uint8_t* bytes, std::size_t count) override {
    if (failed_ || (fd_ < 0 && !OpenDevice())) return 0;
    std::size_t taken = 0;
    while (taken < count) {
      const ssize_t put = ::write(fd_, bytes + taken, count - taken);
      if (put < 0 && errno == EINTR) continue;
      if (put < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
        refused_ = true;
        break;
      }
      if (put <= 0) {
        const int error_number = put < 0 ? errno : EIO;
        Remember(bytes, taken);
        taken -= GiveBackUnread(taken);
        Fail(PrinterFault::kWriteFailed, error_number);
        CloseDevice();
        written_ += taken;
        return taken;
      }
      taken += static_cast<std::size_t>(put);
    }
    Remember(bytes, taken);
    written_ += taken;
    if (taken > 0) refused_ = false;
    return taken;
  }

  std::uint8_t StatusFlags() override {
    if (failed_ || (fd_ < 0 && !OpenDevice())) return kPrinterIoError;
    int status = 0;
    if (::ioctl(fd_, LPGETSTATUS, &status) != 0) return 0;  // the driver tells nothing
    std::uint8_t flags = 0;
    if ((status & LP_POUTPA) != 0) flags |= kPrinterOutOfPaper;
    if ((status & LP_PSELECD) == 0 || (status & LP_PERRORP) == 0) flags |= kPrinterIoError;
    return flags;
  }

  bool Busy() override {
    if (fd_ < 0) return false;
    int status = 0;
    return ::ioctl(fd_, LPGETSTATUS, &status) == 0 && (status & LP_PBUSY) == 0;
  }

  bool WaitReady(int timeout_ms) override {
    if (failed_ || (fd_ < 0 && !OpenDevice())) return false;
    pollfd entry{.fd = fd_, .events = POLLOUT, .revents = 0};
    // Some printer drivers report "writable" while refusing every byte; a
    // short pause then keeps the wait from spinning.
    if (::poll(&entry, 1, timeout_ms) > 0 && refused_) {
      const timespec pause{.tv_sec = 0, .tv_nsec = 20'000'000};
      ::nanosleep(&pause, nullptr);
    }
    return true;
  }

  bool Failed() override { return failed_; }
  void Retry() override { failed_ = false; }
  std::vector<std::uint8_t> TakeBack() override { return std::exchange(given_back_, {}); }

  PrinterTrouble Trouble() override {
    PrinterTrouble trouble = trouble_;
    trouble.target = config::ContractHome(path_);
    if (!failed_) trouble.fault = PrinterFault::kNone;
    return trouble;
  }

  // A pipe whose reader goes away before it has read everything leaves
  // bytes undelivered: the end of the program waits a bounded time for the
  // reader and gives back what it left.
  void Finish() override {
    if (fd_ >= 0 && pipe_capacity_ > 0 && !failed_) {
      for (int waited_ms = 0; waited_ms < kFinishWait_ms; waited_ms += kFinishStep_ms) {
        int unread = 0;
        if (::ioctl(fd_, FIONREAD, &unread) != 0 || unread <= 0) break;
        // No events asked for: the wait ends early only when the reader goes.
        pollfd entry{.fd = fd_, .events = 0, .revents = 0};
        if (::poll(&entry, 1, kFinishStep_ms) > 0 && (entry.revents & POLLERR) != 0) {
          GiveBackUnread(0);
          Fail(PrinterFault::kWriteFailed, EPIPE);
          break;
        }
      }
    }
    CloseDevice();
  }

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
    if (fd_ < 0) {
      Fail(PrinterFault::kCannotOpen, errno);
      return false;
    }
    struct stat info {};
    pipe_capacity_ = 0;
    if (::fstat(fd_, &info) == 0 && S_ISFIFO(info.st_mode)) {
      const int capacity = ::fcntl(fd_, F_GETPIPE_SZ);
      pipe_capacity_ = capacity > 0 ? static_cast<std::size_t>(capacity) : 65536;
    }
    tail_.clear();
    return true;
  }
  void CloseDevice() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }
  void Fail(PrinterFault fault, int error_number) {
    failed_ = true;
    trouble_.fault = fault;
    trouble_.error_number = error_number;
    error_ = std::strerror(error_number);
  }

  // A pipe keeps the last bytes written: those its reader had not read
  // when it went away are undelivered.
  void Remember(const std::uint8_t* bytes, std::size_t count) {
    if (pipe_capacity_ == 0) return;
    tail_.insert(tail_.end(), bytes, bytes + count);
    if (tail_.size() > 2 * pipe_capacity_)
      tail_.erase(tail_.begin(), tail_.end() - static_cast<std::ptrdiff_t>(pipe_capacity_));
  }
  // Of the bytes this call took, how many go back; the rest of the unread
  // ones were taken by earlier calls and go back through TakeBack.
  std::size_t GiveBackUnread(std::size_t taken_now) {
    int unread = 0;
    if (pipe_capacity_ == 0 || ::ioctl(fd_, FIONREAD, &unread) != 0 || unread <= 0) return 0;
    const std::size_t count = std::min<std::size_t>(static_cast<std::size_t>(unread), tail_.size());
    const std::size_t now = std::min(count, taken_now);
    const auto first = tail_.end() - static_cast<std::ptrdiff_t>(count);
    given_back_.assign(first, tail_.end() - static_cast<std::ptrdiff_t>(now));
    written_ -= given_back_.size();
    tail_.clear();
    return now;
  }

  std::string path_;
  std::string name_;
  int fd_ = -1;
  bool refused_ = false;  // the last write found the device full
  bool failed_ = false;
  PrinterTrouble trouble_;
  std::size_t pipe_capacity_ = 0;  // a FIFO's buffer; 0 for a device
  std::vector<std::uint8_t> tail_;
  std::vector<std::uint8_t> given_back_;
  std::uint64_t written_ = 0;
  std::string error_;
};

}  // namespace

std::unique_ptr<PrinterSink> MakeDeviceSink(const std::string& path, int printer) {
  return std::make_unique<DeviceSink>(path, printer);
}

}  // namespace platform::ports
