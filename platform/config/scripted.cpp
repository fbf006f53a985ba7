// The scripted machine: the console front end that takes its keys from a
// script and records what a person would have seen and heard.
#include "platform/scripted.h"

#include <stdlib.h>

#include <deque>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <system_error>

#include "platform/console/capture_sink.h"
#include "platform/console/console_state.h"
#include "platform/console/key_script.h"
#include "platform/cp866.h"
#include "platform/machine.h"
#include "platform/ports/port_state.h"
#include "platform/program_state.h"

namespace platform::scripted {
namespace {

using console::Console;
using console::ScriptKey;
using platform::BiosKey;

// Thrown when the program waits for a key the script does not have. Not an
// std::exception, so that no handler of the program can take it for its own.
struct ScriptExhausted {};

// A program that keeps asking whether a key is waiting, with the script used
// up (or at an <Idle>) and nothing else happening, waits for a key that will
// never come: after this many such questions the run ends as if it had read
// one. Reading a key or delivering printer bytes starts the count again.
constexpr int kIdlePollLimit = 100000;

class ScriptedFrontEnd : public console::FrontEnd {
 public:
  void Reset() {
    keys.clear();
    bell_count = 0;
    delays_ms.clear();
    clock_ms = 0;
    idle_polls = 0;
    delay_watcher = nullptr;
  }

  void Refresh() override {}

  BiosKey WaitKey() override {
    while (!keys.empty() && keys.front().idle) {
      const int pause_ms = keys.front().pause_ms;
      keys.pop_front();
      if (pause_ms > 0) {
        // While the typist waits, the printers go on, as on the terminal.
        clock_ms += pause_ms;
        ServicePrinterPorts();
      }
    }
    if (keys.empty()) throw ScriptExhausted{};
    const BiosKey key = keys.front().key;
    keys.pop_front();
    idle_polls = 0;
    return key;
  }

  bool WaitKeyUnless(const std::function<bool()>& stop) override {
    for (;;) {
      if (stop()) return false;
      if (keys.empty() || !keys.front().idle) return true;
      const int pause_ms = keys.front().pause_ms;
      keys.pop_front();
      if (pause_ms > 0) {
        clock_ms += pause_ms;
        ServicePrinterPorts();
      }
    }
  }

  bool KeyWaiting() override {
    if (!keys.empty() && !keys.front().idle) return true;
    if (++idle_polls > kIdlePollLimit) throw ScriptExhausted{};
    return false;
  }

  void Bell() override { ++bell_count; }

  void Delay(int delay_ms) override {
    if (delay_watcher) delay_watcher(delay_ms);
    delays_ms.push_back(delay_ms);
    clock_ms += delay_ms;
  }

  std::deque<ScriptKey> keys;
  int bell_count = 0;
  std::vector<int> delays_ms;
  std::int64_t clock_ms = 0;  // the machine's time: the sum of the delays
  int idle_polls = 0;
  std::function<void(int)> delay_watcher;
};

ScriptedFrontEnd front_end;

// Host folders made by MountTempDrive, removed at the next Start and when the
// process ends.
struct TempFolders {
  ~TempFolders() { RemoveAll(); }
  void RemoveAll() {
    for (const std::string& folder : paths) {
      std::error_code ignored;
      std::filesystem::remove_all(folder, ignored);
    }
    paths.clear();
  }
  std::vector<std::string> paths;
};

TempFolders temp_folders;

console::CaptureSink& Capture(int printer) {
  auto* sink = dynamic_cast<console::CaptureSink*>(PrinterPortSink(printer));
  if (sink == nullptr) {
    throw std::logic_error("printer port " + std::to_string(printer) +
                           " is not bound to the scripted machine's capture");
  }
  return *sink;
}

void AddScript(const std::string& keys) {
  for (const ScriptKey& key : console::ParseKeyScript(keys)) front_end.keys.push_back(key);
}

}  // namespace

void Start(const std::string& keys, bool monochrome) {
  const auto script = console::ParseKeyScript(keys);
  // The program as freshly loaded; its open file is closed on the machine
  // that opened it.
  ResetProgramState();
  temp_folders.RemoveAll();
  IgnoreWriteSignals();
  ResetMachine();
  console::ResetConsole(monochrome);
  front_end.Reset();
  front_end.keys.assign(script.begin(), script.end());
  console::InstallFrontEnd(&front_end);
  // The printer ports tell idle time by the virtual clock, so a test sees
  // the same thing however fast it runs.
  ports::SetClock([] { return front_end.clock_ms; });
  for (int printer = 0; printer < 3; ++printer) {
    BindPrinterPort(printer,
                    std::make_unique<console::CaptureSink>([] { front_end.idle_polls = 0; }));
  }
}

void OnDelay(std::function<void(int delay_ms)> watcher) {
  front_end.delay_watcher = std::move(watcher);
}

void AddKeys(const std::string& keys) {
  AddScript(keys);
}

std::string MountTempDrive(char letter, bool removable) {
  const std::filesystem::path pattern = std::filesystem::temp_directory_path() / "verstak-XXXXXX";
  std::string folder = pattern.string();
  if (mkdtemp(folder.data()) == nullptr) {
    throw std::runtime_error("cannot make a temporary folder under " +
                             pattern.parent_path().string());
  }
  const bool first = temp_folders.paths.empty();
  temp_folders.paths.push_back(folder);
  MountDrive({letter, folder, removable});
  if (first) EnterHostDirectory(folder);
  return folder;
}

int Run(const std::function<void()>& program) {
  bool exhausted = false;
  const int code = RunOnMachine([&] {
    try {
      program();
    } catch (const ScriptExhausted&) {
      exhausted = true;
    }
  });
  return exhausted ? kScriptExhausted : code;
}

std::string ScreenRow(int row) {
  if (row < 1 || row > kScreenRows)
    throw std::out_of_range("ScreenRow: no row " + std::to_string(row));
  return ScreenCells(row, 1, kScreenColumns);
}

std::string ScreenCells(int row, int from, int count) {
  std::string text;
  for (int column = from; column < from + count; ++column) {
    AppendUtf8(text, Cp866ToUnicode(CharAt(column, row)));
  }
  return text;
}

std::vector<std::string> ScreenRows() {
  std::vector<std::string> rows;
  for (int row = 1; row <= kScreenRows; ++row) rows.push_back(ScreenRow(row));
  return rows;
}

namespace {
int CellOffset(int column, int row) {
  if (column < 1 || column > kScreenColumns || row < 1 || row > kScreenRows) {
    throw std::out_of_range("no screen cell (" + std::to_string(column) + ", " +
                            std::to_string(row) + ")");
  }
  return (row - 1) * kScreenColumns * 2 + (column - 1) * 2;
}
}  // namespace

std::uint8_t CharAt(int column, int row) {
  return Console.video[CellOffset(column, row)];
}
std::uint8_t AttributeAt(int column, int row) {
  return Console.video[CellOffset(column, row) + 1];
}

int BellCount() {
  return front_end.bell_count;
}
const std::vector<int>& Delays() {
  return front_end.delays_ms;
}
int CursorColumn() {
  return Console.cursor_column;
}
int CursorRow() {
  return Console.cursor_row;
}

const std::vector<std::uint8_t>& PrinterBytes(int printer) {
  return Capture(printer).bytes();
}
void ClearPrinterBytes(int printer) {
  Capture(printer).ClearBytes();
}
void SetPrinterStatus(int printer, std::uint8_t status) {
  Capture(printer).SetStatus(status);
}
void FailPrinterWrites(int printer, int count) {
  Capture(printer).FailWrites(count);
}

}  // namespace platform::scripted
