#include "cli/cups_options.h"

#include <cups/cups.h>
#include <cups/ppd.h>

#include <array>
#include <string_view>

#include "cli/print_options.h"

namespace cli {
namespace {

constexpr std::array<std::string_view, 9> kOptionNames = {
    "VerstakFont",   "VerstakSize",    "VerstakStrike",  "VerstakInterval", "VerstakLines",
    "VerstakMargin", "VerstakNumbers", "VerstakPrinter", "VerstakCommands",
};

// A job's text comes from an application that knows nothing of embedded
// commands: unless the job turns them on, the control character is the
// blank, which makes nothing a command.
constexpr std::uint8_t kNoCommands = ' ';
constexpr std::uint8_t kProgramControlChar = '\\';

bool TakeOption(std::string_view name, const std::string& value, PrintRequest& request,
                std::string& error) {
  SettingOverrides& s = request.settings;
  long long number = 0;
  if (name == "VerstakFont") {
    std::int16_t font = 0;
    if (!ParseFont(value, font, error)) return false;
    s.font = font;
  } else if (name == "VerstakSize") {
    int size = 0;
    if (!ParseSize(value, size, error)) return false;
    s.size = size;
  } else if (name == "VerstakStrike") {
    if (value != "single" && value != "double") {
      error = "'" + value + "' is not one of single or double";
      return false;
    }
    s.double_strike = value == "double";
  } else if (name == "VerstakInterval") {
    int tenths = 0;
    if (!ParseInterval(value, tenths, error)) return false;
    s.interval_tenths = tenths;
  } else if (name == "VerstakLines") {
    if (!ParseWhole(value, 5, 250, number, error)) return false;
    s.lines = static_cast<std::int16_t>(number);
  } else if (name == "VerstakMargin") {
    if (!ParseWhole(value, 0, 199, number, error)) return false;
    s.margin = static_cast<std::int16_t>(number);
  } else if (name == "VerstakNumbers") {
    if (value == "none") {
      s.no_numbers = true;
      s.first_number.reset();
      return true;
    }
    // A first number of the choices, or any as a custom value.
    const std::string first = value.starts_with("Custom.") ? value.substr(7) : value;
    if (!ParseWhole(first, 1, 32000, number, error)) {
      error = "'" + value + "' is not none or a first number from 1 to 32000";
      return false;
    }
    s.first_number = static_cast<int>(number);
    s.no_numbers = false;
  } else if (name == "VerstakCommands") {
    if (value != "off" && value != "on") {
      error = "'" + value + "' is not one of off or on";
      return false;
    }
    s.control_char = value == "on" ? kProgramControlChar : kNoCommands;
  } else if (name == "VerstakPrinter") {
    std::uint8_t type = 0;
    if (!ParsePrinterType(value, type, error)) return false;
    s.printer_type = type;
  }
  return true;
}

// "A-B", "A-" or "A": one range of sheets.
bool TakePageRanges(const std::string& value, PrintRequest& request, std::string& error) {
  std::string ignored;
  if (value.find(',') != std::string::npos || !ParseSheets(value, request.sheets, ignored)) {
    error = "'" + value + "' is not one range of sheets A-B, A- or A";
    return false;
  }
  return true;
}

}  // namespace

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
std::map<std::string, std::string> PpdDefaults(const char* ppd_path) {
  std::map<std::string, std::string> defaults;
  if (ppd_path == nullptr) return defaults;
  ppd_file_t* ppd = ppdOpenFile(ppd_path);
  if (ppd == nullptr) return defaults;
  for (const std::string_view name : kOptionNames) {
    const std::string key(name);
    if (const ppd_option_t* option = ppdFindOption(ppd, key.c_str()))
      defaults[key] = option->defchoice;
  }
  ppdClose(ppd);
  return defaults;
}
#pragma GCC diagnostic pop

bool RequestFromJobOptions(const std::string& job_options,
                           const std::map<std::string, std::string>& defaults,
                           PrintRequest& request, std::string& error) {
  request.settings.control_char = kNoCommands;
  cups_option_t* options = nullptr;
  const int count = cupsParseOptions(job_options.c_str(), 0, &options);
  bool good = true;
  for (const std::string_view name : kOptionNames) {
    const std::string key(name);
    const char* given = cupsGetOption(key.c_str(), count, options);
    std::string value;
    if (given != nullptr) {
      value = given;
    } else if (const auto found = defaults.find(key); found != defaults.end()) {
      value = found->second;
    } else {
      continue;
    }
    std::string problem;
    if (!TakeOption(name, value, request, problem)) {
      error = key + ": " + problem;
      good = false;
      break;
    }
  }
  if (good) {
    if (const char* ranges = cupsGetOption("page-ranges", count, options)) {
      std::string problem;
      if (!TakePageRanges(ranges, request, problem)) {
        error = "page-ranges: " + problem;
        good = false;
      }
    }
  }
  cupsFreeOptions(count, options);
  return good;
}

}  // namespace cli
