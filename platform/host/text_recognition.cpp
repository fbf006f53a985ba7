// Recognising the encoding of a host text: UTF-8 exactly, the single-byte
// Cyrillic encodings by what reads as Russian, with code page 866 kept
// wherever the text reads as code page 866.
#include <string>
#include <string_view>

#include "platform/cp866.h"
#include "platform/host/russian_letter_pairs.h"
#include "platform/text_encoding.h"

namespace platform::text {
namespace {

// UTF-8: a byte-order mark, or valid UTF-8 with a multi-byte sequence, more
// than half of whose characters code page 866 can show. A code page 866 text
// is almost never valid UTF-8; a short one can be ("сам" is one character of
// a script the code page lacks), and the last rule keeps it.
bool IsUtf8(std::string_view sample, bool whole_text) {
  if (sample.starts_with("\xEF\xBB\xBF")) return true;
  std::size_t multi_byte = 0;
  std::size_t shown = 0;
  std::size_t pos = 0;
  while (pos < sample.size()) {
    if (static_cast<std::uint8_t>(sample[pos]) < 0x80) {
      ++pos;
      continue;
    }
    const std::size_t start = pos;
    const auto ch = DecodeUtf8(sample, pos);
    if (!ch) {
      // A sequence cut by the end of a sample that is not the whole text is
      // no fault: its bytes so far must still be a valid start.
      if (whole_text || sample.size() - start > 3) return false;
      std::string completed(sample.substr(start));
      while (completed.size() < 4) completed += '\x80';
      std::size_t at = 0;
      if (!DecodeUtf8(completed, at)) return false;
      break;
    }
    ++multi_byte;
    if (UnicodeToCp866(*ch) || !NearestEquivalent(*ch).empty()) ++shown;
  }
  return multi_byte > 0 && shown * 2 > multi_byte;
}

// How a byte of the upper half reads in code page 866.
enum class Cp866Class { kLetter, kBox, kOther };

Cp866Class ClassOf(std::uint8_t byte) {
  if (byte < 0xB0 || (byte >= 0xE0 && byte <= 0xF7)) return Cp866Class::kLetter;
  if (byte <= 0xDF) return Cp866Class::kBox;
  return Cp866Class::kOther;  // °, ∙, ·, √, №, ¤, ■, no-break space
}

// The horizontal strokes of the box-drawing characters B0h..DFh: left * 3 +
// right, each 0 none, 1 single, 2 double; kFill for shading and blocks.
constexpr std::uint8_t kFill = 9;
constexpr std::uint8_t kStrokes[48] = {
    kFill, kFill, kFill,                               // ░ ▒ ▓
    0,                                                 // │
    3,     6,     3,     3,     6,     6,              // ┤ ╡ ╢ ╖ ╕ ╣
    0,                                                 // ║
    6,     6,     3,     6,     3,                     // ╗ ╝ ╜ ╛ ┐
    1,     4,     4,     1,     4,     4,              // └ ┴ ┬ ├ ─ ┼
    2,     1,     2,     2,     8,     8, 2, 8, 8, 8,  // ╞ ╟ ╚ ╔ ╩ ╦ ╠ ═ ╬ ╧
    4,     8,     4,     1,     2,     2, 1, 4, 8,     // ╨ ╤ ╥ ╙ ╘ ╒ ╓ ╫ ╪
    3,     1,                                          // ┘ ┌
    kFill, kFill, kFill, kFill, kFill,                 // █ ▄ ▌ ▐ ▀
};

// Two box-drawing characters side by side meet: the right stroke of the
// first is the left stroke of the second, or both are shading or blocks.
bool Meet(std::uint8_t left, std::uint8_t right) {
  const int a = kStrokes[left - 0xB0];
  const int b = kStrokes[right - 0xB0];
  if (a == kFill || b == kFill) return a == b;
  return a % 3 != 0 && a % 3 == b / 3;
}

// Words are runs of bytes of the upper half; a run of one byte, or of one
// byte repeated (a frame's line), says nothing about the encoding.
bool IsTellingRun(std::string_view run) {
  return run.size() >= 2 && run.find_first_not_of(run[0]) != std::string_view::npos;
}

// The run reads as code page 866: letters, or box drawing whose strokes
// meet, or letters between such box drawing (a table's cell "│Итого│").
bool ReadsAsCp866(std::string_view run) {
  const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(run[i]); };
  const auto box = [&](std::size_t i) { return ClassOf(byte(i)) == Cp866Class::kBox; };
  std::size_t first = 0;
  std::size_t last = run.size();
  if (box(first)) {
    ++first;
    while (first < last && box(first) && Meet(byte(first - 1), byte(first))) ++first;
  }
  if (last > first && box(last - 1)) {
    --last;
    while (last > first && box(last - 1) && Meet(byte(last - 1), byte(last))) --last;
  }
  for (std::size_t i = first; i < last; ++i) {
    if (ClassOf(byte(i)) != Cp866Class::kLetter) return false;
  }
  return true;
}

// The run is letters of the encoding: Windows-1251 and KOI8-R both have the
// Russian letters at C0h..FFh, and Ё, ё at A8h, B8h and B3h, A3h.
bool ReadsAsLetters(std::string_view run, Encoding encoding) {
  for (const char ch : run) {
    const auto byte = static_cast<std::uint8_t>(ch);
    if (byte >= 0xC0) continue;
    if (encoding == Encoding::kWindows1251 && (byte == 0xA8 || byte == 0xB8)) continue;
    if (encoding == Encoding::kKoi8r && (byte == 0xA3 || byte == 0xB3)) continue;
    return false;
  }
  return true;
}

bool IsAllBox(std::string_view run) {
  for (const char ch : run) {
    if (ClassOf(static_cast<std::uint8_t>(ch)) != Cp866Class::kBox) return false;
  }
  return true;
}

// The sample is taken as `encoding` only when more of its telling words
// read as that encoding than as code page 866, and one at least of them
// holds a character other than box drawing in code page 866, or box drawing
// that reads as a Russian word (a line in capitals). A word that is letters
// in both counts for the one it reads better as Russian in, unless it is
// box drawing whose strokes meet: a frame counts for both.
bool ReadsAsRatherThanCp866(std::string_view sample, Encoding encoding) {
  int words = 0;
  int cp866_words = 0;
  bool decisive = false;
  std::size_t pos = 0;
  while (pos < sample.size()) {
    if (static_cast<std::uint8_t>(sample[pos]) < 0x80) {
      ++pos;
      continue;
    }
    std::size_t end = pos;
    while (end < sample.size() && static_cast<std::uint8_t>(sample[end]) >= 0x80) ++end;
    const std::string_view run = sample.substr(pos, end - pos);
    pos = end;
    if (!IsTellingRun(run)) continue;
    bool letters = ReadsAsLetters(run, encoding);
    bool cp866 = ReadsAsCp866(run);
    const bool box = IsAllBox(run);
    if (letters && cp866 && !box) {
      letters = RussianScore(run, encoding) > RussianScore(run, Encoding::kCp866);
      cp866 = !letters;
    }
    words += letters;
    cp866_words += cp866;
    if (letters && !cp866 && (!box || IsRussianWord(run, encoding))) decisive = true;
  }
  return decisive && words > cp866_words;
}

// The single-byte encoding the text reads best as Russian in; code page 866
// unless another reads better.
Encoding ReadsBestAsRussian(std::string_view sample) {
  Encoding best = Encoding::kCp866;
  long best_score = RussianScore(sample, best);
  for (const Encoding other : {Encoding::kWindows1251, Encoding::kKoi8r}) {
    const long score = RussianScore(sample, other);
    if (score > best_score) {
      best = other;
      best_score = score;
    }
  }
  return best;
}

}  // namespace

Encoding Recognise(std::span<const std::uint8_t> sample, bool whole_text) {
  const std::string_view text(reinterpret_cast<const char*>(sample.data()), sample.size());
  if (IsUtf8(text, whole_text)) return Encoding::kUtf8;
  const Encoding verdict = ReadsBestAsRussian(text);
  if (verdict != Encoding::kCp866 && ReadsAsRatherThanCp866(text, verdict)) return verdict;
  return Encoding::kCp866;
}

}  // namespace platform::text
