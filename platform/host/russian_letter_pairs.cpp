#include "platform/host/russian_letter_pairs.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace platform::text {
namespace {

// The letters of the model: 0 the edge of a word, then а..я with ё after е.
constexpr int kLetters = 34;
constexpr int kEdge = 0;

// The cost of each pair, 4 * -ln P(second | first), from the words of a few
// megabytes of Russian (scripts/russian_letter_pairs.py).
constexpr std::uint8_t kPairCost[kLetters][kLetters] = {
#include "platform/host/russian_letter_pairs_table.inc"
};

// The most a Russian word's letter pairs cost on average: most words cost
// 8 to 10 a pair, letters in an order of no Russian word 17 and more.
constexpr long kRussianWordPairCost = 14;

// A capital after a small letter inside a word (about 1 in 1000 in Russian).
constexpr long kCapitalInsideCost = 28;
// A byte of the upper half that is no letter nor punctuation of the
// encoding (about 1 in 10000 in a Russian text).
constexpr long kNoLetterCost = 37;

// What a byte of the upper half is in an encoding.
struct ByteClass {
  std::int8_t letter = -1;  // 1..33, or -1: no letter
  bool capital = false;
  bool punctuation = false;  // a mark of the encoding's texts: ends a word, costs nothing
};
using ByteClasses = std::array<ByteClass, 128>;

constexpr std::u16string_view kSmallLetters = u"абвгдеёжзийклмнопрстуфхцчшщъыьэюя";

constexpr int LetterOf(char16_t small) {
  return static_cast<int>(kSmallLetters.find(small)) + 1;
}

// The letters at `first` onwards, in the order `letters` names them (small).
constexpr void PutLetters(ByteClasses& classes, int first, std::u16string_view letters,
                          bool capital) {
  for (std::size_t i = 0; i < letters.size(); ++i) {
    classes[first - 0x80 + i] = {static_cast<std::int8_t>(LetterOf(letters[i])), capital, false};
  }
}

constexpr void PutPunctuation(ByteClasses& classes, std::initializer_list<int> bytes) {
  for (const int byte : bytes) classes[byte - 0x80].punctuation = true;
}

constexpr std::u16string_view kAToYa = u"абвгдежзийклмнопрстуфхцчшщъыьэюя";

constexpr ByteClasses Cp866Classes() {
  ByteClasses classes{};
  PutLetters(classes, 0x80, kAToYa, true);
  PutLetters(classes, 0xA0, kAToYa.substr(0, 16), false);
  PutLetters(classes, 0xE0, kAToYa.substr(16), false);
  PutLetters(classes, 0xF0, u"ё", true);
  PutLetters(classes, 0xF1, u"ё", false);
  // °, ·, №, the no-break space.
  PutPunctuation(classes, {0xF8, 0xF9, 0xFA, 0xFC, 0xFF});
  return classes;
}

constexpr ByteClasses Windows1251Classes() {
  ByteClasses classes{};
  PutLetters(classes, 0xC0, kAToYa, true);
  PutLetters(classes, 0xE0, kAToYa, false);
  PutLetters(classes, 0xA8, u"ё", true);
  PutLetters(classes, 0xB8, u"ё", false);
  // Quotes, dashes, the ellipsis, the bullet, the no-break space, §, «, °, ±, №, ».
  PutPunctuation(classes, {0x82, 0x84, 0x85, 0x8B, 0x91, 0x92, 0x93, 0x94, 0x95, 0x96,
                           0x97, 0x9B, 0xA0, 0xA7, 0xAB, 0xB0, 0xB1, 0xB7, 0xB9, 0xBB});
  return classes;
}

constexpr ByteClasses Koi8rClasses() {
  ByteClasses classes{};
  constexpr std::u16string_view kKoi8Order = u"юабцдефгхийклмнопярстужвьызшэщчъ";
  PutLetters(classes, 0xC0, kKoi8Order, false);
  PutLetters(classes, 0xE0, kKoi8Order, true);
  PutLetters(classes, 0xA3, u"ё", false);
  PutLetters(classes, 0xB3, u"ё", true);
  // The no-break space, °, ·.
  PutPunctuation(classes, {0x9A, 0x9C, 0x9E});
  return classes;
}

constexpr ByteClasses kCp866 = Cp866Classes();
constexpr ByteClasses kWindows1251 = Windows1251Classes();
constexpr ByteClasses kKoi8r = Koi8rClasses();

const ByteClasses& ClassesOf(Encoding encoding) {
  switch (encoding) {
    case Encoding::kWindows1251:
      return kWindows1251;
    case Encoding::kKoi8r:
      return kKoi8r;
    case Encoding::kCp866:
    case Encoding::kUtf8:
      break;
  }
  return kCp866;
}

}  // namespace

long RussianScore(std::string_view text, Encoding encoding) {
  const ByteClasses& classes = ClassesOf(encoding);
  long cost = 0;
  int previous = kEdge;  // the letter before, kEdge outside a word
  bool previous_small = false;
  const auto end_word = [&] {
    if (previous != kEdge) cost += kPairCost[previous][kEdge];
    previous = kEdge;
  };
  bool upper_half = false;
  for (const char ch : text) {
    const auto byte = static_cast<std::uint8_t>(ch);
    if (byte < 0x80) {
      end_word();
      continue;
    }
    upper_half = true;
    const ByteClass& what = classes[byte - 0x80];
    if (what.letter < 0) {
      end_word();
      if (!what.punctuation) cost += kNoLetterCost;
      continue;
    }
    cost += kPairCost[previous][what.letter];
    if (what.capital && previous != kEdge && previous_small) cost += kCapitalInsideCost;
    previous = what.letter;
    previous_small = !what.capital;
  }
  end_word();
  return upper_half ? -cost : 0;
}

}  // namespace platform::text

namespace platform::text {

bool IsRussianWord(std::string_view word, Encoding encoding) {
  const ByteClasses& classes = ClassesOf(encoding);
  for (const char ch : word) {
    const auto byte = static_cast<std::uint8_t>(ch);
    if (byte < 0x80 || classes[byte - 0x80].letter < 0) return false;
  }
  const long pairs = static_cast<long>(word.size()) + 1;
  return !word.empty() && -RussianScore(word, encoding) <= kRussianWordPairCost * pairs;
}

}  // namespace platform::text
