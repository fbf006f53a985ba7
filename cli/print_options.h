// The command line of verstak-print.
#pragma once

#include <string>
#include <vector>

#include "cli/print_request.h"

namespace cli {

enum class ParseResult { kPrint, kHelp, kVersion, kError };

// Reads the arguments (without the program's name) into the request. On a
// bad argument returns kError with one line naming the option and what it
// allows; nothing of the request is to be used then.
ParseResult ParsePrintOptions(const std::vector<std::string>& arguments, PrintRequest& request,
                              std::string& error);

// The text of --help.
const std::string& PrintUsage();

// Value parsers shared with the print service's options; each returns false
// with a message (without the option's name) when the value is not allowed.
// A whole number from low to high (the settings' own are read by
// setting::Parse).
bool ParseWhole(const std::string& value, long long low, long long high, long long& number,
                std::string& error);
// The sheets "A-B", "A-" or "A" (from 1; an empty B is to the end).
bool ParseSheets(const std::string& value, SheetRange& range, std::string& error);

}  // namespace cli
