// The console without a screen: nothing is shown and no key comes; delays
// wait in real time while the printer ports work, and a termination signal
// ends the run at the next key test or delay.
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/console/console_state.h"
#include "platform/console/front_end.h"
#include "platform/host/signals.h"
#include "platform/printer_ports.h"

namespace platform::console {
namespace {

// The longest a delay sleeps without looking for a signal.
constexpr int kSleepSlice_ms = 100;

long long NowMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

void SleepMs(int ms) {
  timespec pause{ms / 1000, static_cast<long>(ms % 1000) * 1000000L};
  // An interrupted sleep ends early: the caller looks at the signal.
  nanosleep(&pause, nullptr);
}

class NoScreenFrontEnd : public FrontEnd {
 public:
  void Start(const std::string& program) {
    program_ = program;
    if (running_) return;
    running_ = true;
    InstallSignalHandlers(nullptr);
    InstallFrontEnd(this);
  }
  void Stop() {
    if (!running_) return;
    running_ = false;
    if (Console.front_end == this) InstallFrontEnd(nullptr);
    ReleaseDevice();  // the handlers stay while the printer ports finish
  }

  void Refresh() override {}
  BiosKey WaitKey() override {
    EndRunOnSignal();
    return BiosKey::Char(kEsc);
  }
  bool KeyWaiting() override {
    EndRunOnSignal();
    return false;
  }
  void Bell() override {}
  void Delay(int delay_ms) override {
    const long long deadline = NowMs() + delay_ms;
    for (;;) {
      EndRunOnSignal();
      ServicePrinterPorts();
      const long long left = deadline - NowMs();
      if (left <= 0) return;
      SleepMs(static_cast<int>(std::min<long long>(left, kSleepSlice_ms)));
    }
  }
  bool HasScreen() override { return false; }
  void Notice(const std::string& line) override {
    // On a terminal the line may hold a progress count: it is cleared first.
    if (::isatty(STDERR_FILENO) != 0) std::fputs("\r\033[K", stderr);
    std::fprintf(stderr, "%s: %s\n", program_.c_str(), line.c_str());
    std::fflush(stderr);
  }

 private:
  bool running_ = false;
  std::string program_;
};

NoScreenFrontEnd no_screen;

}  // namespace

void StartConsoleWithoutScreen(const std::string& program) {
  no_screen.Start(program);
}

void StopConsoleWithoutScreen() {
  no_screen.Stop();
}

}  // namespace platform::console
