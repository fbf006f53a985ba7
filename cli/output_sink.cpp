#include "cli/output_sink.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/console/front_end.h"

namespace cli {
namespace {

// The composer hands over a line's pieces one by one; they are written in
// pieces of this size, and the rest when the port is idle or finished.
constexpr std::size_t kBufferBytes = 128 * 1024;
// A pipe's page: once poll says a pipe can be written, a write this small
// does not block.
constexpr std::size_t kPipeBytes = 4096;

bool cut_short = false;

// The bytes a pipe holds that its reader has not read.
std::uint64_t UnreadInPipe(int fd) {
  int unread = 0;
  if (::ioctl(fd, FIONREAD, &unread) != 0 || unread < 0) return 0;
  return static_cast<std::uint64_t>(unread);
}

class OutputSink : public platform::PrinterSink {
 public:
  OutputSink(int fd, std::string name, std::string path)
      : fd_(fd),
        name_(std::move(name)),
        path_(std::move(path)),
        buffer_(std::make_unique<std::uint8_t[]>(kBufferBytes)) {
    LearnKind();
  }
  ~OutputSink() override { Close(); }

  // Takes what fits the buffer; a full buffer is written first, and while it
  // cannot be written nothing more is taken.
  std::size_t Accept(const std::uint8_t* bytes, std::size_t count) override {
    if (closed_) {
      lost_ += count;
      return count;
    }
    if (failed_ || !Open()) return 0;
    std::size_t taken = 0;
    while (taken < count) {
      if (end_ == kBufferBytes && !Flush()) break;
      if (closed_) {
        lost_ += count - taken;
        return count;
      }
      const std::size_t piece = std::min(count - taken, kBufferBytes - end_);
      std::memcpy(buffer_.get() + end_, bytes + taken, piece);
      end_ += piece;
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
      trouble.fault = fault_;
      trouble.error_number = error_number_;
    }
    return trouble;
  }
  void Retry() override {
    failed_ = false;
    unproven_ = true;
  }
  std::vector<std::uint8_t> TakeBack() override {
    std::vector<std::uint8_t> back(buffer_.get() + begin_, buffer_.get() + end_);
    Empty();
    return back;
  }

  void Idle() override {
    if (!failed_) Flush();
  }

  void Finish() override {
    if (!failed_) Flush();
    NoteReaderGone();
    Close();
  }

  std::string Summary() override {
    if (closed_) {
      return name_ + " was closed by its reader: " + std::to_string(lost_) +
             " bytes of printer output did not reach it";
    }
    if (end_ > begin_) {
      return name_ + ": " + Reason() + "; the last " + std::to_string(end_ - begin_) +
             " bytes of printer output were not written";
    }
    // The bytes went back to the port, which keeps them: the reason is said
    // here, as the port's own line says what it kept.
    if (failed_) return name_ + ": " + Reason();
    return "";
  }

  // Why the output failed, as its summary says it: a write that a
  // termination signal stopped is no fault of the output.
  std::string Reason() const {
    return error_number_ == EINTR ? "the signal stopped the writing" : std::strerror(error_number_);
  }

  // What is in the buffer and not yet written. begin_ moves only after a
  // write returned, and the buffer is emptied end first, so that the view
  // never holds a byte written already.
  HeldBytes HeldNow() override {
    HeldBytes held;
    const std::size_t begin = begin_;
    const std::size_t end = end_;
    if (end > begin) {
      held.data[0] = buffer_.get() + begin;
      held.size[0] = end - begin;
    }
    return held;
  }

 private:
  // The file of -o is created, or emptied, at the first byte.
  bool Open() {
    if (fd_ >= 0) return true;
    fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd_ < 0) {
      Fail(platform::PrinterFault::kCannotOpen, errno);
      return false;
    }
    LearnKind();
    return true;
  }

  void LearnKind() {
    struct stat info {};
    const bool known = fd_ >= 0 && ::fstat(fd_, &info) == 0;
    is_pipe_ = known && S_ISFIFO(info.st_mode);
    const int capacity = is_pipe_ ? ::fcntl(fd_, F_GETPIPE_SZ) : -1;
    pipe_capacity_ = capacity > 0 ? static_cast<std::size_t>(capacity) : kPipeBytes;
    is_regular_ = known && S_ISREG(info.st_mode);
  }

  void Fail(platform::PrinterFault fault, int error_number) {
    failed_ = true;
    fault_ = fault;
    error_number_ = error_number;
  }

  void Empty() {
    end_ = 0;
    begin_ = 0;
  }

  // The reader went away: what it left in the pipe never reached it either.
  void ReaderGone() {
    if (closed_) return;
    closed_ = true;
    cut_short = true;
    if (is_pipe_) lost_ += UnreadInPipe(fd_);
  }

  // A pipe whose reader has gone while the last bytes waited in it.
  void NoteReaderGone() {
    if (closed_ || !is_pipe_ || fd_ < 0) return;
    pollfd entry{.fd = fd_, .events = POLLOUT, .revents = 0};
    if (::poll(&entry, 1, 0) == 1 && (entry.revents & POLLERR) != 0) ReaderGone();
  }

  // How much a write to the pipe may hold without blocking once poll has
  // said it can be written: its free bytes, less the two pages (the one being
  // read, the one being filled) that may hold fewer bytes than they take;
  // at least one page, which poll's answer guarantees.
  std::size_t PipeRoom() const {
    const std::uint64_t unread = UnreadInPipe(fd_);
    const std::uint64_t free = pipe_capacity_ > unread ? pipe_capacity_ - unread : 0;
    return free > 3 * kPipeBytes ? static_cast<std::size_t>(free - 2 * kPipeBytes) : kPipeBytes;
  }

  // Waits until a write of kPipeBytes to a pipe cannot block; false when a
  // termination signal ended the wait (the sink has failed then).
  bool WaitWritable() {
    for (;;) {
      pollfd entry{.fd = fd_, .events = POLLOUT, .revents = 0};
      if (::poll(&entry, 1, -1) >= 0) return true;
      if (errno != EINTR) return true;  // the write will tell
      if (platform::console::PendingSignal() != 0) {
        Fail(platform::PrinterFault::kWriteFailed, EINTR);
        return false;
      }
    }
  }

  // One write. Held (a write that cannot block: to a regular file, or a
  // piece a pipe has room for), every signal waits until begin_ has moved
  // past what it wrote, so that the crash path never sees written bytes as
  // waiting; otherwise (a device) a signal may interrupt it.
  ssize_t Write(std::size_t count, bool held, int& error_number) {
    sigset_t all;
    sigset_t before;
    sigfillset(&all);
    if (held) ::pthread_sigmask(SIG_BLOCK, &all, &before);
    const ssize_t put = ::write(fd_, buffer_.get() + begin_, count);
    error_number = errno;
    if (put > 0) begin_ += static_cast<std::size_t>(put);
    if (held) ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
    return put;
  }

  // Writes the buffer; false when it could not be (the sink has failed). A
  // pipe is waited for outside the writes, which are then small enough never
  // to block, so that a termination signal ends the wait: after one, a wait
  // for the reader ends (the bytes stay for the port to keep), and after a
  // second nothing more is written.
  bool Flush() {
    while (begin_ < end_ && fd_ >= 0) {
      if (platform::console::StopWaitingForPrinter()) {
        Fail(platform::PrinterFault::kWriteFailed, EINTR);
        break;
      }
      std::size_t count = end_ - begin_;
      if (is_pipe_) {
        if (!WaitWritable()) break;
        count = std::min(count, PipeRoom());
      }
      int error_number = 0;
      const ssize_t put = Write(count, is_pipe_ || is_regular_, error_number);
      if (put < 0 && error_number == EINTR && platform::console::PendingSignal() != 0) {
        Fail(platform::PrinterFault::kWriteFailed, EINTR);
        break;
      }
      if (put < 0 && error_number == EINTR) continue;
      if (put < 0 && error_number == EPIPE) {
        lost_ += end_ - begin_;
        ReaderGone();
        Empty();
        break;
      }
      if (put <= 0) {
        Fail(platform::PrinterFault::kWriteFailed, put < 0 ? error_number : ENOSPC);
        break;
      }
    }
    if (begin_ == end_) Empty();
    return end_ == 0;
  }

  void Close() {
    if (fd_ > STDERR_FILENO) ::close(fd_);
    fd_ = -1;
  }

  int fd_;
  std::string name_;
  std::string path_;  // the file of -o, opened at the first byte; "" for fd_
  bool is_pipe_ = false;
  std::size_t pipe_capacity_ = kPipeBytes;
  bool is_regular_ = false;
  std::unique_ptr<std::uint8_t[]> buffer_;
  // Bytes begin_..end_ of the buffer wait to be written; the crash path
  // reads both.
  std::atomic<std::size_t> begin_ = 0;
  std::atomic<std::size_t> end_ = 0;
  bool closed_ = false;
  bool failed_ = false;
  platform::PrinterFault fault_ = platform::PrinterFault::kWriteFailed;
  bool unproven_ = false;  // retried, and no write has gone through since
  int error_number_ = 0;
  std::uint64_t lost_ = 0;
};

}  // namespace

std::unique_ptr<platform::PrinterSink> MakeOutputSink(int fd, const std::string& name) {
  return std::make_unique<OutputSink>(fd, name, "");
}

std::unique_ptr<platform::PrinterSink> MakeOutputFileSink(const std::string& path) {
  return std::make_unique<OutputSink>(-1, path, path);
}

bool OutputWasCutShort() {
  return cut_short;
}

}  // namespace cli
