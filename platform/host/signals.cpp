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

// The signals whose default action ends the process and that come from
// outside (a user, a terminal, a timer, a limit): each is noted and ends the
// run at its next key wait or delay. The real-time signals, which end the
// process too, are added when the handlers are installed.
constexpr std::array kTerminationSignals = {
    SIGTERM,   SIGHUP,    SIGINT,  SIGQUIT, SIGUSR1, SIGUSR2,
    SIGALRM,   SIGVTALRM, SIGPROF, SIGXCPU, SIGPOLL, SIGPWR,
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
};
// The signals of a fault of the program itself: the process ends at once.
constexpr std::array kCrashSignals = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS};
constexpr int kMaxHooks = 8;

ShutdownHook hooks[kMaxHooks];
int hook_count = 0;
volatile sig_atomic_t shutting_down = 0;
// A termination signal waiting to end the run at the next key wait or delay.
volatile sig_atomic_t pending_signal = 0;
// How many termination signals have come: the second stops every wait for
// the printer, the third ends the process at once.
volatile sig_atomic_t termination_count = 0;
RestoreNow restore_now = nullptr;
bool installed = false;
struct sigaction previous_actions[NSIG];
bool handled[NSIG];

void RunHooksOnce() {
  for (int i = 0; i < hook_count; ++i) hooks[i]();
  hook_count = 0;
}

// Puts the device back, lets the hooks save what they must (the bytes the
// printer ports hold), and ends the process by the same signal, which gives
// the parent the conventional status (128 + signal in a shell). A fault
// inside a hook finds shutting_down set and ends the process at once.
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

void OnCrashSignal(int signal_number) {
  EndBySignal(signal_number);
}

// Only notes the signal: the program's state (the printer ports above all)
// may be half way through a change, so the run ends at its next key wait,
// and what the ports hold is delivered or kept by the normal way out, which
// knows exactly which bytes the printer took. A second signal makes that
// way out stop waiting for the printer (a blocking write it interrupts is
// not resumed); only a third ends the process here.
void OnTerminationSignal(int signal_number) {
  if (termination_count >= 2) EndBySignal(signal_number);
  termination_count = termination_count + 1;
  if (pending_signal == 0) pending_signal = signal_number;
}

void Handle(int signal_number, void (*handler)(int), const sigset_t& mask) {
  if (signal_number <= 0 || signal_number >= NSIG) return;
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  action.sa_mask = mask;
  action.sa_handler = handler;
  // No SA_RESTART: a signal interrupts a blocking write or wait, whose
  // caller then looks at it.
  if (sigaction(signal_number, &action, &previous_actions[signal_number]) == 0)
    handled[signal_number] = true;
}

}  // namespace

void InstallSignalHandlers(RestoreNow restore) {
  restore_now = restore;
  if (installed) return;
  installed = true;
  sigset_t mask;
  sigemptyset(&mask);
  for (const int signal_number : kTerminationSignals) sigaddset(&mask, signal_number);
  for (int signal_number = SIGRTMIN; signal_number <= SIGRTMAX; ++signal_number)
    sigaddset(&mask, signal_number);
  for (const int signal_number : kCrashSignals) sigaddset(&mask, signal_number);
  for (const int signal_number : kTerminationSignals)
    Handle(signal_number, OnTerminationSignal, mask);
  for (int signal_number = SIGRTMIN; signal_number <= SIGRTMAX; ++signal_number)
    Handle(signal_number, OnTerminationSignal, mask);
  for (const int signal_number : kCrashSignals) Handle(signal_number, OnCrashSignal, mask);
}

void ReleaseDevice() {
  restore_now = nullptr;
}

void RemoveSignalHandlers() {
  restore_now = nullptr;
  if (!installed) return;
  installed = false;
  for (int signal_number = 1; signal_number < NSIG; ++signal_number) {
    if (!handled[signal_number]) continue;
    sigaction(signal_number, &previous_actions[signal_number], nullptr);
    handled[signal_number] = false;
  }
}

void EndRunOnSignal() {
  if (pending_signal != 0) throw ProgramExit{128 + pending_signal, false};
}

void NoteTerminationSignal(int signal_number) {
  if (pending_signal == 0) pending_signal = signal_number;
}

int PendingSignal() {
  return pending_signal;
}

bool StopWaitingForPrinter() {
  return termination_count >= 2;
}

void EndProcessBySignal(int signal_number) {
  RemoveSignalHandlers();
  signal(signal_number, SIG_DFL);
  raise(signal_number);
}

void AddShutdownHook(ShutdownHook hook) {
  if (hook != nullptr && hook_count < kMaxHooks) hooks[hook_count++] = hook;
}

}  // namespace platform::console
