// Setting up the machine and running the program on it.
#include "platform/machine.h"

#include <limits.h>
#include <signal.h>
#include <unistd.h>

#include <new>

#include "platform/config/machine_state.h"
#include "platform/dos/dos_state.h"
#include "platform/host/host_paths.h"
#include "platform/ports/port_state.h"
#include "platform/program.h"

namespace platform {
namespace {

// Exit code of the run-time error for an exhausted heap.
constexpr int kHeapOverflow = 203;
// Longer program paths would not fit the program's 255-character strings
// together with its settings file's name.
constexpr std::size_t kMaxProgramPath = 200;

std::string DosPathOfHost(const std::string& host_path) {
  char letter = 0;
  std::vector<dos::PathComponent> components;
  if (!dos::MapHostPath(host_path, letter, components)) return "";
  return dos::DosPath(letter, components);
}

// The program's path in a host folder: through the drive that holds it, else
// through a drive of its own that only this path names.
std::string ProgramPathIn(const std::string& folder, const std::string& name) {
  std::string dos_folder = DosPathOfHost(folder);
  if (dos_folder.empty() || dos_folder.size() + name.size() + 1 > kMaxProgramPath) {
    const char letter = dos::MountHiddenDrive(folder);
    if (letter == 0) return "";
    dos_folder = {letter, ':', '\\'};
  }
  return dos_folder + (dos_folder.ends_with('\\') ? "" : "\\") + name;
}

// The program's own path, whose folder holds the settings file (see
// config::SettingsFolder), as the machine presents it to the program: the
// drive that holds that folder, else a drive of its own that only this path
// names. The same for every program of ours, whatever drives it mounts.
std::string FindProgramPath() {
  char exe[PATH_MAX];
  const ssize_t length = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
  const std::string host = length > 0 ? std::string(exe, static_cast<std::size_t>(length)) : "";
  const std::string folder = config::SettingsFolder(host);
  if (folder.empty()) return "";
  return ProgramPathIn(folder, "verstak");
}

void EnterStartDirectory(const MachineConfig& config) {
  char cwd[PATH_MAX];
  if (::getcwd(cwd, sizeof cwd) != nullptr && EnterHostDirectory(cwd)) return;
  // Started outside every drive: the first fixed drive at its root.
  for (const auto& drive : config.drives) {
    if (!drive.removable && dos::SelectDrive(drive.letter) == 0) return;
  }
  if (!config.drives.empty()) dos::SelectDrive(config.drives.front().letter);
}

}  // namespace

void IgnoreWriteSignals() {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ::sigaction(SIGPIPE, &ignore, nullptr);
  ::sigaction(SIGXFSZ, &ignore, nullptr);
}

void ResetMachine() {
  dos::ResetDos();
  ports::ResetPorts();
  MachineData = MachineState{};
}

bool BootMachine(const MachineConfig& config, std::string& error) {
  IgnoreWriteSignals();
  ResetMachine();
  for (const auto& drive : config.drives) MountDrive(drive);
  EnterStartDirectory(config);
  SetProgramPath(FindProgramPath());
  SetTextEncoding(config.text_encoding);
  for (int printer = 0; printer < 3; ++printer) {
    MachineData.printer_specs[static_cast<std::size_t>(printer)] = config.printer_specs[printer];
    MachineData.carriage_inches[static_cast<std::size_t>(printer)] =
        config.carriage_inches[printer];
    MachineData.characters[static_cast<std::size_t>(printer)] = config.characters[printer];
    MachineData.job_pdf[static_cast<std::size_t>(printer)] = config.job_pdf[printer];
  }
  for (int printer = 0; printer < 3; ++printer) {
    auto sink = MakeSink(config.printer_specs[printer], printer, error);
    if (!sink) {
      error = "LPT" + std::to_string(printer + 1) + ": " + error;
      return false;
    }
    BindPrinterPort(printer, std::move(sink));
  }
  return true;
}

int RunOnMachine(const std::function<void()>& program) {
  MachineData.last_exit_runtime_error = false;
  try {
    program();
    return 0;
  } catch (const ProgramExit& exit) {
    MachineData.last_exit_runtime_error = exit.runtime_error;
    return exit.code;
  } catch (const std::bad_alloc&) {
    MachineData.last_exit_runtime_error = true;
    return kHeapOverflow;
  }
}

bool LastExitWasRunTimeError() {
  return MachineData.last_exit_runtime_error;
}

}  // namespace platform
