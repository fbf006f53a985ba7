// The legibility scorer: what an OCR reading of a text counts, and what it
// reports as read wrong.
#include "tools/legibility_score.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace legibility {
void PrintTo(const Misreading& m, std::ostream* out) {
  *out << Utf8(m.expected) << "→" << Utf8(m.read) << (m.rule ? " (rule)" : "");
}
}  // namespace legibility

namespace {

using legibility::Misreading;
using legibility::ScoreReading;

struct Case {
  const char* what;
  const char* expected;
  const char* read;
  long matched;
  std::size_t expected_characters;
  long inserted;
  std::vector<Misreading> misreadings;  // each once
};

TEST(LegibilityScore, CountsWhatTheReadingGivesBackAndRunsOfEdits) {
  const Case cases[] = {
      {"read right", "Осенью лес", "Осенью лес", 10, 10, 0, {}},
      {"whitespace runs are one blank", "a  b\n\n c\n", " a b\tc", 5, 5, 0, {}},
      {"box drawing is blank", "│Номер│ Цена │", "Номер Цена", 10, 10, 0, {}},
      // A word read as a shorter one is one misreading, not its first
      // letters left out and the rest read as other letters.
      {"a run of edits", "k!m k?m", "Ка k?m", 4, 7, 0, {{U"k!m", U"Ка", false}}},
      {"a letter left out between letters read right", "abc", "ac", 2, 3, 0, {{U"b", U"", false}}},
      {"a rule read as text", "1 │ 2", "1 |2", 3, 3, 0, {{U"", U"|", true}}},
      {"a rule read in the blank's place", "1│2", "1|2", 2, 3, 0, {{U" ", U"|", true}}},
      {"a sign read between letters is no rule", "ab", "a.b", 2, 2, 1, {{U"", U".", false}}},
      {"letters read in addition", "Осень", "Осенью.", 5, 5, 2, {{U"", U"ю.", false}}},
      {"a byte that is not UTF-8 is a character read wrong",
       "ab",
       "a\xFF",
       1,
       2,
       0,
       {{U"b", U"\uFFFD", false}}},
      {"nothing read", "ab c", "", 0, 4, 0, {{U"ab c", U"", false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const legibility::Score score = ScoreReading(c.expected, c.read);
    EXPECT_EQ(score.matched, c.matched);
    EXPECT_EQ(score.expected, c.expected_characters);
    EXPECT_EQ(score.inserted, c.inserted);
    std::map<Misreading, int> want;
    for (const Misreading& m : c.misreadings) ++want[m];
    EXPECT_EQ(score.misreadings, want);
  }
}

}  // namespace
