#include <cstdio>
#include <string>

#include "platform/cp866.h"

namespace platform {

std::string EscapeControls(const std::string& text) {
  std::string shown;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t start = pos;
    const auto ch = DecodeUtf8(text, pos);
    // Control codes, C1 controls and bytes that are not UTF-8 could steer a
    // terminal; they are shown as \xNN.
    if (!ch || *ch < 0x20 || *ch == 0x7F || (*ch >= 0x80 && *ch < 0xA0)) {
      for (std::size_t i = start; i < pos; ++i) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned char>(text[i]));
        shown += hex;
      }
    } else {
      shown.append(text, start, pos - start);
    }
  }
  return shown;
}

}  // namespace platform
