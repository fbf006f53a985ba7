#include "bench/bench_text.h"

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/cp866.h"

namespace bench {
namespace {

// Ordinary prose words of both alphabets; about half the words of a line
// are Russian.
constexpr std::array<std::string_view, 24> kRussianWords = {
    "печать",     "лист",    "строка",   "принтер", "бумага",  "шрифт",   "красивый", "машинка",
    "рукописный", "быстрый", "интервал", "поле",    "номер",   "файл",    "текст",    "Москва",
    "сегодня",    "работа",  "письмо",   "договор", "таблица", "Январь,", "итого:",   "счёт."};
constexpr std::array<std::string_view, 24> kLatinWords = {
    "printer", "sheet",  "line",  "the",     "quick", "brown",  "fox",    "jumps",
    "over",    "lazy",   "dog.",  "Invoice", "total", "amount", "paper,", "ribbon",
    "dot",     "matrix", "Epson", "column",  "12.50", "(2024)", "page",   "end;"};

// A small linear congruential generator: the same words on every run.
std::uint32_t Next(std::uint32_t& state) {
  state = state * 1664525u + 1013904223u;
  // The lowest bit of the state merely alternates; without the shift, the parity test in TextLine
  // would take Russian and Latin words strictly in turn.
  return state >> 8;
}

const std::array<std::string, 24>& RussianCp866() {
  static const std::array<std::string, 24> words = [] {
    std::array<std::string, 24> converted;
    for (std::size_t i = 0; i < kRussianWords.size(); ++i)
      converted[i] = platform::Utf8ToCp866(std::string(kRussianWords[i]));
    return converted;
  }();
  return words;
}

}  // namespace

std::string TextLine(long index) {
  std::uint32_t state = static_cast<std::uint32_t>(index) * 2654435761u + 12345u;
  std::string line;
  line.reserve(kLineChars + 16);
  while (line.size() < kLineChars) {
    if (!line.empty()) line.push_back(' ');
    const std::uint32_t pick = Next(state);
    // The low bit picks the list and the remaining bits the word: 7 is odd, and 7 / 2 = 3 gives
    // the Latin "the".
    if (pick % 2 == 0)
      line += RussianCp866()[pick / 2 % RussianCp866().size()];
    else
      line += kLatinWords[pick / 2 % kLatinWords.size()];
  }
  line.resize(kLineChars);
  // A word cut at the end may leave a blank there.
  if (line.back() == ' ') line.back() = '.';
  return line;
}

std::string TextSheets(int sheets) {
  std::string text;
  const long lines = static_cast<long>(sheets) * kSheetLines;
  text.reserve(static_cast<std::size_t>(lines) * (kLineChars + 2));
  for (long i = 0; i < lines; ++i) {
    text += TextLine(i);
    text += "\r\n";
  }
  return text;
}

}  // namespace bench
