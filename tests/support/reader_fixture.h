// A scripted machine with drive C: on a fresh temporary folder, the shared
// state of the program at its defaults, and helpers to put a text file there
// and open it as the main cycle does.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "platform/cp866.h"
#include "platform/program_state.h"
#include "platform/scripted.h"
#include "reader/text_file.h"
#include "reader/text_reader.h"
#include "screen/screen.h"
#include "settings/file_name.h"
#include "settings/print_settings.h"
#include "settings/run_flags.h"

namespace reader_test {

namespace scripted = platform::scripted;

// Code page 866 bytes of a UTF-8 text.
inline std::string Cp(const std::string& utf8) {
  return platform::Utf8ToCp866(utf8);
}

// "line1.", "line2.", ...: numbered lines of at least `width` characters.
inline std::vector<std::string> NumberedLines(int count, std::size_t width = 6) {
  std::vector<std::string> lines;
  for (int i = 1; i <= count; ++i) {
    std::string line = "line" + std::to_string(i);
    line.resize(std::max(width, line.size()), '.');
    lines.push_back(line);
  }
  return lines;
}

// Lines joined with CR LF after each.
inline std::string CrLfLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

class ReaderFixture : public ::testing::Test {
 protected:
  void SetUp() override { StartMachine(""); }
  void TearDown() override { platform::ResetProgramState(); }

  // A fresh machine with the given key script and the program's defaults,
  // printing raw (Font 1) on a graphic printer.
  void StartMachine(const std::string& keys) {
    scripted::Start(keys);
    folder_ = scripted::MountTempDrive('C');
    BuildMarginText();
    ScreenInit();
    PrintSettings.Font = setting::kNoFont;
    PrintSettings.PrinterType = 1;
  }

  std::string HostPath(const std::string& name) const { return folder_ + "/" + name; }

  void WriteFile(const std::string& name, const std::string& bytes) const {
    std::ofstream out(HostPath(name), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }

  // Opens the file as the main cycle does; the result is the program's exit
  // code (0 when it simply returned).
  int Open(const std::string& name, int lines_per_page = 5) {
    FileName = name;
    PrintSettings.LinesPerSheet = static_cast<std::int16_t>(lines_per_page);
    return scripted::Run([] { OpenTextFile(); });
  }

  // Page n's lines as LoadPage leaves them: slots 1 .. LineCount - 1, and
  // the closing line when the page is the last.
  static std::vector<std::string> PageText(std::int64_t page) {
    LoadPage(page);
    std::vector<std::string> lines;
    const PageLineSlots& slots = *TextReader.PageLines;
    for (int i = 1; i < TextReader.LineCount; ++i) lines.push_back(slots[i]);
    if (TextReader.EndOfText) lines.push_back(slots[TextReader.LineCount]);
    return lines;
  }

  static std::string PrinterText() {
    const std::vector<std::uint8_t>& bytes = scripted::PrinterBytes(0);
    return std::string(bytes.begin(), bytes.end());
  }

  std::string folder_;
};

}  // namespace reader_test
