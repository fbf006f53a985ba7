// The two halves of tools/legibility.sh:
//
//   legibility print FONT SIZE TEXT.txt OUT.prn [double] [graphic]
//       prints a UTF-8 text through the program's composer as the page view
//       prints a sheet; FONT is fast, beautiful, typewriter or handwritten,
//       SIZE 10, 12, 17 or 5 (cpi), single strike unless "double", at the
//       default line interval (1.4), on an Epson FX with the fast font
//       downloaded unless "graphic" (the graphic printer). Lines longer than
//       the print line holds at the size are wrapped as the program wraps
//       them (after the last blank that fits).
//   legibility reference FONT SIZE TEXT.txt OUT_PREFIX [double]
//       the clean-type reference: the text as "print" prints it in that font
//       and size on the graphic printer, set in DejaVu Sans Mono scaled into
//       the font's cells (legibility_reference.h), as the sheets
//       OUT_PREFIX-001.png, ...
//   legibility dots FILE.prn
//       the dots a stream asks the virtual printer for and those the head
//       leaves out in neighbouring columns: "asked left_out"
//   legibility squeeze SHEET.png OUT.png
//       the sheet at half its width, a pixel inked where either of its two
//       was: 5 cpi letters in the proportions of 10 cpi, for the OCR
//   legibility score EXPECTED.txt OCR.txt [CONFUSIONS]
//       the character accuracy of an OCR reading: whitespace runs collapsed
//       to one blank and box drawing in the expected text taken as blank,
//       the characters of the expected text that an alignment of least edits
//       matches, over the expected characters; prints
//       "matched expected" and, with CONFUSIONS, the substitutions and
//       losses of that alignment, one "expected<TAB>read<TAB>count" a line
#include <png.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/cp866.h"
#include "tools/legibility_print.h"
#include "tools/legibility_reference.h"
#include "vprinter/fx_interpreter.h"

namespace {

int Fail(const std::string& message) {
  std::fprintf(stderr, "legibility: %s\n", message.c_str());
  return 2;
}

bool ReadFile(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream all;
  all << in.rdbuf();
  text = all.str();
  return true;
}

// "double" and "graphic" after the font, size and text.
bool ParseFlags(const std::vector<std::string>& flags, legibility::PrintChoice& choice) {
  for (const std::string& flag : flags) {
    if (flag == "double") {
      choice.double_strike = true;
    } else if (flag == "graphic") {
      choice.graphic = true;
    } else {
      Fail("\"double\" or \"graphic\", not " + flag);
      return false;
    }
  }
  return true;
}

int Print(const std::vector<std::string>& args) {
  legibility::PrintChoice choice{args[0], args[1]};
  if (!ParseFlags({args.begin() + 4, args.end()}, choice)) return 2;
  std::string text, error;
  if (!ReadFile(args[2], text)) return Fail("cannot read " + args[2]);
  legibility::PrintedText printed;
  if (!legibility::PrintText(choice, text, printed, error) ||
      !legibility::WriteStream(printed, args[3], error)) {
    return Fail(error);
  }
  return 0;
}

int Reference(const std::vector<std::string>& args) {
  legibility::PrintChoice choice{args[0], args[1]};
  if (!ParseFlags({args.begin() + 4, args.end()}, choice)) return 2;
  choice.graphic = true;  // the cell of the font's bit images
  std::string text, error;
  if (!ReadFile(args[2], text)) return Fail("cannot read " + args[2]);
  if (!legibility::DrawCleanType(choice, text, args[3], error)) {
    return Fail(error);
  }
  return 0;
}

int Dots(const std::string& stream_path) {
  std::string stream;
  if (!ReadFile(stream_path, stream)) return Fail("cannot read " + stream_path);
  vprinter::FxInterpreter printer;
  printer.Feed(reinterpret_cast<const std::uint8_t*>(stream.data()), stream.size());
  std::printf("%llu %llu\n", static_cast<unsigned long long>(printer.stats().dots),
              static_cast<unsigned long long>(printer.stats().neighbour_dots));
  return 0;
}

int Squeeze(const std::string& in_path, const std::string& out_path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, in_path.c_str()) == 0) {
    return Fail(in_path + ": " + image.message);
  }
  image.format = PNG_FORMAT_GRAY;
  std::vector<std::uint8_t> grey(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, grey.data(), 0, nullptr) == 0) {
    return Fail(in_path + ": " + image.message);
  }
  const std::size_t width = image.width, height = image.height, half = width / 2;
  std::vector<std::uint8_t> narrow(half * height);
  for (std::size_t y = 0; y < height; ++y) {
    for (std::size_t x = 0; x < half; ++x) {
      narrow[y * half + x] = std::min(grey[y * width + 2 * x], grey[y * width + 2 * x + 1]);
    }
  }
  png_image out{};
  out.version = PNG_IMAGE_VERSION;
  out.width = static_cast<png_uint_32>(half);
  out.height = image.height;
  out.format = PNG_FORMAT_GRAY;
  if (png_image_write_to_file(&out, out_path.c_str(), 0, narrow.data(), 0, nullptr) == 0) {
    return Fail(out_path + ": " + out.message);
  }
  return 0;
}

std::u32string Decode(const std::string& utf8) {
  std::u32string out;
  for (std::size_t i = 0; i < utf8.size();) {
    // A byte that is no UTF-8 counts as a character of its own, read wrong.
    out.push_back(platform::DecodeUtf8(utf8, i).value_or(U'\uFFFD'));
  }
  return out;
}

std::string Encode(const std::u32string& text) {
  std::string out;
  for (char32_t c : text) platform::AppendUtf8(out, c);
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

// One misreading: a run of the expected text (maybe empty) read as another
// (maybe empty), between characters that were read right.
struct Misreading {
  std::u32string expected, read;
  bool rule = false;  // the run stands where the expected text has box drawing
  auto operator<=>(const Misreading&) const = default;
};

int Score(const std::string& expected_path, const std::string& read_path,
          const std::string& confusions_path) {
  std::string expected_utf8, read_utf8;
  if (!ReadFile(expected_path, expected_utf8)) return Fail("cannot read " + expected_path);
  if (!ReadFile(read_path, read_utf8)) return Fail("cannot read " + read_path);
  const Collapsed expected = Collapse(Decode(expected_utf8));
  const std::u32string& e = expected.text;
  const std::u32string r = Collapse(Decode(read_utf8)).text;
  const std::size_t n = e.size(), m = r.size();
  // Least edits (Levenshtein), with the moves kept for the alignment.
  std::vector<std::uint8_t> move((n + 1) * (m + 1));
  std::vector<int> previous(m + 1), current(m + 1);
  for (std::size_t j = 0; j <= m; ++j) {
    previous[j] = static_cast<int>(j);
    move[j] = 2;  // insertion
  }
  for (std::size_t i = 1; i <= n; ++i) {
    current[0] = static_cast<int>(i);
    move[i * (m + 1)] = 1;  // deletion
    for (std::size_t j = 1; j <= m; ++j) {
      const int diagonal = previous[j - 1] + (e[i - 1] == r[j - 1] ? 0 : 1);
      const int deletion = previous[j] + 1, insertion = current[j - 1] + 1;
      int best = diagonal;
      std::uint8_t how = 0;
      if (deletion < best) best = deletion, how = 1;
      if (insertion < best) best = insertion, how = 2;
      current[j] = best;
      move[i * (m + 1) + j] = how;
    }
    std::swap(previous, current);
  }
  // The alignment, from the end: the expected and read position of each
  // step (kNone for none).
  constexpr std::size_t kNone = std::u32string::npos;
  std::vector<std::pair<std::size_t, std::size_t>> steps;
  for (std::size_t i = n, j = m; i > 0 || j > 0;) {
    const std::uint8_t how = move[i * (m + 1) + j];
    if (i > 0 && j > 0 && how == 0) {
      --i, --j;
      steps.emplace_back(i, j);
    } else if (i > 0 && (how == 1 || j == 0)) {
      --i;
      steps.emplace_back(i, kNone);
    } else {
      --j;
      steps.emplace_back(kNone, j);
    }
  }
  std::reverse(steps.begin(), steps.end());
  // Edits next to each other make one misreading: within a run of them the
  // pairing of single characters is arbitrary (a word read as a shorter one
  // would show its first letters as left out, whatever was read).
  long matched = 0;
  std::map<Misreading, int> misreadings;
  std::size_t next_expected = 0;  // the expected position after the run
  Misreading run;
  bool in_run = false, rule_before = false;
  const auto end_run = [&]() {
    if (!in_run) return;
    bool only_rules = true;
    for (std::size_t k = next_expected - run.expected.size(); k < next_expected; ++k) {
      only_rules = only_rules && expected.rule[k];
    }
    const bool rule_after = next_expected < n && expected.rule[next_expected];
    run.rule = only_rules && (!run.expected.empty() || rule_before || rule_after);
    ++misreadings[run];
    run = Misreading{};
    in_run = false;
  };
  for (const auto& [i, j] : steps) {
    if (i != kNone && j != kNone && e[i] == r[j]) {
      end_run();
      ++matched;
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
  }
  end_run();
  std::printf("%ld %zu\n", matched, n);
  if (!confusions_path.empty()) {
    std::FILE* out = std::fopen(confusions_path.c_str(), "w");
    if (!out) return Fail("cannot write " + confusions_path);
    for (const auto& [misreading, count] : misreadings) {
      std::fprintf(out, "%s\t%s\t%d\t%s\n", Encode(misreading.expected).c_str(),
                   Encode(misreading.read).c_str(), count, misreading.rule ? "rule" : "");
    }
    std::fclose(out);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() >= 5 && args.size() <= 7 && args[0] == "print") {
    return Print({args.begin() + 1, args.end()});
  }
  if (args.size() >= 5 && args.size() <= 6 && args[0] == "reference") {
    return Reference({args.begin() + 1, args.end()});
  }
  if (args.size() == 2 && args[0] == "dots") return Dots(args[1]);
  if (args.size() == 3 && args[0] == "squeeze") return Squeeze(args[1], args[2]);
  if ((args.size() == 3 || args.size() == 4) && args[0] == "score") {
    return Score(args[1], args[2], args.size() == 4 ? args[3] : "");
  }
  std::fputs(
      "usage: legibility print FONT SIZE TEXT.txt OUT.prn [double] [graphic]\n"
      "       legibility reference FONT SIZE TEXT.txt OUT_PREFIX [double]\n"
      "       legibility dots FILE.prn\n"
      "       legibility squeeze SHEET.png OUT.png\n"
      "       legibility score EXPECTED.txt OCR.txt [CONFUSIONS]\n",
      stderr);
  return 2;
}
