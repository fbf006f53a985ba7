// The print service's job options (the PPD's Verstak* options, page-ranges)
// as a print request.
#pragma once

#include <map>
#include <string>

#include "cli/print_request.h"

namespace cli {

// The PPD's default choice of each Verstak* option, by option name; empty
// when there is no PPD.
std::map<std::string, std::string> PpdDefaults(const char* ppd_path);

// Reads the job's options (the filter's fifth argument, "name=value ..."),
// each falling back on its PPD default, into the request. False with one
// line naming the option and what it allows when a value is not allowed.
bool RequestFromJobOptions(const std::string& job_options,
                           const std::map<std::string, std::string>& defaults,
                           PrintRequest& request, std::string& error);

}  // namespace cli
