// The names of the text encodings.
#include <string>

#include "platform/text_encoding.h"

namespace platform::text {

// A name that Parse accepts still passes through EncodingOfCode, so the automatic choice gives
// nullopt just as a rejected name does.
std::optional<Encoding> EncodingOfName(std::string_view name) {
  long long code = 0;
  std::string ignored;
  if (!setting::Parse(setting::kEncoding, name, code, ignored)) return std::nullopt;
  return EncodingOfCode(static_cast<int>(code));
}

std::optional<Encoding> EncodingOfCode(int code) {
  // Both tests come before the cast, so neither the automatic code nor one that ChoiceOf does not
  // find becomes an Encoding.
  if (code == setting::kAutoEncoding || setting::ChoiceOf(setting::kEncoding, code) == nullptr)
    return std::nullopt;
  return static_cast<Encoding>(code);
}

std::string_view DisplayName(Encoding encoding) {
  switch (encoding) {
    case Encoding::kUtf8:
      return "UTF-8";
    case Encoding::kWindows1251:
      return "Windows-1251";
    case Encoding::kKoi8r:
      return "KOI8-R";
    // Leaves the switch for the final return, which also covers a value outside the enumerators.
    case Encoding::kCp866:
      break;
  }
  return "code page 866";
}

std::string ConversionSummary(const std::string& name, Encoding from, std::uint64_t unmatched,
                              std::uint64_t first_unmatched_line) {
  std::string line = name + " was read as " + std::string(DisplayName(from)) + "; ";
  if (unmatched == 0) return line + "every character had a code page 866 equivalent";
  line += std::to_string(unmatched) + (unmatched == 1 ? " character" : " characters") +
          " with no code page 866 equivalent became \"?\"";
  if (first_unmatched_line == 0) return line;
  return line + (unmatched == 1 ? ", on line " : ", the first on line ") +
         std::to_string(first_unmatched_line);
}

}  // namespace platform::text
