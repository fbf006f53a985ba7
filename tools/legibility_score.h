// The legibility tool's scorer: how much of an expected text an OCR reading
// gives back, and what it read wrong.
#pragma once

#include <compare>
#include <cstddef>
#include <map>
#include <string>

namespace legibility {

// One misreading: a run of the expected text (maybe empty) read as another
// (maybe empty), between characters that were read right.
struct Misreading {
  std::u32string expected, read;
  bool rule = false;  // the run stands where the expected text has box drawing
  auto operator<=>(const Misreading&) const = default;
};

struct Score {
  long matched = 0;          // characters of the expected text read right
  std::size_t expected = 0;  // characters of the expected text
  long inserted = 0;         // characters read where the expected text has none, not at a rule
  std::map<Misreading, int> misreadings;
};

// Both texts UTF-8 (a byte that is not counts as a character of its own),
// whitespace runs collapsed to one blank and box drawing in the expected text
// taken as blank: the characters that an alignment of least edits matches,
// and those it reads in addition. Character accuracy, with every edit an
// error, is (matched - inserted) / expected.
// Edits next to each other make one misreading, as within a run of them the
// pairing of single characters is arbitrary.
Score ScoreReading(const std::string& expected_utf8, const std::string& read_utf8);

// A run of characters as UTF-8.
std::string Utf8(const std::u32string& text);

}  // namespace legibility
