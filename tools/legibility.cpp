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
//       and size (and strike) on the graphic printer, set in DejaVu Sans Mono
//       scaled into the font's cells (legibility_reference.h), as the sheets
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
//       matches, and those it reads where the expected text has none; prints
//       "matched expected inserted" and, with CONFUSIONS, the misreadings of that
//       alignment (a run of neighbouring edits is one), one
//       "expected<TAB>read<TAB>count<TAB>rule" a line, "rule" where the
//       expected text has box drawing (legibility_score.h)
#include <png.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/legibility_print.h"
#include "tools/legibility_reference.h"
#include "tools/legibility_score.h"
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

int Score(const std::string& expected_path, const std::string& read_path,
          const std::string& confusions_path) {
  std::string expected, read;
  if (!ReadFile(expected_path, expected)) return Fail("cannot read " + expected_path);
  if (!ReadFile(read_path, read)) return Fail("cannot read " + read_path);
  const legibility::Score score = legibility::ScoreReading(expected, read);
  std::printf("%ld %zu %ld\n", score.matched, score.expected, score.inserted);
  if (!confusions_path.empty()) {
    std::FILE* out = std::fopen(confusions_path.c_str(), "w");
    if (!out) return Fail("cannot write " + confusions_path);
    for (const auto& [misreading, count] : score.misreadings) {
      std::fprintf(out, "%s\t%s\t%d\t%s\n", legibility::Utf8(misreading.expected).c_str(),
                   legibility::Utf8(misreading.read).c_str(), count, misreading.rule ? "rule" : "");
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
