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
// A list of sheets as lp -P takes it, "1-3,7,10-": ranges "A-B", "A-" (to
// the end) or "A", sheets from 1, put in ascending order with overlapping
// ranges joined.
bool ParseSheets(const std::string& value, SheetRanges& ranges, std::string& error);
// "3-8", "7", "10-": a range as ParseSheets reads it.
std::string SheetRangeText(const SheetRange& range);

}  // namespace cli
