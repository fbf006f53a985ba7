#include "platform/console/key_layout.h"

#include <array>

#include "platform/bios_key.h"

namespace platform::console {
namespace {

// Scan codes of the letter keys, 'a'..'z'.
constexpr std::array<std::uint8_t, 26> kLetterScan = {
    0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,  // a b c d e f g h i
    0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,  // j k l m n o p q r
    0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C,        // s t u v w x y z
};

// The Latin character on the key of each small Cyrillic letter, code page 866
// order: а..п are A0h..AFh, р..я are E0h..EFh, ё is F1h.
constexpr std::array<char, 16> kLatinOfSmallA0 = {
    'f', ',', 'd', 'u', 'l', 't', ';', 'p',  // а б в г д е ж з
    'b', 'q', 'r', 'k', 'v', 'y', 'j', 'g',  // и й к л м н о п
};
constexpr std::array<char, 16> kLatinOfSmallE0 = {
    'h', 'c', 'n', 'e', 'a', '[',  'w', 'x',  // р с т у ф х ц ч
    'i', 'o', ']', 's', 'm', '\'', '.', 'z',  // ш щ ъ ы ь э ю я
};
constexpr char kLatinOfSmallYo = '`';  // ё

// The shifted character of the same key, for the keys whose Russian letter
// stands where the Latin layout has punctuation.
std::uint8_t ShiftedLatin(char c) {
  switch (c) {
    case ',':
      return '<';
    case ';':
      return ':';
    case '[':
      return '{';
    case ']':
      return '}';
    case '\'':
      return '"';
    case '.':
      return '>';
    case '`':
      return '~';
    default:
      return static_cast<std::uint8_t>(c - 'a' + 'A');
  }
}

}  // namespace

std::optional<std::uint8_t> LatinOfSameKey(std::uint8_t c) {
  if (c >= 0xA0 && c <= 0xAF) return static_cast<std::uint8_t>(kLatinOfSmallA0[c - 0xA0]);
  if (c >= 0xE0 && c <= 0xEF) return static_cast<std::uint8_t>(kLatinOfSmallE0[c - 0xE0]);
  if (c == 0xF1) return static_cast<std::uint8_t>(kLatinOfSmallYo);
  if (c >= 0x80 && c <= 0x8F) return ShiftedLatin(kLatinOfSmallA0[c - 0x80]);
  if (c >= 0x90 && c <= 0x9F) return ShiftedLatin(kLatinOfSmallE0[c - 0x90]);
  if (c == 0xF0) return ShiftedLatin(kLatinOfSmallYo);
  return std::nullopt;
}

std::uint8_t SwapLetterCase(std::uint8_t c) {
  if (c >= 'A' && c <= 'Z') return static_cast<std::uint8_t>(c + 0x20);
  if (c >= 'a' && c <= 'z') return static_cast<std::uint8_t>(c - 0x20);
  if (c >= 0x80 && c <= 0x8F) return static_cast<std::uint8_t>(c + 0x20);  // А..П -> а..п
  if (c >= 0xA0 && c <= 0xAF) return static_cast<std::uint8_t>(c - 0x20);  // а..п -> А..П
  if (c >= 0x90 && c <= 0x9F) return static_cast<std::uint8_t>(c + 0x50);  // Р..Я -> р..я
  if (c >= 0xE0 && c <= 0xEF) return static_cast<std::uint8_t>(c - 0x50);  // р..я -> Р..Я
  if (c == 0xF0) return 0xF1;                                              // Ё -> ё
  if (c == 0xF1) return 0xF0;                                              // ё -> Ё
  return c;
}

std::optional<std::uint8_t> AltScanCode(std::uint8_t c) {
  if (const auto latin = LatinOfSameKey(c)) c = *latin;
  if (c >= 'A' && c <= 'Z') c = static_cast<std::uint8_t>(c + 0x20);
  if (c >= 'a' && c <= 'z') return kLetterScan[c - 'a'];
  if (c >= '1' && c <= '9') return static_cast<std::uint8_t>(kScanAlt1 + (c - '1'));
  if (c == '0') return static_cast<std::uint8_t>(kScanAlt1 + 9);
  if (c == '-') return kScanAltMinus;
  if (c == '=') return kScanAltEquals;
  return std::nullopt;
}

}  // namespace platform::console
