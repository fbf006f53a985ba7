#include "cli/cups_options.h"

#include <cups/cups.h>
#include <cups/ppd.h>

#include <array>
#include <string_view>
#include <utility>

#include "cli/print_options.h"
#include "cli/request_settings.h"
#include "setting_table/table.h"

namespace cli {
namespace {

// A PPD option's value: a choice, or a number of its range; a setting with a
// custom value also takes "off" and "Custom.N".
bool TakeOption(const RequestSetting& entry, const std::string& value, PrintRequest& request,
                std::string& error) {
  const setting::Setting& s = entry.setting;
  if (const setting::PpdCustom* custom = s.ppd_custom) {
    if (setting::Lower(value) == custom->off_name && entry.take_off != nullptr) {
      entry.take_off(request);
      return true;
    }
    const std::string number = value.starts_with("Custom.") ? value.substr(7) : value;
    long long parsed = 0;
    if (!setting::Parse(s, number, parsed, error)) {
      error = "'" + value + "' is not " + std::string(custom->off_name) +
              " or a first number from " + std::to_string(s.low) + " to " + std::to_string(s.high);
      return false;
    }
    entry.take(request, parsed);
    return true;
  }
  long long parsed = 0;
  if (!setting::Parse(s, value, parsed, error)) return false;
  entry.take(request, parsed);
  return true;
}

// "1-3,7,10-": the sheets, as the command line takes them.
bool TakePageRanges(const std::string& value, PrintRequest& request, std::string& error) {
  return ParseSheets(value, request.sheets, error);
}

}  // namespace

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
std::map<std::string, std::string> PpdDefaults(const char* ppd_path) {
  std::map<std::string, std::string> defaults;
  if (ppd_path == nullptr) return defaults;
  ppd_file_t* ppd = ppdOpenFile(ppd_path);
  if (ppd == nullptr) return defaults;
  for (const RequestSetting& entry : RequestSettings()) {
    if (entry.setting.ppd.empty()) continue;
    const std::string key(entry.setting.ppd);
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
  // Embedded commands stay off unless the job (or the PPD's default) turns
  // them on, also with a PPD that lacks the option.
  long long commands_off = setting::kCommands.fallback;
  RequestSettingOfPpd(setting::kCommands.ppd)->take(request, commands_off);
  cups_option_t* options = nullptr;
  const int count = cupsParseOptions(job_options.c_str(), 0, &options);
  bool good = true;
  for (const RequestSetting& entry : RequestSettings()) {
    if (entry.setting.ppd.empty()) continue;
    const std::string key(entry.setting.ppd);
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
    if (!TakeOption(entry, value, request, problem)) {
      error = key + ": " + problem;
      good = false;
      break;
    }
    // The queue's lines per sheet are not the job's: they stand where saved
    // ones would.
    if (given == nullptr && entry.setting.name == setting::kLines.name)
      request.settings.default_lines = std::exchange(request.settings.lines, std::nullopt);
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
