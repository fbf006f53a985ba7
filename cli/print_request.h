// What a front end without a screen is asked to print, and how: the settings
// that override the saved ones, the sheets, where the bytes go, the inputs.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/print_job.h"

namespace cli {

// The settings a request may override; each empty one keeps its saved value
// (or the start-up default).
struct SettingOverrides {
  std::optional<std::int16_t> font;  // 1 none .. 5 handwritten
  std::optional<int> size;           // 1 standard, 2 dense, 3 small, 4 large
  std::optional<bool> double_strike;
  std::optional<int> interval_tenths;  // 10..30
  std::optional<std::int16_t> lines;   // 5..250
  std::optional<std::int16_t> margin;  // 0..199
  std::optional<int> first_number;     // 1..32000: numbering on
  bool no_numbers = false;
  std::optional<std::uint8_t> printer_type;  // 0 Epson FX, 1 graphic
  std::optional<std::uint8_t> control_char;  // code page 866; a blank: no commands
};

// How the input's text is encoded.
enum class Encoding { kAuto, kCp866, kUtf8, kWindows1251, kKoi8r };

enum class Output {
  kStandardOutput,
  kFile,     // path
  kPort,     // port 0..2, as the machine configuration binds it
  kPreview,  // path: a folder for the virtual printer's sheets
};

struct PrintRequest {
  SettingOverrides settings;
  // Given: the encoding of every input (kAuto: recognised for each);
  // otherwise as the machine configuration's [text] encoding says.
  bool encoding_given = false;
  Encoding encoding = Encoding::kAuto;
  SheetRange sheets;
  Output output = Output::kStandardOutput;
  std::string path;
  int port = 0;
  // Host paths; "-" is standard input.
  std::vector<std::string> inputs;
  // The saved settings are read first (the print service starts from the
  // start-up defaults instead).
  bool saved_settings = true;
  // Every input printed this many times over.
  int copies = 1;
  // An input that is no text (a program, an image) is printed too, instead
  // of being refused.
  bool binary = false;
};

}  // namespace cli
