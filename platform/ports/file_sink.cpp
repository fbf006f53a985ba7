/*
 * Appends the bytes a printer port hands over to a file, which is opened by the first Accept and
 * not at construction. A failed open or write sets failed_, and Accept then returns 0 until Retry
 * clears the flag; the next Accept opens the path again. Both factories at the end build the same
 * class and differ only in the path and in the wording of the summary.
 */
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/host/host_paths.h"
#include "platform/ports/sinks.h"

namespace platform::ports {
namespace {

// A failed open or write (a full disk, a folder that cannot be made) makes
// the sink fail: it takes nothing more until a retry opens the file anew, so
// the port keeps every byte and reads "not ready" meanwhile.
class FileSink : public PrinterSink {
 public:
  FileSink(std::string path, int printer, bool raw_stream)
      : path_(std::move(path)),
        name_("LPT" + std::to_string(printer + 1)),
        raw_stream_(raw_stream) {}
  ~FileSink() override { Close(); }

  std::size_t Accept(const std::uint8_t* bytes, std::size_t count) override {
    if (failed_ || (fd_ < 0 && !OpenFile())) return 0;
    std::size_t taken = 0;
    while (taken < count) {
      const ssize_t put = ::write(fd_, bytes + taken, count - taken);
      if (put < 0 && errno == EINTR) continue;
      if (put <= 0) {
        // A write that returns 0 sets no errno, so it is reported as a full disk.
        Fail(PrinterFault::kWriteFailed, put < 0 ? errno : ENOSPC);
        Close();
        break;
      }
      taken += static_cast<std::size_t>(put);
    }
    // Bytes written before a failure still count: if 60 of 100 went out, 60 is returned and the
    // caller keeps the other 40.
    written_ += taken;
    return taken;
  }

  std::uint8_t StatusFlags() override { return failed_ ? kPrinterIoError : 0; }
  bool Failed() override { return failed_; }
  void Retry() override { failed_ = false; }

  PrinterTrouble Trouble() override {
    PrinterTrouble trouble = trouble_;
    trouble.target = config::ContractHome(path_);
    // trouble_ still holds the old fault after a retry, so it is masked here.
    if (!failed_) trouble.fault = PrinterFault::kNone;
    return trouble;
  }

  void Finish() override { Close(); }

  std::string Summary() override {
    // error_ outlives a retry, so a failure that was overcome still shows in the summary.
    if (written_ == 0 && error_.empty()) return "";
    std::string line = name_ + ": " + std::to_string(written_) + " bytes " +
                       (raw_stream_ ? "of printer output in " : "appended to ") + path_;
    if (!error_.empty()) line += " (" + error_ + ")";
    return line;
  }

 private:
  bool OpenFile() {
    const auto slash = path_.find_last_of('/');
    // "/a.prn" has its slash at 0 and needs no folder; "x/y/a.prn" makes "x/y".
    if (slash != std::string::npos && slash > 0) config::MakeDirectories(path_.substr(0, slash));
    fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    if (fd_ < 0) {
      Fail(PrinterFault::kCannotOpen, errno);
      return false;
    }
    return true;
  }
  void Fail(PrinterFault fault, int error_number) {
    failed_ = true;
    trouble_.fault = fault;
    trouble_.error_number = error_number;
    error_ = std::strerror(error_number);
  }
  void Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

  std::string path_;
  std::string name_;
  bool raw_stream_;
  int fd_ = -1;
  bool failed_ = false;
  PrinterTrouble trouble_;
  std::uint64_t written_ = 0;
  std::string error_;  // the last failure, for the summary
};

}  // namespace

std::unique_ptr<PrinterSink> MakeFileSink(const std::string& path, int printer) {
  return std::make_unique<FileSink>(path, printer, false);
}

std::unique_ptr<PrinterSink> MakeRawStreamSink(const std::string& folder, int printer) {
  return std::make_unique<FileSink>(folder + "/LPT" + std::to_string(printer + 1) + ".prn", printer,
                                    true);
}

}  // namespace platform::ports
