// What a front end without a screen is asked to print, and how: the settings
// that override the saved ones, the sheets, where the bytes go, the inputs.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/print_job.h"
#include "setting_table/table.h"

namespace cli {

// The settings a request may override; each empty one keeps its saved value
// (or the start-up default).
// Each holds a value its setting of setting_table/table.h allows.
struct SettingOverrides {
  std::optional<std::int16_t> font;  // setting::kFont
  std::optional<int> size;           // setting::kSize
  std::optional<bool> double_strike;
  std::optional<int> interval_tenths;  // setting::kInterval
  std::optional<std::int16_t> lines;   // setting::kLines
  // Lines per sheet where the request asks for none (a print queue's
  // default): kept as saved ones are, so that they fold to the menu's advice
  // when they run over a sheet.
  std::optional<std::int16_t> default_lines;
  std::optional<std::int16_t> margin;  // setting::kMargin
  std::optional<int> first_number;     // setting::kFirstNumber: numbering on
  bool no_numbers = false;
  std::optional<std::uint8_t> printer_type;  // setting::kPrinterType
  std::optional<std::uint8_t> control_char;  // code page 866; a blank: no commands
};

// How the input's text is encoded.
enum class Encoding {
  kAuto = setting::kAutoEncoding,
  kCp866 = setting::kCp866Encoding,
  kUtf8 = setting::kUtf8Encoding,
  kWindows1251 = setting::kWindows1251Encoding,
  kKoi8r = setting::kKoi8rEncoding,
};

enum class Output {
  kStandardOutput,
  kFile,     // path
  kPort,     // port 0..2, as the machine configuration binds it
  kPreview,  // path: a folder for the virtual printer's sheets, or a PDF of them (".pdf")
};

struct PrintRequest {
  SettingOverrides settings;
  // Given: the encoding of every input (kAuto: recognised for each);
  // otherwise as the machine configuration's [text] encoding says.
  bool encoding_given = false;
  Encoding encoding = Encoding::kAuto;
  SheetRanges sheets = {SheetRange{}};  // all of them
  Output output = Output::kStandardOutput;
  std::string path;
  int port = 0;
  // Host paths; "-" is standard input.
  std::vector<std::string> inputs;
  // When given, what the lines on standard error call every input (the print
  // service's job title, not its spool file).
  std::string title;
  // The saved settings are read first (the print service starts from the
  // start-up defaults instead).
  bool saved_settings = true;
  // Lines too wide for the print line go on in the next printed lines.
  bool wrap = false;
  // Every input printed this many times over.
  int copies = 1;
  // An input that is no text (a program, an image) is printed too, instead
  // of being refused.
  bool binary = false;
  // Standard input is a file of the request's own, read from its start for
  // every copy.
  bool rewind_standard_input = false;
};

}  // namespace cli
