#include "cli/print_options.h"

#include <array>
#include <charconv>
#include <cstdlib>
#include <string_view>

#include "platform/cp866.h"

namespace cli {
namespace {

struct Named {
  std::string_view name;
  int value;
};

constexpr std::array<Named, 5> kFonts = {{
    {"none", 1},
    {"fast", 2},
    {"beautiful", 3},
    {"typewriter", 4},
    {"handwritten", 5},
}};
// Characters per inch of the four sizes: standard, dense, small, large.
constexpr std::array<Named, 4> kSizes = {{{"10", 1}, {"12", 2}, {"17", 3}, {"5", 4}}};
constexpr std::array<Named, 2> kPrinterTypes = {{{"epson", 0}, {"graphic", 1}}};
constexpr std::array<Named, 5> kEncodings = {{
    {"auto", static_cast<int>(Encoding::kAuto)},
    {"cp866", static_cast<int>(Encoding::kCp866)},
    {"utf-8", static_cast<int>(Encoding::kUtf8)},
    {"windows-1251", static_cast<int>(Encoding::kWindows1251)},
    {"koi8-r", static_cast<int>(Encoding::kKoi8r)},
}};
constexpr std::array<std::string_view, 3> kPorts = {"LPT1", "LPT2", "LPT3"};

// "a, b or c"
template <std::size_t N>
std::string Choices(const std::array<Named, N>& names) {
  std::string text;
  for (std::size_t i = 0; i < N; ++i) {
    if (i > 0) text += i + 1 == N ? " or " : ", ";
    text += names[i].name;
  }
  return text;
}

template <std::size_t N>
bool Choose(const std::array<Named, N>& names, const std::string& value, int& chosen,
            std::string& error) {
  for (const Named& named : names) {
    if (value == named.name) {
      chosen = named.value;
      return true;
    }
  }
  error = "'" + value + "' is not one of " + Choices(names);
  return false;
}

bool IsDigits(std::string_view text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

bool ParseControlChar(const std::string& value, std::uint8_t& code, std::string& error) {
  const std::string cp866 = platform::Utf8ToCp866(value);
  std::size_t pos = 0;
  const auto decoded = platform::DecodeUtf8(value, pos);
  if (cp866.size() != 1 || !decoded || pos != value.size() || (cp866 == "?" && value != "?") ||
      static_cast<std::uint8_t>(cp866[0]) < 32) {
    error = "'" + value + "' is not one character of code page 866 (a blank turns commands off)";
    return false;
  }
  code = static_cast<std::uint8_t>(cp866[0]);
  return true;
}

// The options that take a value.
enum class Option {
  kFont,
  kSize,
  kInterval,
  kLines,
  kMargin,
  kNumbers,
  kPrinter,
  kControlChar,
  kEncoding,
  kSheets,
  kOutput,
  kPort,
  kPreview,
};
struct OptionName {
  std::string_view name;
  Option option;
};
constexpr std::array<OptionName, 14> kValueOptions = {{
    {"--font", Option::kFont},
    {"--size", Option::kSize},
    {"--interval", Option::kInterval},
    {"--lines", Option::kLines},
    {"--margin", Option::kMargin},
    {"--numbers", Option::kNumbers},
    {"--printer", Option::kPrinter},
    {"--control-char", Option::kControlChar},
    {"--encoding", Option::kEncoding},
    {"--sheets", Option::kSheets},
    {"-o", Option::kOutput},
    {"--output", Option::kOutput},
    {"--port", Option::kPort},
    {"--preview", Option::kPreview},
}};

// What an option's value may be, for the message of a missing one.
std::string Allowed(Option option) {
  switch (option) {
    case Option::kFont:
      return Choices(kFonts);
    case Option::kSize:
      return Choices(kSizes) + " characters per inch";
    case Option::kInterval:
      return "1.0 to 3.0";
    case Option::kLines:
      return "5 to 250";
    case Option::kMargin:
      return "0 to 199";
    case Option::kNumbers:
      return "1 to 32000";
    case Option::kPrinter:
      return Choices(kPrinterTypes);
    case Option::kControlChar:
      return "one character (a blank turns commands off)";
    case Option::kEncoding:
      return Choices(kEncodings);
    case Option::kSheets:
      return "A-B, A- or A";
    case Option::kOutput:
      return "a file";
    case Option::kPort:
      return "LPT1, LPT2 or LPT3";
    case Option::kPreview:
      return "a folder";
  }
  return "";
}

bool SetOutput(PrintRequest& request, bool& output_given, Output output, std::string& error) {
  if (output_given) {
    error = "only one of -o, --port and --preview may be given";
    return false;
  }
  output_given = true;
  request.output = output;
  return true;
}

bool TakeValue(Option option, const std::string& value, PrintRequest& request, bool& output_given,
               std::string& error) {
  SettingOverrides& s = request.settings;
  long long number = 0;
  switch (option) {
    case Option::kFont: {
      std::int16_t font = 0;
      if (!ParseFont(value, font, error)) return false;
      s.font = font;
      return true;
    }
    case Option::kSize: {
      int size = 0;
      if (!ParseSize(value, size, error)) return false;
      s.size = size;
      return true;
    }
    case Option::kInterval: {
      int tenths = 0;
      if (!ParseInterval(value, tenths, error)) return false;
      s.interval_tenths = tenths;
      return true;
    }
    case Option::kLines:
      if (!ParseWhole(value, 5, 250, number, error)) return false;
      s.lines = static_cast<std::int16_t>(number);
      return true;
    case Option::kMargin:
      if (!ParseWhole(value, 0, 199, number, error)) return false;
      s.margin = static_cast<std::int16_t>(number);
      return true;
    case Option::kNumbers:
      if (!ParseWhole(value, 1, 32000, number, error)) return false;
      s.first_number = static_cast<int>(number);
      s.no_numbers = false;
      return true;
    case Option::kPrinter: {
      std::uint8_t type = 0;
      if (!ParsePrinterType(value, type, error)) return false;
      s.printer_type = type;
      return true;
    }
    case Option::kControlChar: {
      std::uint8_t code = 0;
      if (!ParseControlChar(value, code, error)) return false;
      s.control_char = code;
      return true;
    }
    case Option::kEncoding:
      request.encoding_given = true;
      return ParseEncoding(value, request.encoding, error);
    case Option::kSheets:
      return ParseSheets(value, request.sheets, error);
    case Option::kOutput:
      if (value.empty()) {
        error = "needs a file name";
        return false;
      }
      request.path = value;
      return SetOutput(request, output_given, Output::kFile, error);
    case Option::kPort:
      for (std::size_t i = 0; i < kPorts.size(); ++i) {
        if (value == kPorts[i] || value == "lpt" + std::to_string(i + 1)) {
          request.port = static_cast<int>(i);
          return SetOutput(request, output_given, Output::kPort, error);
        }
      }
      error = "'" + value + "' is not one of LPT1, LPT2 or LPT3";
      return false;
    case Option::kPreview:
      if (value.empty()) {
        error = "needs a folder";
        return false;
      }
      request.path = value;
      return SetOutput(request, output_given, Output::kPreview, error);
  }
  return false;
}

}  // namespace

// The sheets "A-B", "A-" or "A".
bool ParseSheets(const std::string& value, SheetRange& range, std::string& error) {
  constexpr long long kMostSheets = 2000000000;
  error = "'" + value + "' is not A-B, A- or A with sheets from 1 to 2000000000, A <= B";
  const std::size_t dash = value.find('-');
  const std::string first = value.substr(0, dash);
  const std::string last = dash == std::string::npos ? first : value.substr(dash + 1);
  long long a = 0;
  long long b = 0;
  std::string ignored;
  if (!ParseWhole(first, 1, kMostSheets, a, ignored)) return false;
  if (!last.empty() && !ParseWhole(last, a, kMostSheets, b, ignored)) return false;
  range.First = a;
  range.Last = b;
  error.clear();
  return true;
}

bool ParseWhole(const std::string& value, long long low, long long high, long long& number,
                std::string& error) {
  long long parsed = 0;
  const char* end = value.data() + value.size();
  const auto [stop, problem] = std::from_chars(value.data(), end, parsed);
  if (!IsDigits(value) || problem != std::errc() || stop != end || parsed < low || parsed > high) {
    error = "'" + value + "' is out of range (" + std::to_string(low) + " to " +
            std::to_string(high) + ")";
    return false;
  }
  number = parsed;
  return true;
}

bool ParseFont(const std::string& value, std::int16_t& font, std::string& error) {
  int chosen = 0;
  if (!Choose(kFonts, value, chosen, error)) return false;
  font = static_cast<std::int16_t>(chosen);
  return true;
}

bool ParseSize(const std::string& value, int& size, std::string& error) {
  return Choose(kSizes, value, size, error);
}

bool ParsePrinterType(const std::string& value, std::uint8_t& type, std::string& error) {
  int chosen = 0;
  if (!Choose(kPrinterTypes, value, chosen, error)) return false;
  type = static_cast<std::uint8_t>(chosen);
  return true;
}

bool ParseEncoding(const std::string& value, Encoding& encoding, std::string& error) {
  int chosen = 0;
  if (!Choose(kEncodings, value, chosen, error)) return false;
  encoding = static_cast<Encoding>(chosen);
  return true;
}

// "D", "D.D" (one decimal, as the menu takes it), 1.0 to 3.0.
bool ParseInterval(const std::string& value, int& tenths, std::string& error) {
  error = "'" + value + "' is out of range (1.0 to 3.0, in steps of 0.1)";
  const std::size_t point = value.find('.');
  const std::string whole = value.substr(0, point);
  const std::string tenth = point == std::string::npos ? "0" : value.substr(point + 1);
  if (!IsDigits(whole) || whole.size() > 1 || !IsDigits(tenth) || tenth.size() > 1) return false;
  const int parsed = (whole[0] - '0') * 10 + (tenth[0] - '0');
  if (parsed < 10 || parsed > 30) return false;
  tenths = parsed;
  error.clear();
  return true;
}

ParseResult ParsePrintOptions(const std::vector<std::string>& arguments, PrintRequest& request,
                              std::string& error) {
  bool output_given = false;
  bool options_end = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (options_end || argument == "-" || !argument.starts_with('-')) {
      request.inputs.push_back(argument);
      continue;
    }
    if (argument == "--") {
      options_end = true;
      continue;
    }
    if (argument == "--help" || argument == "-h") return ParseResult::kHelp;
    if (argument == "--version") return ParseResult::kVersion;
    if (argument == "--double" || argument == "--single") {
      request.settings.double_strike = argument == "--double";
      continue;
    }
    if (argument == "--binary") {
      request.binary = true;
      continue;
    }
    if (argument == "--no-numbers") {
      request.settings.no_numbers = true;
      request.settings.first_number.reset();
      continue;
    }
    // "--name VALUE", "--name=VALUE", "-o FILE", "-oFILE".
    std::string name = argument;
    std::optional<std::string> value;
    if (const std::size_t equals = argument.find('=');
        argument.starts_with("--") && equals != std::string::npos) {
      name = argument.substr(0, equals);
      value = argument.substr(equals + 1);
    } else if (argument.starts_with("-o") && argument.size() > 2 && argument[2] != '-') {
      name = "-o";
      value = argument.substr(2);
    }
    const OptionName* found = nullptr;
    for (const OptionName& option : kValueOptions) {
      if (option.name == name) found = &option;
    }
    if (found == nullptr) {
      error = "unknown option " + name + " (see --help)";
      return ParseResult::kError;
    }
    if (!value) {
      if (i + 1 >= arguments.size()) {
        error = name + " needs a value: " + Allowed(found->option);
        return ParseResult::kError;
      }
      value = arguments[++i];
    }
    std::string problem;
    if (!TakeValue(found->option, *value, request, output_given, problem)) {
      error = name + ": " + problem;
      return ParseResult::kError;
    }
  }
  if (request.inputs.empty()) request.inputs.push_back("-");
  return ParseResult::kPrint;
}

const char* PrintUsage() {
  return "Usage: verstak-print [OPTION]... [FILE|-]...\n"
         "Prints text files (standard input for - or no FILE) on a 9-pin Epson FX printer\n"
         "in the program's own dot-matrix fonts, with the same bytes as the interactive\n"
         "program's print to the end. Each option overrides the saved setting.\n"
         "\n"
         "  --font none|fast|beautiful|typewriter|handwritten\n"
         "  --size 10|12|17|5        characters per inch (standard, dense, small, large)\n"
         "  --double, --single       double or single strike\n"
         "  --interval X             line interval, 1.0 to 3.0\n"
         "  --lines N                lines per sheet, 5 to 250\n"
         "  --margin N               left margin in characters, 0 to 199\n"
         "  --numbers FIRST          number the sheets from FIRST (1 to 32000)\n"
         "  --no-numbers             no sheet numbers\n"
         "  --printer epson|graphic  Epson FX (fast font downloaded) or graphics only\n"
         "  --control-char C         the character of embedded commands; ' ' turns them off\n"
         "  --encoding auto|cp866|utf-8|windows-1251|koi8-r\n"
         "                           the encoding of the texts (auto: recognised)\n"
         "  --sheets A-B             only sheets A to B of each file (A- to the end)\n"
         "  --binary                 print a file that is no text (a NUL byte or mostly\n"
         "                           control codes in its first 64 KiB) instead of refusing it\n"
         "\n"
         "Where the printer's bytes go (standard output by default, never a terminal):\n"
         "  -o FILE                  into FILE\n"
         "  --port LPT1|LPT2|LPT3    to that port of the machine configuration\n"
         "  --preview DIR            the virtual printer's sheets as PNG images in DIR\n"
         "\n"
         "A printer that is not ready is named on standard error and tried again every\n"
         "5 seconds; Ctrl+C gives up and keeps what it did not take.\n"
         "Embedded commands follow the saved control character (a backslash unless saved\n"
         "otherwise); when a text applied some, standard error names the first.\n"
         "Exit status: 0 printed, 1 a file could not be read, was no text, or printing was\n"
         "given up, 2 a bad option.\n"
         "\n"
         "Example: man ls | verstak-print --font typewriter - | lp -o raw\n";
}

}  // namespace cli
