// The name of the text file chosen in the file selection, opened for the
// page view and printed.
#pragma once

#include <string>

extern std::string FileName;
