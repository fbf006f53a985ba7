// Files of the virtual printer that never replace one already there.
#pragma once

#include <string>

namespace vprinter {

// Creates BASE + EXTENSION exclusively, else BASE-2 + EXTENSION, BASE-3 ...,
// the first name nobody holds (another program writing into the same folder
// at once included), and gives its name; "" with the reason in error when
// none can be created.
std::string ClaimNewFile(const std::string& base, const std::string& extension, std::string& error);

}  // namespace vprinter
