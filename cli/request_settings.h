// Where the value of each setting verstak-print and the print service take
// goes in a print request. A setting of setting_table/table.h becomes an
// option of both front ends with one entry here.
#pragma once

#include <span>

#include "cli/print_request.h"
#include "setting_table/setting.h"

namespace cli {

struct RequestSetting {
  const setting::Setting& setting;
  // Puts a value the setting allows into the request.
  void (*take)(PrintRequest& request, long long value);
  // Turns the setting off, for a setting that may be off (its PPD's
  // PpdCustom::off_name, verstak-print's "--no-" and its flag's name).
  void (*take_off)(PrintRequest& request) = nullptr;
};

// In the order of verstak-print's --help and of the PPD.
std::span<const RequestSetting> RequestSettings();

// The entry of the setting whose verstak-print option or PPD option has this
// name; nullptr when none has.
const RequestSetting* RequestSettingOfFlag(std::string_view flag);
const RequestSetting* RequestSettingOfPpd(std::string_view ppd);

}  // namespace cli
