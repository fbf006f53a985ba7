#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

#include "platform/ports/sinks.h"

extern char** environ;

namespace platform::ports {
namespace {

constexpr std::uint8_t kIoError = 0x08;
// How long the end of a job waits for the program to exit.
constexpr int kExitWait_ms = 10000;

class CommandSink : public PrinterSink {
 public:
  CommandSink(std::vector<std::string> words, int printer)
      : words_(std::move(words)), name_("LPT" + std::to_string(printer + 1)) {
    // A program that ends early must give EPIPE, not end this process.
    std::signal(SIGPIPE, SIG_IGN);
  }
  ~CommandSink() override { EndJob(); }

  std::size_t Accept(const std::uint8_t* bytes, std::size_t count) override {
    if (pipe_ < 0 && !StartJob()) return 0;
    std::size_t taken = 0;
    while (taken < count) {
      const ssize_t put = ::write(pipe_, bytes + taken, count - taken);
      if (put < 0 && errno == EINTR) continue;
      if (put < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
      if (put <= 0) {  // the program has gone; the rest goes to a new job
        error_ = words_[0] + " stopped reading: " + std::strerror(put < 0 ? errno : EPIPE);
        EndJob();
        break;
      }
      taken += static_cast<std::size_t>(put);
    }
    sent_ += taken;
    return taken;
  }

  std::uint8_t StatusFlags() override { return pipe_ < 0 && start_failed_ ? kIoError : 0; }

  bool WaitReady(int timeout_ms) override {
    if (pipe_ < 0) return false;
    pollfd entry{.fd = pipe_, .events = POLLOUT, .revents = 0};
    ::poll(&entry, 1, timeout_ms);
    return true;
  }

  void Idle() override { EndJob(); }
  void Finish() override { EndJob(); }

  std::string Summary() override {
    std::string line;
    if (jobs_ > 0) {
      line = name_ + ": " + std::to_string(jobs_) + (jobs_ == 1 ? " job" : " jobs") + " (" +
             std::to_string(sent_) + " bytes) sent to " + words_[0];
      if (!last_exit_.empty()) line += ", " + last_exit_;
    }
    if (!error_.empty()) line += (line.empty() ? name_ + ": " : "; ") + error_;
    return line;
  }

 private:
  bool StartJob() {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
      error_ = std::string("no pipe: ") + std::strerror(errno);
      start_failed_ = true;
      return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[0], STDIN_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);

    std::vector<char*> argv;
    for (auto& word : words_) argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int error = ::posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    ::close(fds[0]);
    if (error != 0) {
      ::close(fds[1]);
      error_ = "cannot start " + words_[0] + ": " + std::strerror(error);
      start_failed_ = true;
      return false;
    }
    ::fcntl(fds[1], F_SETFL, ::fcntl(fds[1], F_GETFL) | O_NONBLOCK);
    pipe_ = fds[1];
    child_ = pid;
    start_failed_ = false;
    ++jobs_;
    return true;
  }

  // Closes the program's input and waits (a bounded time) for it to exit.
  void EndJob() {
    if (pipe_ >= 0) ::close(pipe_);
    pipe_ = -1;
    if (child_ <= 0) return;
    int status = 0;
    for (int waited_ms = 0;; waited_ms += 10) {
      const pid_t done = ::waitpid(child_, &status, WNOHANG);
      if (done == child_ || (done < 0 && errno != EINTR)) break;
      if (waited_ms >= kExitWait_ms) {
        last_exit_ = "still running";
        child_ = -1;
        return;
      }
      const timespec pause{.tv_sec = 0, .tv_nsec = 10'000'000};
      ::nanosleep(&pause, nullptr);
    }
    child_ = -1;
    if (WIFEXITED(status)) {
      last_exit_ = "exit status " + std::to_string(WEXITSTATUS(status));
    } else if (WIFSIGNALED(status)) {
      last_exit_ = "ended by signal " + std::to_string(WTERMSIG(status));
    }
  }

  std::vector<std::string> words_;
  std::string name_;
  int pipe_ = -1;
  pid_t child_ = -1;
  bool start_failed_ = false;
  int jobs_ = 0;
  std::uint64_t sent_ = 0;
  std::string last_exit_;
  std::string error_;
};

}  // namespace

std::vector<std::string> SplitWords(const std::string& text) {
  std::vector<std::string> words;
  std::string word;
  for (const char ch : text) {
    if (ch == ' ' || ch == '\t') {
      if (!word.empty()) words.push_back(std::move(word));
      word.clear();
    } else {
      word += ch;
    }
  }
  if (!word.empty()) words.push_back(std::move(word));
  return words;
}

std::unique_ptr<PrinterSink> MakeCommandSink(const std::vector<std::string>& words, int printer) {
  return std::make_unique<CommandSink>(words, printer);
}

}  // namespace platform::ports
