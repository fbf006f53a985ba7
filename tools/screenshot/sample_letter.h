// The sample file the pictures show: a short business letter with a framed
// table, as a DOS editor would have saved it (code page 866, CR LF).
#pragma once

#include <string>

namespace screenshot {

inline constexpr const char* kSampleFileName = "letter.txt";

// The letter's bytes in code page 866.
std::string SampleLetter();

}  // namespace screenshot
