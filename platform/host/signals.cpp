#include "platform/host/signals.h"

#include <signal.h>
#include <unistd.h>

#include <array>
#include <cstring>

#include "platform/exit.h"

namespace platform::console {
namespace {

// ---- Signal-time state: only plain data, written before the handlers are
// installed and read by them.

constexpr std::array<int, 7> kHandledSignals = {SIGTERM, SIGHUP, SIGINT, SIGSEGV,
                                                SIGABRT, SIGBUS, SIGFPE};
constexpr int kMaxHooks = 8;

ShutdownHook hooks[kMaxHooks];
int hook_count = 0;
volatile sig_atomic_t shutting_down = 0;
// A termination signal waiting to end the run at the next key wait or delay.
volatile sig_atomic_t pending_signal = 0;
RestoreNow restore_now = nullptr;
struct sigaction previous_actions[kHandledSignals.size()];

void RunHooksOnce() {
  for (int i = 0; i < hook_count; ++i) hooks[i]();
  hook_count = 0;
}

// Puts the device back, lets the hooks save what they must (the printer
// output), and ends the process by the same signal, which gives the parent
// the conventional status (128 + signal in a shell). A fault inside a hook
// finds shutting_down set and ends the process at once.
[[noreturn]] void EndBySignal(int signal_number) {
  if (shutting_down == 0) {
    shutting_down = 1;
    if (restore_now != nullptr) restore_now();
    RunHooksOnce();
  }
  signal(signal_number, SIG_DFL);
  sigset_t unblock;
  sigemptyset(&unblock);
  sigaddset(&unblock, signal_number);
  sigprocmask(SIG_UNBLOCK, &unblock, nullptr);
  raise(signal_number);
  _exit(128 + signal_number);
}

void OnSignal(int signal_number) {
  EndBySignal(signal_number);
}

bool IsTerminationSignal(int signal_number) {
  return signal_number == SIGTERM || signal_number == SIGHUP || signal_number == SIGINT;
}

// Only notes the signal: the program's state (the printer ports above all)
// may be half way through a change, so the run ends at its next key wait.
void OnTerminationSignal(int signal_number) {
  if (pending_signal != 0) EndBySignal(signal_number);
  pending_signal = signal_number;
}

}  // namespace

void InstallSignalHandlers(RestoreNow restore) {
  restore_now = restore;
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  sigemptyset(&action.sa_mask);
  for (const int signal_number : kHandledSignals) sigaddset(&action.sa_mask, signal_number);
  for (std::size_t i = 0; i < kHandledSignals.size(); ++i) {
    action.sa_handler = IsTerminationSignal(kHandledSignals[i]) ? OnTerminationSignal : OnSignal;
    sigaction(kHandledSignals[i], &action, &previous_actions[i]);
  }
}

void RemoveSignalHandlers() {
  for (std::size_t i = 0; i < kHandledSignals.size(); ++i) {
    sigaction(kHandledSignals[i], &previous_actions[i], nullptr);
  }
}

void EndRunOnSignal() {
  if (pending_signal != 0) throw ProgramExit{128 + pending_signal, false};
}

void NoteTerminationSignal(int signal_number) {
  pending_signal = signal_number;
}

int PendingSignal() {
  return pending_signal;
}

void AddShutdownHook(ShutdownHook hook) {
  if (hook != nullptr && hook_count < kMaxHooks) hooks[hook_count++] = hook;
}

}  // namespace platform::console
