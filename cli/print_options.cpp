/*
 * Turns command-line arguments into a PrintRequest and builds the --help text. Arguments are read
 * once from left to right; each is tried as an input, then as a request for help or version, then
 * as a flag without a value, and last as an option with one. Most options come from the shared
 * setting table, the few others from a small table here. A value handler that refuses returns
 * false with its problem in a string, and the main loop puts the option's name in front and stops.
 * output_given travels by reference through the handlers so that a second kind of destination is
 * refused.
 */
#include "cli/print_options.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdlib>
#include <string_view>

#include "cli/request_settings.h"
#include "platform/cp866.h"
#include "setting_table/table.h"

namespace cli {
namespace {

// Conversion and decoding check each other: the result must be one byte, and one decoded character
// must use up the whole value. A result of "?" counts only when "?" was typed, since a character
// that code page 866 lacks would otherwise pass as a question mark.
bool ParseControlChar(const std::string& value, std::uint8_t& code, std::string& error) {
  const std::string cp866 = platform::Utf8ToCp866(value);
  std::size_t pos = 0;
  const auto decoded = platform::DecodeUtf8(value, pos);
  // The cast to unsigned matters before the comparison with 32: Cyrillic capital A is byte 128,
  // which a signed char holds as -128 and which would then be refused as a control code. A blank
  // is exactly 32 and passes.
  if (cp866.size() != 1 || !decoded || pos != value.size() || (cp866 == "?" && value != "?") ||
      static_cast<std::uint8_t>(cp866[0]) < 32) {
    error = "'" + value + "' is not one character of code page 866 (a blank turns commands off)";
    return false;
  }
  code = static_cast<std::uint8_t>(cp866[0]);
  return true;
}

// The options that take a value and are not settings of the table.
enum class Option { kSetting, kControlChar, kSheets, kOutput, kPreview };
struct OptionName {
  std::string_view name;
  Option option;
  std::string_view allowed;  // for the message of a missing value
};
// Two spellings may share one Option, as -o and --output do. The names are compared whole, after
// any "=VALUE" has been cut off.
constexpr std::array<OptionName, 5> kOtherValueOptions = {{
    {"--control-char", Option::kControlChar, "one character (a blank turns commands off)"},
    {"--sheets", Option::kSheets, "a list of sheets like 1-3,7,10-"},
    {"-o", Option::kOutput, "a file"},
    {"--output", Option::kOutput, "a file"},
    {"--preview", Option::kPreview, "a folder or a file ending in .pdf"},
}};

bool SetOutput(PrintRequest& request, bool& output_given, Output output, std::string& error) {
  if (output_given) {
    error = "only one of -o, --port and --preview may be given";
    return false;
  }
  output_given = true;
  request.output = output;
  return true;
}

bool TakeSetting(const RequestSetting& entry, const std::string& value, PrintRequest& request,
                 bool& output_given, std::string& error) {
  long long parsed = 0;
  if (!setting::Parse(entry.setting, value, parsed, error)) return false;
  const Output before = request.output;
  // The value is applied to a copy, so a setting that picks a second destination is refused before
  // anything in the request has changed.
  PrintRequest taken = request;
  entry.take(taken, parsed);
  // A setting that chooses where the bytes go is one of the outputs.
  if (taken.output != before && !SetOutput(request, output_given, taken.output, error))
    return false;
  request = std::move(taken);
  return true;
}

bool TakeValue(Option option, const std::string& value, PrintRequest& request, bool& output_given,
               std::string& error) {
  switch (option) {
    case Option::kSetting:
      break;
    case Option::kControlChar: {
      std::uint8_t code = 0;
      if (!ParseControlChar(value, code, error)) return false;
      request.settings.control_char = code;
      return true;
    }
    case Option::kSheets:
      return ParseSheets(value, request.sheets, error);
    case Option::kOutput:
      if (value.empty()) {
        error = "needs a file name";
        return false;
      }
      // -o and --preview share this one path, which is unambiguous only because SetOutput lets
      // just one of them through. The path is already overwritten when SetOutput refuses, so the
      // request must be dropped on an error.
      request.path = value;
      return SetOutput(request, output_given, Output::kFile, error);
    case Option::kPreview:
      if (value.empty()) {
        error = "needs a folder or a file ending in .pdf";
        return false;
      }
      request.path = value;
      return SetOutput(request, output_given, Output::kPreview, error);
  }
  return false;
}

// "--double": a choice of a setting whose choices are options of their own.
bool TakeChoiceFlag(const std::string& argument, PrintRequest& request) {
  if (!argument.starts_with("--")) return false;
  for (const RequestSetting& entry : RequestSettings()) {
    if (!entry.setting.choice_flags) continue;
    for (const setting::Choice& choice : entry.setting.choices) {
      // The whole rest of the argument must match, so "--double=1" is not taken here and goes on
      // to the options with values.
      if (argument.substr(2) == choice.name) {
        entry.take(request, choice.value);
        return true;
      }
    }
  }
  return false;
}

// "--no-numbers": "--no-" and the option's name turn a setting off.
bool TakeOffFlag(const std::string& argument, PrintRequest& request) {
  if (!argument.starts_with("--no-")) return false;
  for (const RequestSetting& entry : RequestSettings()) {
    // The flag's first two characters are dropped as its dashes, so a flag in the table that is
    // not empty must start with "--". For "--no-numbers" both sides are "numbers" when the flag is
    // "--numbers".
    if (entry.take_off != nullptr && !entry.setting.flag.empty() &&
        argument.substr(5) == entry.setting.flag.substr(2)) {
      entry.take_off(request);
      return true;
    }
  }
  return false;
}

// A setting's option for --help: "  --lines N                lines per sheet, 5 to 250".
std::string UsageLine(const setting::Setting& s) {
  constexpr std::size_t kHelpColumn = 27;
  std::string line = "  ";
  if (!s.usage.empty()) {
    line += s.usage;
  } else {
    line += std::string(s.flag) + " ";
    if (s.kind == setting::Kind::kChoice) {
      // Remembers where the choices begin, so that "|" goes only between two of them and not
      // before the first.
      const std::size_t start = line.size();
      for (const setting::Choice& choice : s.choices) {
        if (choice.label.empty()) continue;  // another spelling
        if (line.size() > start) line += "|";
        line += choice.name;
      }
    } else {
      line += s.metavar;
    }
  }
  const std::string help = setting::HelpText(s);
  if (help.empty()) return line + "\n";
  // At least one blank must part the option from its help. "  --lines N" is 11 characters and gets
  // 16 blanks; a line of 26 gets one; from 27 on the help moves to the next line.
  if (line.size() + 1 > kHelpColumn) {
    line += "\n";
    line.append(kHelpColumn, ' ');
  } else {
    line.append(kHelpColumn - line.size(), ' ');
  }
  return line + help + "\n";
}

}  // namespace

bool ParseSheets(const std::string& value, SheetRanges& ranges, std::string& error) {
  constexpr long long kMostSheets = 2000000000;
  // The message is set up front, so every early return below carries it, and it is cleared only on
  // success.
  error = "'" + value + "' is not a list of sheets like 1-3,7,10- (A-B, A- or A, from 1 to " +
          std::to_string(kMostSheets) + ", A <= B)";
  // Ranges gather here first, so the caller's list stays as it was when a later item is bad.
  SheetRanges read;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = std::min(value.find(',', start), value.size());
    const std::string item = value.substr(start, comma - start);
    const std::size_t dash = item.find('-');
    const std::string first = item.substr(0, dash);
    // A lone "7" becomes 7 to 7, while "10-" leaves this empty and b at 0, which stands for an
    // open end.
    const std::string last = dash == std::string::npos ? first : item.substr(dash + 1);
    long long a = 0;
    long long b = 0;
    std::string ignored;
    if (!ParseWhole(first, 1, kMostSheets, a, ignored)) return false;
    // The first sheet is the lower limit for the last, so "5-3" fails here.
    if (!last.empty() && !ParseWhole(last, a, kMostSheets, b, ignored)) return false;
    read.push_back({a, b});
    if (comma == value.size()) break;
    start = comma + 1;
  }
  // Joining looks only at the range before, so it needs ascending starts. "7,1-3,4" sorts to 1-3,
  // 4, 7 and ends as 1-4, 7.
  std::sort(read.begin(), read.end(),
            [](const SheetRange& x, const SheetRange& y) { return x.First < y.First; });
  ranges.clear();
  for (const SheetRange& range : read) {
    // A range that overlaps or touches the one before joins it.
    if (!ranges.empty() && (ranges.back().Last == 0 || range.First <= ranges.back().Last + 1)) {
      SheetRange& joined = ranges.back();
      // An open end swallows whatever follows it, and joining an open range makes the result open.
      // A plain maximum would lose that, as 0 is less than any sheet.
      if (joined.Last != 0) joined.Last = range.Last == 0 ? 0 : std::max(joined.Last, range.Last);
      continue;
    }
    ranges.push_back(range);
  }
  error.clear();
  return true;
}

std::string SheetRangeText(const SheetRange& range) {
  const std::string first = std::to_string(range.First);
  if (range.Last == range.First) return first;
  return first + "-" + (range.Last == 0 ? "" : std::to_string(range.Last));
}

bool ParseWhole(const std::string& value, long long low, long long high, long long& number,
                std::string& error) {
  // Only the limits are set; the other fields keep their defaults, so plain numbers follow the
  // same reading rules as settings.
  const setting::Setting range{.low = low, .high = high};
  return setting::Parse(range, value, number, error);
}

ParseResult ParsePrintOptions(const std::vector<std::string>& arguments, PrintRequest& request,
                              std::string& error) {
  bool output_given = false;
  bool options_end = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // Inputs and options may be mixed in any order. A lone "-" is an input, and after "--" even
    // names that start with a dash are.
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
    if (TakeChoiceFlag(argument, request)) continue;
    if (TakeOffFlag(argument, request)) continue;
    // "--name VALUE", "--name=VALUE", "-o FILE", "-oFILE".
    std::string name = argument;
    // Stays empty when no value was attached, which differs from the empty value of "--output=":
    // that one reaches the handler and is refused there.
    std::optional<std::string> value;
    if (const std::size_t equals = argument.find('=');
        argument.starts_with("--") && equals != std::string::npos) {
      // Only the first "=" splits, so a value may contain more of them.
      name = argument.substr(0, equals);
      value = argument.substr(equals + 1);
    } else if (argument.starts_with("-o") && argument.size() > 2 && argument[2] != '-') {
      name = "-o";
      value = argument.substr(2);
    }
    const RequestSetting* entry = RequestSettingOfFlag(name);
    const OptionName* other = nullptr;
    for (const OptionName& option : kOtherValueOptions) {
      if (option.name == name) other = &option;
    }
    // Past this check at least one of the two pointers is set, which the choices between them
    // below rely on.
    if (entry == nullptr && other == nullptr) {
      error = "unknown option " + name + " (see --help)";
      return ParseResult::kError;
    }
    if (!value) {
      if (i + 1 >= arguments.size()) {
        error =
            name + " needs a value: " +
            (entry != nullptr ? setting::AllowedText(entry->setting) : std::string(other->allowed));
        return ParseResult::kError;
      }
      // The next argument is the value whatever it looks like, even with a leading dash, and
      // moving i keeps it from being read again as an option.
      value = arguments[++i];
    }
    std::string problem;
    if (entry != nullptr ? !TakeSetting(*entry, *value, request, output_given, problem)
                         : !TakeValue(other->option, *value, request, output_given, problem)) {
      error = name + ": " + problem;
      return ParseResult::kError;
    }
  }
  // A request to print therefore has at least one input.
  if (request.inputs.empty()) request.inputs.push_back("-");
  return ParseResult::kPrint;
}

const std::string& PrintUsage() {
  // Built on the first call and kept for the rest of the run, so the returned reference stays
  // valid.
  static const std::string usage = [] {
    std::string text =
        "Usage: verstak-print [OPTION]... [FILE|-]...\n"
        "Prints text files (standard input for - or no FILE) on a 9-pin Epson FX printer\n"
        "in the program's own dot-matrix fonts, with the same bytes as the interactive\n"
        "program's print to the end. Each option overrides the saved setting.\n"
        "\n";
    // The settings in the table's order; the port is among the outputs.
    for (const setting::Setting* each : setting::kPrintSettings) {
      const setting::Setting& s = *each;
      // The port is among the outputs; a setting of the PPD alone is no option.
      if (&s == &setting::kPort || (s.flag.empty() && !s.choice_flags)) continue;
      text += UsageLine(s);
      // Settings are recognised by address, as the list points at the table's own objects; a copy
      // of a setting would not match.
      if (&s == &setting::kFirstNumber) text += "  --no-numbers             no sheet numbers\n";
      if (&s == &setting::kPrinterType) {
        text +=
            "  --control-char C         the character of embedded commands; ' ' turns them off\n";
      }
    }
    text +=
        "  --sheets LIST            only these sheets of each file, as lp -P: 1-3,7,10-\n"
        "\n"
        "Where the printer's bytes go (standard output by default, never a terminal):\n"
        "  -o FILE                  into FILE\n";
    text += UsageLine(setting::kPort);
    text +=
        "  --preview DIR            the virtual printer's sheets as PNG images in DIR\n"
        "  --preview FILE.pdf       the virtual printer's sheets as the pages of one PDF\n"
        "\n"
        "  --help, --version        this text, or the program's version\n"
        "\n"
        "A printer that is not ready is named on standard error and tried again every\n"
        "5 seconds; Ctrl+C gives up and keeps what it did not take.\n"
        "Embedded commands follow the saved control character (a backslash unless saved\n"
        "otherwise); when a text applied some, standard error names the first.\n"
        "Exit status: 0 printed, 1 a file could not be read, was no text, or printing was\n"
        "given up, 2 a bad option.\n"
        "\n"
        "Example: man ls | verstak-print --font typewriter - | lp -o raw\n";
    return text;
  }();
  return usage;
}

}  // namespace cli
