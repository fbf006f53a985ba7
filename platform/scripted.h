// The scripted machine for whole-program tests: keys from a script, the
// screen as text, a virtual clock, a bell counter, printer ports captured byte
// by byte with programmable status and failures, drives on temporary folders.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform::scripted {

// Resets the program's state (ResetProgramState), the whole machine (drives,
// ports, screen, keyboard, clock) and
// installs the scripted console with the given key script, for example
// "abc<Enter><F1><PgDn><Alt+D><Shift+Tab><Ctrl+Left><Esc>". Ports 0..2 are
// bound to capturing sinks that are ready. The key names are listed in
// platform/console/key_script.h; "<Idle>" makes KeyPressed say no until the
// program next reads a key (a typist who waits for the print run to end).
// A script the console cannot type throws std::invalid_argument.
void Start(const std::string& keys = "", bool monochrome = false);
// More keys at the end of the script.
void AddKeys(const std::string& keys);

// Drive letter on a fresh temporary folder (removed at the next Start);
// returns the host folder. The first mounted drive becomes current.
std::string MountTempDrive(char letter, bool removable = false);

// Runs a program on the scripted machine. The result is its exit code, or
// kScriptExhausted when it asked for a key after the script was used up (or
// kept asking KeyPressed, with nothing else happening, long after it was).
// Inside a GoogleTest body write scripted::Run: Test has a Run of its own.
inline constexpr int kScriptExhausted = -1000;
int Run(const std::function<void()>& program);

// Screen snapshot: row 1..25 as 80 characters of UTF-8; cells 1-based.
std::string ScreenRow(int row);
// `count` cells of a row from column `from`, as UTF-8.
std::string ScreenCells(int row, int from, int count);
std::vector<std::string> ScreenRows();
std::uint8_t CharAt(int column, int row);
std::uint8_t AttributeAt(int column, int row);

// Console observations.
int BellCount();
const std::vector<int>& Delays();  // every Delay in milliseconds, in order
                                   // (their sum is the machine's clock)
// Called at every Delay, before the clock moves on (the screen shows then
// what a person would see for that long); Start removes it.
void OnDelay(std::function<void(int delay_ms)> watcher);
int CursorColumn();
int CursorRow();

// Printer ports: what reached the sink, and how the port behaves.
const std::vector<std::uint8_t>& PrinterBytes(int printer);
void ClearPrinterBytes(int printer);
// Status reported while the port has nothing pending (kPrinterReady by default).
void SetPrinterStatus(int printer, std::uint8_t status);
// The next `count` byte deliveries to the sink fail (the port keeps the bytes
// and reads not ready until the next status read after the failures).
void FailPrinterWrites(int printer, int count);

}  // namespace platform::scripted
