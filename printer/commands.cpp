// Embedded commands: the control character followed by a font letter, a
// weight letter, "*", a size "17" "12" "10" "05", or an interval d.e.
#include <cstddef>
#include <optional>
#include <string>
#include <utility>

#include "printer/font_byte.h"
#include "settings/print_settings.h"

namespace {

// Code page 866 letters of the commands.
constexpr unsigned char kCyrBe = 0xA1, kCyrBeCap = 0x81;  // б Б
constexpr unsigned char kCyrKa = 0xAA, kCyrKaCap = 0x8A;  // к К
constexpr unsigned char kCyrEm = 0xAC, kCyrEmCap = 0x8C;  // м М
constexpr unsigned char kCyrEr = 0xE0, kCyrErCap = 0x90;  // р Р
constexpr unsigned char kCyrDe = 0xA4, kCyrDeCap = 0x84;  // д Д
constexpr unsigned char kCyrO = 0xAE, kCyrOCap = 0x8E;    // о О

std::optional<FontByte> FontLetter(unsigned char c) {
  switch (c) {
    case kCyrBe:
    case kCyrBeCap:
      return kFastFontBit;
    case kCyrKa:
    case kCyrKaCap:
    case 'k':
    case 'K':
      return kBeautifulFontBit;
    case kCyrEm:
    case kCyrEmCap:
    case 'm':
    case 'M':
      return kTypewriterFontBit;
    case kCyrEr:
    case kCyrErCap:
    case 'p':
    case 'P':
      return kHandwrittenFontBit;
    default:
      return std::nullopt;
  }
}

// True: double strike on; false: off.
std::optional<bool> WeightLetter(unsigned char c) {
  switch (c) {
    case kCyrDe:
    case kCyrDeCap:
      return true;
    case kCyrO:
    case kCyrOCap:
    case 'o':
    case 'O':
      return false;
    default:
      return std::nullopt;
  }
}

std::optional<FontByte> SizePair(unsigned char first, unsigned char second) {
  if (first == '0' && second == '5') return 3;
  if (first == '1' && second == '0') return 2;
  if (first == '1' && second == '2') return 1;
  if (first == '1' && second == '7') return 0;
  return std::nullopt;
}

bool IsDigit(unsigned char c) {
  return c >= '0' && c <= '9';
}

void Parse(std::string& line, std::vector<std::size_t>* sources) {
  // The line is at most 255 characters (the pending line is cut there), so
  // every printed character has its attribute slot.
  if (line.size() > 255) line.resize(255);
  const unsigned char control = PrintSettings.ControlChar;
  FontByte current = FontBytes.RunningFontByte;
  std::string output;
  output.reserve(line.size());
  std::size_t slot = 1;
  const std::size_t length = line.size();
  auto at = [&line](std::size_t i) { return static_cast<unsigned char>(line[i]); };

  std::size_t p = 0;
  // Counts the command of `count` characters at p and moves past it.
  const auto applied = [&](std::size_t count) {
    if (FontBytes.AppliedCommands++ == 0) {
      FontBytes.FirstCommand = line.substr(p, count);
      FontBytes.FirstCommandLine = line;
    }
    p += count;
  };

  while (p < length) {
    if (control != ' ' && at(p) == control && p + 1 < length) {
      const std::size_t q = p + 1;
      const unsigned char c = at(q);
      if (const auto font = FontLetter(c)) {
        current = static_cast<FontByte>((current & ~kFontBits) | *font);
        applied(2);
        continue;
      }
      if (const auto strike = WeightLetter(c)) {
        current = *strike ? static_cast<FontByte>(current | kDoubleStrikeBit)
                          : static_cast<FontByte>(current & ~kDoubleStrikeBit);
        applied(2);
        continue;
      }
      if (c == '*') {
        current = FontBytes.MenuFontByte;
        applied(2);
        continue;
      }
      if (q + 1 < length) {
        if (const auto size = SizePair(c, at(q + 1))) {
          current = static_cast<FontByte>((current & ~kSizeBits) | *size);
          applied(3);
          continue;
        }
      }
      if (q + 2 < length && (at(q + 1) == '.' || at(q + 1) == ',') && c >= '1' && c <= '3' &&
          IsDigit(at(q + 2))) {
        FontBytes.InterlineExtra = IntervalExtra(10 * (c - '0') + (at(q + 2) - '0'), current);
        applied(4);
        continue;
      }
      // No command: the control character is printed as text.
    }
    output.push_back(line[p]);
    if (sources != nullptr) sources->push_back(p);
    FontBytes.CharAttributes[slot] = current;
    ++slot;
    ++p;
  }
  line = std::move(output);
  FontBytes.RunningFontByte = current;
}

}  // namespace

void ParseCommands(std::string& line) {
  Parse(line, nullptr);
}

void ParseCommands(std::string& line, std::vector<std::size_t>& sources) {
  sources.clear();
  Parse(line, &sources);
}
