// The names of the text encodings.
#include <string>

#include "platform/text_encoding.h"

namespace platform::text {

std::optional<Encoding> EncodingOfName(std::string_view name) {
  std::string lower(name);
  for (char& ch : lower) {
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
  }
  if (lower == "cp866") return Encoding::kCp866;
  if (lower == "utf-8") return Encoding::kUtf8;
  if (lower == "windows-1251") return Encoding::kWindows1251;
  if (lower == "koi8-r") return Encoding::kKoi8r;
  return std::nullopt;
}

std::string_view DisplayName(Encoding encoding) {
  switch (encoding) {
    case Encoding::kUtf8:
      return "UTF-8";
    case Encoding::kWindows1251:
      return "Windows-1251";
    case Encoding::kKoi8r:
      return "KOI8-R";
    case Encoding::kCp866:
      break;
  }
  return "code page 866";
}

std::string ConversionSummary(const std::string& name, Encoding from, std::uint64_t unmatched) {
  std::string line = "verstak: " + name + " was read as " + std::string(DisplayName(from)) + "; ";
  if (unmatched == 0) return line + "every character had a code page 866 equivalent";
  return line + std::to_string(unmatched) + (unmatched == 1 ? " character" : " characters") +
         " with no code page 866 equivalent became \"?\"";
}

}  // namespace platform::text
