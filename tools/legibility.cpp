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
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/cp866.h"
#include "platform/machine.h"
#include "platform/program_state.h"
#include "printer/composer.h"
#include "printer/font_byte.h"
#include "printer/line_width.h"
#include "printer/preparation.h"
#include "printer/print_line.h"
#include "settings/print_settings.h"
#include "settings/run_flags.h"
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

struct Size {
  const char* cpi;
  int menu_size;  // the menu's sizes: 1 standard, 2 dense, 3 small, 4 large
};
constexpr Size kSizes[] = {{"10", 1}, {"12", 2}, {"17", 3}, {"5", 4}};

int Print(const std::string& font_name, const std::string& size_name, const std::string& text_path,
          const std::string& out_path, const std::vector<std::string>& flags) {
  const char* const fonts[] = {"fast", "beautiful", "typewriter", "handwritten"};
  int font = 0;
  for (int i = 0; i < 4; ++i) {
    if (font_name == fonts[i]) font = i + 2;  // the menu's fonts 2..5
  }
  if (font == 0) return Fail("no font " + font_name);
  const Size* size = nullptr;
  for (const Size& s : kSizes) {
    if (size_name == s.cpi) size = &s;
  }
  if (size == nullptr) return Fail("size 10, 12, 17 or 5, not " + size_name);
  bool double_strike = false, graphic = false;
  for (const std::string& flag : flags) {
    if (flag == "double") {
      double_strike = true;
    } else if (flag == "graphic") {
      graphic = true;
    } else {
      return Fail("\"double\" or \"graphic\", not " + flag);
    }
  }
  std::string text;
  if (!ReadFile(text_path, text)) return Fail("cannot read " + text_path);

  // A file: port appends; the stream is to hold this text alone.
  std::remove(out_path.c_str());
  std::string error;
  std::unique_ptr<platform::PrinterSink> sink = platform::MakeSink("file:" + out_path, 0, error);
  if (!sink) return Fail(error);
  platform::ResetProgramState();
  platform::ResetMachine();
  platform::BindPrinterPort(0, std::move(sink));
  PrintSettings.PrinterPort = 0;
  PrintSettings.PrinterType = graphic ? 1 : 0;  // Epson FX: the fast font downloaded
  PrintSettings.Font = static_cast<std::int16_t>(font);
  PrintSettings.FontVariant =
      static_cast<std::int16_t>(4 * (double_strike ? 1 : 0) + size->menu_size);
  DerivePrintParameters();
  PreparePrinter();
  if (RunFlags.AbortFlag != 0) return Fail("the printer could not be prepared");

  AdvancePaper(30);
  // Each line cut where the program's own wrapping cuts it: after the last
  // blank that fits the print line at its size.
  PrintedWidths widths;
  std::istringstream lines(platform::Utf8ToCp866(text));
  for (std::string line; std::getline(lines, line);) {
    std::string_view rest = line;
    do {
      const std::size_t fits = widths.Fit(PrintSettings.MarginText, rest, PrintLineDots());
      PrintString(PrintSettings.MarginText);
      PrintLine(std::string(rest.substr(0, fits)));
      rest.remove_prefix(std::min(fits, rest.size()));
    } while (!rest.empty());
  }
  PrintString("\f");
  platform::FinishPrinterPorts();
  return RunFlags.AbortFlag != 0 ? Fail("printing gave up") : 0;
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
    const auto b = static_cast<unsigned char>(utf8[i]);
    const int length = b < 0x80         ? 1
                       : (b >> 5) == 6  ? 2
                       : (b >> 4) == 14 ? 3
                       : (b >> 3) == 30 ? 4
                                        : 1;
    char32_t c = length == 1 ? b : b & (0x7F >> length);
    for (int k = 1; k < length && i + k < utf8.size(); ++k) {
      c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    }
    out.push_back(c);
    i += static_cast<std::size_t>(length);
  }
  return out;
}

std::string Encode(char32_t c) {
  std::string out;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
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

std::u32string Collapse(const std::u32string& text) {
  std::u32string out;
  for (char32_t c : text) {
    if (Blank(c)) {
      if (!out.empty() && out.back() != ' ') out.push_back(' ');
    } else {
      out.push_back(c);
    }
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

int Score(const std::string& expected_path, const std::string& read_path,
          const std::string& confusions_path) {
  std::string expected_utf8, read_utf8;
  if (!ReadFile(expected_path, expected_utf8)) return Fail("cannot read " + expected_path);
  if (!ReadFile(read_path, read_utf8)) return Fail("cannot read " + read_path);
  std::u32string expected = Decode(expected_utf8);
  for (char32_t& c : expected) {
    if (BoxDrawing(c)) c = ' ';
  }
  const std::u32string e = Collapse(expected);
  const std::u32string r = Collapse(Decode(read_utf8));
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
  long matched = 0;
  std::map<std::pair<std::string, std::string>, int> confusions;
  for (std::size_t i = n, j = m; i > 0 || j > 0;) {
    const std::uint8_t how = move[i * (m + 1) + j];
    if (i > 0 && j > 0 && how == 0) {
      if (e[i - 1] == r[j - 1]) {
        ++matched;
      } else {
        ++confusions[{Encode(e[i - 1]), Encode(r[j - 1])}];
      }
      --i, --j;
    } else if (i > 0 && (how == 1 || j == 0)) {
      ++confusions[{Encode(e[i - 1]), ""}];
      --i;
    } else {
      ++confusions[{"", Encode(r[j - 1])}];
      --j;
    }
  }
  std::printf("%ld %zu\n", matched, n);
  if (!confusions_path.empty()) {
    std::FILE* out = std::fopen(confusions_path.c_str(), "w");
    if (!out) return Fail("cannot write " + confusions_path);
    for (const auto& [pair, count] : confusions) {
      std::fprintf(out, "%s\t%s\t%d\n", pair.first.c_str(), pair.second.c_str(), count);
    }
    std::fclose(out);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() >= 5 && args.size() <= 7 && args[0] == "print") {
    return Print(args[1], args[2], args[3], args[4], {args.begin() + 5, args.end()});
  }
  if (args.size() == 2 && args[0] == "dots") return Dots(args[1]);
  if (args.size() == 3 && args[0] == "squeeze") return Squeeze(args[1], args[2]);
  if ((args.size() == 3 || args.size() == 4) && args[0] == "score") {
    return Score(args[1], args[2], args.size() == 4 ? args[3] : "");
  }
  std::fputs(
      "usage: legibility print FONT SIZE TEXT.txt OUT.prn [double] [graphic]\n"
      "       legibility dots FILE.prn\n"
      "       legibility squeeze SHEET.png OUT.png\n"
      "       legibility score EXPECTED.txt OCR.txt [CONFUSIONS]\n",
      stderr);
  return 2;
}
