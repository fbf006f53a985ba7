// verstak-screenshot: runs the program on the scripted machine with a key
// script and draws the screen it is left showing as a PNG, the way a PC's VGA
// text mode shows it. Drive C: is a temporary folder holding a sample letter;
// what the program sends to LPT1 can be kept as a .prn file for
// verstak-render.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/startup.h"
#include "platform/scripted.h"
#include "tools/screenshot/glyph_set.h"
#include "tools/screenshot/sample_letter.h"
#include "tools/screenshot/screen_picture.h"

namespace {

namespace scripted = platform::scripted;

constexpr char kDefaultFont[] = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

constexpr char kUsage[] =
    "Usage: verstak-screenshot [OPTIONS] KEYS OUT.png\n"
    "Runs verstak on the scripted machine, types the key script KEYS (for example\n"
    "\"<Enter><Down><Enter>\", key names as in platform/console/key_script.h) and\n"
    "draws the screen it shows when the script is used up into OUT.png.\n"
    "Drive C: is a temporary folder with the sample letter letter.txt.\n"
    "\n"
    "Options:\n"
    "  --print FILE.prn   keep the bytes sent to LPT1 in FILE.prn\n"
    "  --scale N          cells of N * 9 x 16 pixels, N from 1 to 4 (default 1)\n"
    "  --font FILE        monospace outline font with Cyrillic\n"
    "                     (default /usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf,\n"
    "                     Debian package fonts-dejavu-core)\n"
    "  --mono             a monochrome adapter\n"
    "  --text             also write the screen's rows as text to standard output\n"
    "  --code-chart       draw all 256 codes in a 16 x 16 chart instead of running\n"
    "                     the program (KEYS is ignored); a check of the glyphs\n"
    "  --help             this text\n";

// Prints the message to standard error and returns 2, which main passes on as the exit code of its
// failures.
int Fail(const std::string& message) {
  std::fprintf(stderr, "verstak-screenshot: %s\n", message.c_str());
  return 2;
}

struct Options {
  std::string keys;
  std::string out_path;
  std::string print_path;
  std::string font_path = kDefaultFont;
  int scale = 1;
  bool monochrome = false;
  bool text = false;
  bool code_chart = false;
};

// Parses the command line; false with a message (or "" after --help).
bool ParseOptions(int argc, char** argv, Options& options, std::string& error) {
  // Options may stand before, between or after the two positional arguments, which are told apart
  // only by their order.
  std::vector<std::string> positional;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      // The empty message is the signal to main that this is no failure, so that it exits with 0.
      error.clear();
      return false;
    } else if (arg == "--mono") {
      options.monochrome = true;
    } else if (arg == "--text") {
      options.text = true;
    } else if (arg == "--code-chart") {
      options.code_chart = true;
    } else if (arg == "--print" || arg == "--scale" || arg == "--font") {
      // The next argument is taken as the value whatever it looks like: "--print --text" names a
      // file "--text" and does not switch the text output on.
      if (i + 1 >= argc) {
        error = arg + " needs a value";
        return false;
      }
      const std::string value = argv[++i];
      if (arg == "--print") {
        options.print_path = value;
      } else if (arg == "--font") {
        options.font_path = value;
      } else {
        char* end = nullptr;
        const long scale = std::strtol(value.c_str(), &end, 10);
        // The first test catches a value without digits, the second trailing characters as in
        // "2x". A number too large for long comes back as the largest long and fails the range
        // test.
        if (end == value.c_str() || *end != '\0' || scale < 1 || scale > 4) {
          error = "--scale takes a whole number from 1 to 4, not \"" + value + "\"";
          return false;
        }
        options.scale = static_cast<int>(scale);
      }
    } else if (arg.size() > 1 && arg[0] == '-' && arg != "--") {
      error = "unknown option " + arg + " (see --help)";
      return false;
    } else {
      positional.push_back(arg);
    }
  }
  if (positional.size() != 2) {
    error = std::string("needs KEYS and OUT.png\n") + kUsage;
    return false;
  }
  options.keys = positional[0];
  options.out_path = positional[1];
  return true;
}

// Replaces the file at path with the bytes; an empty vector leaves an empty file.
bool WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes,
                std::string& error) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  // Closed before the test, as buffered bytes may reach the file only now. A failed open, write or
  // close each leaves the stream in a failed state, so one test covers all three.
  out.close();
  if (!out) {
    error = "cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

// Copies the scripted machine's screen as it stands at the call, so it has to follow the run. The
// machine counts columns and rows from 1, the arrays from 0 and row by row: cell 0 is CharAt(1,
// 1).
screenshot::TextScreen TakeScreen() {
  screenshot::TextScreen screen;
  for (int row = 0; row < screenshot::kRows; ++row) {
    for (int column = 0; column < screenshot::kColumns; ++column) {
      const auto cell = static_cast<std::size_t>(row * screenshot::kColumns + column);
      screen.codes[cell] = scripted::CharAt(column + 1, row + 1);
      screen.attributes[cell] = scripted::AttributeAt(column + 1, row + 1);
    }
  }
  return screen;
}

// All 256 codes, white on blue, each in a cell with a blank on either side;
// row and column headings in hexadecimal in yellow.
screenshot::TextScreen CodeChart() {
  constexpr char kHex[] = "0123456789ABCDEF";
  // The high digit is the background and the low digit the foreground: 0x1E is palette entry 14,
  // yellow, on entry 1, blue.
  constexpr std::uint8_t kHeading = 0x1E, kCode = 0x1F;
  screenshot::TextScreen screen;
  screen.codes.fill(' ');
  screen.attributes.fill(kCode);
  const auto put = [&](int column, int row, std::uint8_t code, std::uint8_t attribute) {
    const auto cell = static_cast<std::size_t>(row * screenshot::kColumns + column);
    screen.codes[cell] = code;
    screen.attributes[cell] = attribute;
  };
  // One digit heads both a column and a row of the chart. The last ones land on column 6 + 4 * 15
  // = 66 and row 4 + 15 = 19, and put checks no bounds, so a wider spacing must still fit the
  // screen.
  for (int digit = 0; digit < 16; ++digit) {
    put(6 + 4 * digit, 2, static_cast<std::uint8_t>(kHex[digit]), kHeading);
    put(2, 4 + digit, static_cast<std::uint8_t>(kHex[digit]), kHeading);
    put(3, 4 + digit, 'x', kHeading);
  }
  // The low hexadecimal digit picks the column and the high one the row: 0xB3 goes to column 6 + 4
  // * 3 = 18 and row 4 + 11 = 15, under heading 3 and beside heading Bx.
  for (int code = 0; code < 256; ++code) {
    put(6 + 4 * (code % 16), 4 + code / 16, static_cast<std::uint8_t>(code), kCode);
  }
  return screen;
}

}  // namespace

// Either draws the code chart or runs the program and draws the screen it leaves. The font and its
// glyphs are loaded ahead of both, and each step that fails ends the tool through Fail before the
// later ones start.
int main(int argc, char** argv) {
  Options options;
  std::string error;
  if (!ParseOptions(argc, argv, options, error)) {
    if (error.empty()) return 0;
    return Fail(error);
  }

  // The font first: without it there is no picture, so nothing else is run.
  if (!std::filesystem::is_regular_file(options.font_path)) {
    return Fail("no font file " + options.font_path +
                " (install the package fonts-dejavu-core, or name a monospace font with "
                "Cyrillic by --font)");
  }
  screenshot::GlyphSet glyphs;
  if (!glyphs.Load(options.font_path, options.scale, error)) return Fail(error);

  // The chart needs only the glyphs, so it returns before the scripted machine is started; KEYS
  // must still be given, as ParseOptions counts the arguments.
  if (options.code_chart) {
    const screenshot::Picture chart = screenshot::DrawScreen(CodeChart(), glyphs);
    if (!screenshot::WritePng(chart, options.out_path, error)) return Fail(error);
    return 0;
  }

  try {
    // A script refused with std::invalid_argument becomes an ordinary error message; other
    // exceptions are not caught here.
    scripted::Start(options.keys, options.monochrome);
  } catch (const std::invalid_argument& bad_script) {
    return Fail(bad_script.what());
  }
  const std::filesystem::path drive_c = scripted::MountTempDrive('C');
  // The letter has to be on the drive before Run, so that the program finds it there.
  if (!WriteBytes((drive_c / screenshot::kSampleFileName).string(),
                  [] {
                    // Held in a variable because both iterators must come from the same string;
                    // two calls of SampleLetter would give iterators into different ones.
                    const std::string letter = screenshot::SampleLetter();
                    return std::vector<std::uint8_t>(letter.begin(), letter.end());
                  }(),
                  error)) {
    return Fail(error);
  }

  const int code = scripted::Run(RunProgram);
  // Using up the script is the normal end. If the program ends by itself earlier, that is only
  // reported: the outputs are still written and the exit code stays 0.
  if (code != scripted::kScriptExhausted) {
    std::fprintf(stderr,
                 "verstak-screenshot: the program ended (exit code %d) while the script lasted; "
                 "the picture shows the screen it left\n",
                 code);
  }

  if (options.text) {
    for (const std::string& row : scripted::ScreenRows()) std::printf("%s\n", row.c_str());
  }
  // Index 0 is LPT1. With --print the file is written even if nothing was printed, and a failure
  // here ends the tool before the picture is drawn.
  if (!options.print_path.empty() &&
      !WriteBytes(options.print_path, scripted::PrinterBytes(0), error)) {
    return Fail(error);
  }
  const screenshot::Picture picture = screenshot::DrawScreen(TakeScreen(), glyphs);
  if (!screenshot::WritePng(picture, options.out_path, error)) return Fail(error);
  return 0;
}
