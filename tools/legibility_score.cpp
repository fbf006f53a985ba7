#include "tools/legibility_score.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/cp866.h"

namespace legibility {
namespace {

std::u32string Decode(const std::string& utf8) {
  std::u32string out;
  for (std::size_t i = 0; i < utf8.size();) {
    out.push_back(platform::DecodeUtf8(utf8, i).value_or(U'\uFFFD'));
  }
  return out;
}

bool Blank(char32_t c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v' || c == 0xA0;
}

// Box drawing (a table's frame) is no text to read: in the expected text it
// counts as blank.
bool BoxDrawing(char32_t c) {
  return c >= 0x2500 && c <= 0x257F;
}

// A text with its whitespace runs collapsed to one blank, and for each
// character whether it is a blank that stands for box drawing.
struct Collapsed {
  std::u32string text;
  std::vector<bool> rule;
};

Collapsed Collapse(const std::u32string& text) {
  Collapsed out;
  for (char32_t c : text) {
    const bool box = BoxDrawing(c);
    if (box || Blank(c)) {
      if (!out.text.empty() && out.text.back() == ' ') {
        if (box) out.rule.back() = true;
      } else if (!out.text.empty()) {
        out.text.push_back(' ');
        out.rule.push_back(box);
      }
    } else {
      out.text.push_back(c);
      out.rule.push_back(false);
    }
  }
  while (!out.text.empty() && out.text.back() == ' ') {
    out.text.pop_back();
    out.rule.pop_back();
  }
  return out;
}

constexpr std::size_t kNone = std::u32string::npos;

// An alignment of least edits (Levenshtein): for each step the expected and
// the read position it takes, kNone for none, in the order of the texts.
std::vector<std::pair<std::size_t, std::size_t>> Align(const std::u32string& e,
                                                       const std::u32string& r) {
  const std::size_t n = e.size(), m = r.size();
  enum Move : std::uint8_t { kDiagonal, kDeletion, kInsertion };
  std::vector<std::uint8_t> move((n + 1) * (m + 1));
  std::vector<int> previous(m + 1), current(m + 1);
  for (std::size_t j = 0; j <= m; ++j) {
    previous[j] = static_cast<int>(j);
    move[j] = kInsertion;
  }
  for (std::size_t i = 1; i <= n; ++i) {
    current[0] = static_cast<int>(i);
    move[i * (m + 1)] = kDeletion;
    for (std::size_t j = 1; j <= m; ++j) {
      const int diagonal = previous[j - 1] + (e[i - 1] == r[j - 1] ? 0 : 1);
      const int deletion = previous[j] + 1, insertion = current[j - 1] + 1;
      int best = diagonal;
      std::uint8_t how = kDiagonal;
      if (deletion < best) best = deletion, how = kDeletion;
      if (insertion < best) best = insertion, how = kInsertion;
      current[j] = best;
      move[i * (m + 1) + j] = how;
    }
    std::swap(previous, current);
  }
  std::vector<std::pair<std::size_t, std::size_t>> steps;
  for (std::size_t i = n, j = m; i > 0 || j > 0;) {
    const std::uint8_t how = move[i * (m + 1) + j];
    if (i > 0 && j > 0 && how == kDiagonal) {
      --i, --j;
      steps.emplace_back(i, j);
    } else if (i > 0 && (how == kDeletion || j == 0)) {
      --i;
      steps.emplace_back(i, kNone);
    } else {
      --j;
      steps.emplace_back(kNone, j);
    }
  }
  std::reverse(steps.begin(), steps.end());
  return steps;
}

}  // namespace

Score ScoreReading(const std::string& expected_utf8, const std::string& read_utf8) {
  const Collapsed expected = Collapse(Decode(expected_utf8));
  const std::u32string& e = expected.text;
  const std::u32string r = Collapse(Decode(read_utf8)).text;
  Score score;
  score.expected = e.size();
  // A word read as a shorter one would otherwise show its first letters as
  // left out, whatever was read in their place.
  std::size_t next_expected = 0;  // the expected position after the run
  Misreading run;
  long run_inserted = 0;
  bool in_run = false, rule_before = false;
  const auto end_run = [&]() {
    if (!in_run) return;
    bool only_rules = true;
    for (std::size_t k = next_expected - run.expected.size(); k < next_expected; ++k) {
      only_rules = only_rules && expected.rule[k];
    }
    const bool rule_after = next_expected < e.size() && expected.rule[next_expected];
    run.rule = only_rules && (!run.expected.empty() || rule_before || rule_after);
    // What is read of a frame (a rule as "|" or "_") is neither right nor
    // wrong: box drawing is no text.
    if (!run.rule) score.inserted += run_inserted;
    ++score.misreadings[run];
    run = Misreading{};
    run_inserted = 0;
    in_run = false;
  };
  for (const auto& [i, j] : Align(e, r)) {
    if (i != kNone && j != kNone && e[i] == r[j]) {
      end_run();
      ++score.matched;
      ++next_expected;
      continue;
    }
    if (!in_run) {
      in_run = true;
      rule_before = next_expected > 0 && expected.rule[next_expected - 1];
    }
    if (i != kNone) {
      run.expected.push_back(e[i]);
      ++next_expected;
    }
    if (j != kNone) run.read.push_back(r[j]);
    if (i == kNone) ++run_inserted;
  }
  end_run();
  return score;
}

std::string Utf8(const std::u32string& text) {
  std::string out;
  for (char32_t c : text) platform::AppendUtf8(out, c);
  return out;
}

}  // namespace legibility
