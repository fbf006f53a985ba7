#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <utility>

#include "platform/cp866.h"
#include "platform/host/signals.h"
#include "platform/ports/sinks.h"

extern char** environ;

namespace platform::ports {
namespace {

// The longest a call of the sink waits on its program: the screen is never
// held up by a print queue.
constexpr int kLongestWait_ms = 100;
// How long the end of the program waits for a program whose input has
// ended; one still running then is stopped and its job counts as failed.
constexpr int kEndOfJobWait_ms = 10000;
// The most of a job's error output kept: its last lines, where a program
// says why it failed.
constexpr std::size_t kErrorTailBytes = 4096;

std::int64_t MonotonicNow_ms() {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// The last line of a program's error output that holds more than blanks,
// without its blanks at the ends, control codes shown as \xNN: it goes on
// the screen and into logs.
std::string LastErrorLine(const std::string& output) {
  std::size_t end = output.size();
  while (end > 0) {
    const std::size_t start = output.rfind('\n', end - 1);
    const std::size_t first = start == std::string::npos ? 0 : start + 1;
    std::string line = output.substr(first, end - first);
    const auto blank = [](char ch) { return ch == ' ' || ch == '\t' || ch == '\r'; };
    while (!line.empty() && blank(line.back())) line.pop_back();
    std::size_t lead = 0;
    while (lead < line.size() && blank(line[lead])) ++lead;
    if (lead < line.size()) return EscapeControls(line.substr(lead));
    if (start == std::string::npos) break;
    end = start;
  }
  return "";
}

void Pause_ms(int pause_ms) {
  const timespec pause{.tv_sec = 0, .tv_nsec = static_cast<long>(pause_ms) * 1'000'000};
  ::nanosleep(&pause, nullptr);
}

// One process a print job (see kIdleAfter_ms): the program starts at the
// job's first byte and gets the job on its standard input, which is closed
// when the job ends. A job counts as delivered only when the program has
// read all of it and exits with status 0; until then the sink keeps a copy.
// A program that exits otherwise, is killed, or leaves bytes unread fails
// the job: the bytes go back to the port (all of them, or those left unread
// after an exit status of 0), the port reads "not ready", and a retry starts
// a new process. The sink holds a copy of the pipe's read end, so that the
// bytes a program left unread can be counted and a write never meets EPIPE.
// The program's standard error is read as it comes and its last
// kErrorTailBytes kept: the last line that is not empty is the reason a
// failed job gives.
class CommandSink : public PrinterSink {
 public:
  CommandSink(std::vector<std::string> words, int printer)
      : words_(std::move(words)), name_("LPT" + std::to_string(printer + 1)) {}
  ~CommandSink() override {
    // Dropped without Finish (a test, a rebound port): no child is left
    // behind, and nothing waits.
    ClosePipe();
    if (child_ > 0) {
      ::kill(child_, SIGKILL);
      while (::waitpid(child_, nullptr, 0) < 0 && errno == EINTR) {
      }
    }
    CloseReader();
    CloseErrors();
  }

  std::size_t Accept(const std::uint8_t* bytes, std::size_t count) override {
    Reap();
    if (failed_ || ending_) return 0;  // an ending job is confirmed before the next starts
    if (child_ < 0 && !StartJob()) return 0;
    std::size_t taken = 0;
    while (taken < count) {
      const ssize_t put = ::write(pipe_, bytes + taken, count - taken);
      if (put < 0 && errno == EINTR) continue;
      if (put < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
      if (put <= 0) {
        job_.insert(job_.end(), bytes, bytes + taken);
        FailJob(PrinterFault::kWriteFailed, put < 0 ? errno : EPIPE);
        return taken;
      }
      taken += static_cast<std::size_t>(put);
    }
    job_.insert(job_.end(), bytes, bytes + taken);
    Reap();
    return taken;
  }

  std::uint8_t StatusFlags() override { return Failed() ? kPrinterIoError : 0; }

  bool Busy() override {
    Reap();
    return ending_;
  }

  bool WaitReady(int timeout_ms) override {
    Reap();
    if (failed_ || child_ < 0) return false;
    const int wait_ms = std::min(timeout_ms, kLongestWait_ms);
    if (ending_) {
      WaitForExit(wait_ms);
      return !ending_;
    }
    // A program that fills its error pipe waits for it to be read before
    // it reads on.
    pollfd entries[2] = {{.fd = pipe_, .events = POLLOUT, .revents = 0},
                         {.fd = errors_, .events = POLLIN, .revents = 0}};
    if (::poll(entries, errors_ >= 0 ? 2 : 1, wait_ms) <= 0) return false;
    ReadErrors();
    return (entries[0].revents & POLLOUT) != 0;
  }

  bool Failed() override {
    Reap();
    return failed_;
  }
  void Retry() override { failed_ = false; }
  std::vector<std::uint8_t> TakeBack() override { return std::exchange(given_back_, {}); }

  PrinterTrouble Trouble() override {
    Reap();
    PrinterTrouble trouble = trouble_;
    trouble.target = words_[0];
    trouble.command = true;
    if (!failed_) trouble.fault = PrinterFault::kNone;
    return trouble;
  }

  // The job is over: its input ends, and a program that exits at once is
  // heard of now; a slower one at a later look.
  void Idle() override {
    EndJob();
    WaitForExit(kLongestWait_ms);
  }

  // The end of the program waits a bounded time for the last job, says so
  // when it has to wait, and keeps what the program did not confirm. A
  // termination signal ends the wait (or skips it): the program is stopped
  // as after a wait in vain, and its whole job is kept.
  void Finish() override {
    EndJob();
    WaitForExit(kLongestWait_ms);
    if (child_ > 0 && console::PendingSignal() == 0) {
      std::fprintf(stderr, "%s: waiting up to %d s for %s to end its job\n", name_.c_str(),
                   kEndOfJobWait_ms / 1000, words_[0].c_str());
      std::fflush(stderr);
      WaitForExit(kEndOfJobWait_ms);
    }
    if (child_ > 0) StopProgram();
  }

  // The crash path: the program goes before it sees the end of its input
  // (which would print a job cut short), and the whole unconfirmed job is
  // kept, not only what still waits in the port.
  HeldBytes HeldNow() override {
    if (child_ > 0) ::kill(child_, SIGKILL);
    HeldBytes held;
    held.data[0] = given_back_.data();
    held.size[0] = given_back_.size();
    held.data[1] = job_.data();
    held.size[1] = job_.size();
    return held;
  }

  std::string Summary() override {
    std::string line;
    if (jobs_done_ > 0) {
      line = std::to_string(jobs_done_) + (jobs_done_ == 1 ? " job" : " jobs") + " (" +
             std::to_string(delivered_) + " bytes) sent to " + words_[0];
    }
    if (jobs_failed_ > 0) {
      if (!line.empty()) line += ", ";
      line += std::to_string(jobs_failed_) + (jobs_failed_ == 1 ? " job" : " jobs") +
              " failed (last: " + last_failure_ + ")";
    }
    return line.empty() ? "" : name_ + ": " + line;
  }

 private:
  bool StartJob() {
    trouble_ = PrinterTrouble{};
    error_tail_.clear();
    int fds[2];
    int error_fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
      Fail(PrinterFault::kCannotStart, errno);
      return false;
    }
    if (::pipe2(error_fds, O_CLOEXEC) != 0) {
      const int error = errno;
      ::close(fds[0]);
      ::close(fds[1]);
      Fail(PrinterFault::kCannotStart, error);
      return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[0], STDIN_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, error_fds[1], STDERR_FILENO);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // The program gets the signals as a program started from a shell would,
    // whatever this process ignores or blocks.
    sigset_t defaults;
    sigemptyset(&defaults);
    for (const int signal_number : {SIGPIPE, SIGXFSZ, SIGINT, SIGQUIT, SIGTERM, SIGHUP})
      sigaddset(&defaults, signal_number);
    sigset_t no_signals;
    sigemptyset(&no_signals);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setsigmask(&attributes, &no_signals);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

    std::vector<char*> argv;
    for (auto& word : words_) argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int error = ::posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    ::close(error_fds[1]);  // the program's own now
    if (error != 0) {
      ::close(fds[0]);
      ::close(fds[1]);
      ::close(error_fds[0]);
      Fail(PrinterFault::kCannotStart, error);
      return false;
    }
    // Only our end waits for nothing: the program writes as to any pipe.
    ::fcntl(error_fds[0], F_SETFL, ::fcntl(error_fds[0], F_GETFL) | O_NONBLOCK);
    errors_ = error_fds[0];
    ::fcntl(fds[1], F_SETFL, ::fcntl(fds[1], F_GETFL) | O_NONBLOCK);
    reader_ = fds[0];
    pipe_ = fds[1];
    child_ = pid;
    ending_ = false;
    job_.clear();
    return true;
  }

  // Ends the job's input; the program's exit decides the job.
  void EndJob() {
    if (child_ < 0 || ending_) return;
    ClosePipe();
    ending_ = true;
  }

  // Waits up to wait_ms for the program to end; a termination signal ends
  // the wait.
  void WaitForExit(int wait_ms) {
    const std::int64_t deadline = MonotonicNow_ms() + wait_ms;
    for (;;) {
      Reap();
      if (child_ < 0 || MonotonicNow_ms() >= deadline || console::PendingSignal() != 0) return;
      Pause_ms(5);
    }
  }

  // Looks, without waiting, whether the program has ended.
  void Reap() {
    if (child_ < 0) return;
    ReadErrors();
    int status = 0;
    const pid_t done = ::waitpid(child_, &status, WNOHANG);
    if (done == 0) return;  // still running; an ending job keeps the port busy
    if (done < 0 && errno == EINTR) return;
    child_ = -1;
    ending_ = false;
    int unread = 0;
    if (::ioctl(reader_, FIONREAD, &unread) != 0 || unread < 0) unread = 0;
    ClosePipe();
    CloseReader();
    ReadErrors();  // what it wrote before it ended
    CloseErrors();
    if (done < 0) {  // reaped elsewhere: nothing confirms the job
      FailJob(PrinterFault::kWriteFailed, errno);
    } else if (WIFSIGNALED(status)) {
      trouble_.signal_number = WTERMSIG(status);
      FailJob(PrinterFault::kKilled, 0);
    } else if (WIFEXITED(status) && WEXITSTATUS(status) != 0) {
      trouble_.exit_status = WEXITSTATUS(status);
      FailJob(PrinterFault::kExitStatus, 0);
    } else if (unread > 0) {
      const std::size_t left = std::min(job_.size(), static_cast<std::size_t>(unread));
      delivered_ += job_.size() - left;
      job_.erase(job_.begin(), job_.end() - static_cast<std::ptrdiff_t>(left));
      trouble_.unread_bytes = left;
      FailJob(PrinterFault::kUnread, 0);
    } else {
      ++jobs_done_;
      delivered_ += job_.size();
      job_.clear();
    }
  }

  // A program still running at the end, long after its input ended: its job
  // fails, and it is stopped, so that it neither prints what is kept nor
  // outlives the program.
  void StopProgram() {
    ::kill(child_, SIGKILL);
    int status = 0;
    while (::waitpid(child_, &status, 0) < 0 && errno == EINTR) {
    }
    child_ = -1;
    ending_ = false;
    ClosePipe();
    CloseReader();
    ReadErrors();
    CloseErrors();
    FailJob(PrinterFault::kNoEnd, 0);
  }

  // The job's bytes go back to the port; the program, if still there, goes.
  void FailJob(PrinterFault fault, int error_number) {
    if (child_ > 0) {
      ClosePipe();
      ::kill(child_, SIGKILL);
      while (::waitpid(child_, nullptr, 0) < 0 && errno == EINTR) {
      }
      child_ = -1;
      ending_ = false;
      CloseReader();
      ReadErrors();
      CloseErrors();
    }
    given_back_.insert(given_back_.end(), job_.begin(), job_.end());
    job_.clear();
    ++jobs_failed_;
    Fail(fault, error_number);
  }

  void Fail(PrinterFault fault, int error_number) {
    failed_ = true;
    trouble_.fault = fault;
    trouble_.error_number = error_number;
    trouble_.message = LastErrorLine(error_tail_);
    PrinterTrouble described = trouble_;
    described.target = words_[0];
    described.command = true;
    described.condition = PrinterCondition::kFailed;
    const std::string text = DescribePrinterTrouble(described);
    last_failure_ = text.substr(text.find(' ') + 1);  // without the port's name
    if (fault == PrinterFault::kCannotStart) ++jobs_failed_;
  }

  void ClosePipe() {
    if (pipe_ >= 0) ::close(pipe_);
    pipe_ = -1;
  }
  void CloseReader() {
    if (reader_ >= 0) ::close(reader_);
    reader_ = -1;
  }
  void CloseErrors() {
    if (errors_ >= 0) ::close(errors_);
    errors_ = -1;
  }

  // Takes in what the program has written to its standard error, without
  // waiting, keeping the last kErrorTailBytes.
  void ReadErrors() {
    if (errors_ < 0) return;
    char buffer[1024];
    for (;;) {
      const ssize_t got = ::read(errors_, buffer, sizeof buffer);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) return;
      error_tail_.append(buffer, static_cast<std::size_t>(got));
      if (error_tail_.size() > kErrorTailBytes)
        error_tail_.erase(0, error_tail_.size() - kErrorTailBytes);
    }
  }

  std::vector<std::string> words_;
  std::string name_;
  int pipe_ = -1;    // the job's input
  int reader_ = -1;  // our copy of the other end
  int errors_ = -1;  // the read end of the program's standard error
  std::string error_tail_;
  pid_t child_ = -1;
  bool ending_ = false;            // input closed, the exit not yet seen
  std::vector<std::uint8_t> job_;  // the bytes of the job, until confirmed
  std::vector<std::uint8_t> given_back_;
  bool failed_ = false;
  PrinterTrouble trouble_;
  int jobs_done_ = 0;
  int jobs_failed_ = 0;
  std::uint64_t delivered_ = 0;
  std::string last_failure_;
};

}  // namespace

bool SplitCommandWords(const std::string& text, std::vector<std::string>& words,
                       std::string& error) {
  words.clear();
  error.clear();
  std::string word;
  bool in_word = false;  // a word has begun, perhaps an empty one ("")
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char ch = text[i];
    if (ch == ' ' || ch == '\t' || ch == '\n') {
      if (in_word) words.push_back(std::move(word));
      word.clear();
      in_word = false;
    } else if (ch == '\\') {
      if (i + 1 == text.size()) {
        error = "the command ends with a backslash that escapes nothing";
        return false;
      }
      if (text[++i] != '\n') {  // a backslash before a line end joins two lines
        word += text[i];
        in_word = true;
      }
    } else if (ch == '\'') {
      const std::size_t close = text.find('\'', i + 1);
      if (close == std::string::npos) {
        error = "the ' at character " + std::to_string(i + 1) + " of the command is never closed";
        return false;
      }
      word.append(text, i + 1, close - i - 1);
      in_word = true;
      i = close;
    } else if (ch == '"') {
      const std::size_t open = i;
      for (++i; i < text.size() && text[i] != '"'; ++i) {
        // Within double quotes a backslash escapes only what the shell
        // would expand or end the quotes with.
        if (text[i] == '\\' && i + 1 < text.size() &&
            std::string_view("$`\"\\\n").find(text[i + 1]) != std::string_view::npos) {
          if (text[++i] == '\n') continue;
        }
        word += text[i];
      }
      if (i == text.size()) {
        error =
            "the \" at character " + std::to_string(open + 1) + " of the command is never closed";
        return false;
      }
      in_word = true;
    } else {
      word += ch;
      in_word = true;
    }
  }
  if (in_word) words.push_back(std::move(word));
  return true;
}

std::unique_ptr<PrinterSink> MakeCommandSink(const std::vector<std::string>& words, int printer) {
  return std::make_unique<CommandSink>(words, printer);
}

}  // namespace platform::ports
