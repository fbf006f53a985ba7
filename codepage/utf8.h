// A character written out as UTF-8, for the machine layer and the tools alike.
#pragma once

#include <string>

namespace codepage {

// Appends the UTF-8 bytes of `ch` (one to four) to `out`.
void AppendUtf8(std::string& out, char32_t ch);

}  // namespace codepage
