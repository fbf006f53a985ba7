// The whole program on the scripted machine, with the files of a temporary
// drive C: and the key scripts of the usual roads through the main menu.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/startup.h"
#include "platform/cp866.h"
#include "platform/machine.h"
#include "platform/scripted.h"

namespace faults {

namespace scripted = platform::scripted;
using Bytes = std::vector<std::uint8_t>;

// From "Выбор файла", the first entry of the list: the file, when the
// folder holds only it.
inline constexpr const char* kChooseFirstFile = "<Enter><Enter>";
// From "Шрифт" after a file choice: the font list, then "Печать".
inline constexpr const char* kFontNoneAndPrint = "<Enter><Up><Enter><Left><Enter>";
inline constexpr const char* kFontFastAndPrint = "<Left><Enter>";
inline constexpr const char* kFontTypewriterAndPrint =
    "<Enter><Down><Down><Enter><Enter><Left><Enter>";
// From "Выбор файла": the settings screen, printer type Epson FX, back.
inline constexpr const char* kEpsonPrinter = "<Up><Left><Down><Enter><Up><Enter><Esc>";
// In the page view: print to the end (nobody types meanwhile); the view is
// left for the main menu, cursor on "Выбор файла".
inline constexpr const char* kPrintToEnd = "<F2><Idle>";
// From "Выбор файла": "Печать" again with the same file.
inline constexpr const char* kOpenAgain = "<Left><Enter>";
// From "Выбор файла": "Конец работы".
inline constexpr const char* kEndOfWork = "<Left><Down><Enter>";

// `count` presses of the space bar, one at a time (nothing else waits while
// the program reads each one).
inline std::string Spaces(int count) {
  std::string keys;
  for (int i = 0; i < count; ++i) keys += "<Space><Idle>";
  return keys;
}

// Lines of Latin and Russian text (code page 866) with CR LF ends.
inline std::string NumberedText(int lines) {
  std::string text;
  for (int line = 1; line <= lines; ++line) {
    text += "line " + std::to_string(line) + " \x91\xE2\xE0\xAE\xAA\xA0 text\r\n";  // "Строка"
  }
  return text;
}

// The rows of the screen as UTF-8, one string.
inline std::string ScreenText() {
  std::string text;
  for (const std::string& row : scripted::ScreenRows()) text += row + "\n";
  return text;
}

// The not-ready box: rows 10..14 from column 21, 38 cells each.
inline std::vector<std::string> BoxRows() {
  std::vector<std::string> rows;
  for (int row = 10; row <= 14; ++row) rows.push_back(scripted::ScreenCells(row, 21, 38));
  return rows;
}

inline const std::vector<std::string> kNotReadyBox = {
    "╔════════════════════════════════════╗", "║     Принтер не готов к работе.     ║",
    "║  Подготовьте его и нажмите пробел. ║", "║      (Esc -  отказ от печати)      ║",
    "╚════════════════════════════════════╝",
};

class WholeProgramTest : public ::testing::Test {
 protected:
  void SetUp() override { StartMachine(); }

  // A fresh machine: drive C: on an empty temporary folder, no settings file.
  void StartMachine() {
    scripted::Start("");
    drive_c_ = scripted::MountTempDrive('C');
  }

  void WriteFile(const std::filesystem::path& relative, const std::string& bytes) {
    std::filesystem::create_directories((drive_c_ / relative).parent_path());
    std::ofstream(drive_c_ / relative, std::ios::binary) << bytes;
  }

  // Runs the program, then delivers what the ports still hold, as the
  // program's entry point does after the run.
  int RunProgramWith(const std::string& keys) {
    scripted::AddKeys(keys);
    const int code = scripted::Run(RunProgram);
    platform::FinishPrinterPorts();
    return code;
  }

  std::filesystem::path drive_c_;
};

}  // namespace faults
