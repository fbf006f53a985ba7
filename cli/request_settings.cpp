/*
 * Ties each setting to captureless functions that write its value into a PrintRequest. A caller
 * looks an entry up by flag or PPD name, then calls its take, or its take_off where that is not
 * null. The table is constant and only the request changes, so of two calls for one setting the
 * later wins.
 */
#include "cli/request_settings.h"

#include <array>

#include "setting_table/table.h"
#include "settings/print_settings.h"

namespace cli {
namespace {

// Without embedded commands the control character is the blank.
constexpr std::uint8_t kNoCommands = ' ';

// The casts narrow without a range check, so a value must be within its setting's limits before
// take is called.
const std::array<RequestSetting, 13> kRequestSettings = {{
    {setting::kFont,
     [](PrintRequest& r, long long v) { r.settings.font = static_cast<std::int16_t>(v); }},
    {setting::kSize, [](PrintRequest& r, long long v) { r.settings.size = static_cast<int>(v); }},
    {setting::kStrike, [](PrintRequest& r, long long v) { r.settings.double_strike = v != 0; }},
    {setting::kInterval,
     [](PrintRequest& r, long long v) { r.settings.interval_tenths = static_cast<int>(v); }},
    {setting::kLines,
     [](PrintRequest& r, long long v) { r.settings.lines = static_cast<std::int16_t>(v); }},
    {setting::kMargin,
     [](PrintRequest& r, long long v) { r.settings.margin = static_cast<std::int16_t>(v); }},
    {setting::kFirstNumber,
     [](PrintRequest& r, long long v) {
       r.settings.first_number = static_cast<int>(v);
       // ApplySettings tests no_numbers after first_number, so a flag left true would switch
       // numbering off again despite the new number.
       r.settings.no_numbers = false;
     },
     [](PrintRequest& r) {
       r.settings.no_numbers = true;
       r.settings.first_number.reset();
     }},
    {setting::kPrinterType,
     [](PrintRequest& r, long long v) { r.settings.printer_type = static_cast<std::uint8_t>(v); }},
    {setting::kWrap, [](PrintRequest& r, long long v) { r.wrap = v != 0; }},
    {setting::kEncoding,
     [](PrintRequest& r, long long v) {
       // Marks even kAuto as a choice: RunPrintRequest then passes on nullopt instead of leaving
       // the text encoding untouched.
       r.encoding_given = true;
       r.encoding = static_cast<Encoding>(v);
     }},
    {setting::kPort,
     [](PrintRequest& r, long long v) {
       r.output = Output::kPort;
       r.port = static_cast<int>(v);
     }},
    {setting::kBinary, [](PrintRequest& r, long long v) { r.binary = v != 0; }},
    {setting::kCommands,
     [](PrintRequest& r, long long v) {
       // Nonzero takes the default control character of a fresh PrintSettingsState, not the saved
       // one.
       r.settings.control_char = v != 0 ? PrintSettingsState{}.ControlChar : kNoCommands;
     }},
}};

}  // namespace

std::span<const RequestSetting> RequestSettings() {
  return kRequestSettings;
}

const RequestSetting* RequestSettingOfFlag(std::string_view flag) {
  for (const RequestSetting& entry : kRequestSettings) {
    // An empty flag is skipped, so an empty name finds nothing.
    if (!entry.setting.flag.empty() && entry.setting.flag == flag) return &entry;
  }
  return nullptr;
}

const RequestSetting* RequestSettingOfPpd(std::string_view ppd) {
  for (const RequestSetting& entry : kRequestSettings) {
    if (!entry.setting.ppd.empty() && entry.setting.ppd == ppd) return &entry;
  }
  return nullptr;
}

}  // namespace cli
