// Prints the specimen of the four fonts through the program's own composer
// onto a printer sink, so that the virtual printer can show the sheets as the
// printer would print them: every font in every size and weight, the
// alphabets, digits, signs, pictographs and framed tables: first all fonts at
// 10 characters per inch on one sheet, then one font a sheet.
//
//   print_specimen file:PATH
#include <cstdio>
#include <string>
#include <vector>

#include "platform/cp866.h"
#include "platform/machine.h"
#include "platform/program_state.h"
#include "printer/composer.h"
#include "printer/font_byte.h"
#include "printer/print_line.h"
#include "settings/print_settings.h"

namespace {

const char* const kLines[] = {
    "ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz",
    "АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ ЄЇЎ",
    "абвгдеёжзийклмнопрстуфхцчшщъыьэюя єїў",
    "0123456789 !\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~ °∙·√№¤■",
    "☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼⌂ ░▒▓█▄▌▐▀",
    "Съешь же ещё этих мягких французских булок, да выпей чаю.",
    "The quick brown fox jumps over the lazy dog. 1234567890",
};

const char* const kTable[] = {
    "┌────────┬─────┐ ╔════════╦═════╗ ╒═══╤═══╕ ╓───╥───╖",
    "│ Шрифт  │ cpi │ ║ Font   ║ Пт  ║ │ 1 │ 2 │ ║ а ║ б ║",
    "├────────┼─────┤ ╠════════╬═════╣ ╞═══╪═══╡ ╟───╫───╢",
    "│ Быстрый│  17 │ ║ Fast   ║  10 ║ │ 3 │ 4 │ ║ в ║ г ║",
    "└────────┴─────┘ ╚════════╩═════╝ ╘═══╧═══╛ ╙───╨───╜",
};

const char* const kNames[] = {"Fast", "Beautiful", "Typewriter", "Handwritten"};
constexpr FontByte kFonts[] = {kFastFontBit, kBeautifulFontBit, kTypewriterFontBit,
                               kHandwrittenFontBit};
constexpr int kCpi[] = {17, 12, 10, 5};

// Composes one line in one font byte; the line is cut to the 8-inch carriage.
void Print(const std::string& utf8, FontByte font, int extra_n216 = 0) {
  std::string line = platform::Utf8ToCp866(utf8);
  std::size_t fit = static_cast<std::size_t>(7.8 * kCpi[font & kSizeBits]);
  if (line.size() > fit) line.resize(fit);
  for (std::size_t i = 1; i <= line.size(); ++i) FontBytes.CharAttributes[i] = font;
  FontBytes.InterlineExtra = static_cast<std::int16_t>(extra_n216);
  ComposeLine(line);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: print_specimen file:PATH\n", stderr);
    return 2;
  }
  std::string error;
  std::unique_ptr<platform::PrinterSink> sink = platform::MakeSink(argv[1], 0, error);
  if (!sink) {
    std::fprintf(stderr, "print_specimen: %s\n", error.c_str());
    return 2;
  }
  platform::BindPrinterPort(0, std::move(sink));
  platform::ResetProgramState();
  PrintSettings.PrinterPort = 0;
  PrintSettings.PrinterType = 1;  // every line as bit images, from the font tables

  const FontByte label = kFastFontBit | 0;  // fast font, 17 cpi
  // The first sheet: all four fonts at 10 cpi.
  AdvancePaper(30);
  for (int f = 0; f < 4; ++f) {
    const FontByte font = static_cast<FontByte>(kFonts[f] | 2);
    Print(std::string(kNames[f]) + " font, 10 cpi", label, 4);
    for (const char* s : kLines) Print(s, font);
    Print(kLines[6], font | kDoubleStrikeBit);
    for (const char* s : kTable) Print(s, font, 6);
    Print("", label, 12);
  }
  PrintString("\f");
  for (int f = 0; f < 4; ++f) {
    AdvancePaper(30);
    Print(std::string(kNames[f]) + " font", kFastFontBit | 1 | kDoubleStrikeBit, 12);
    for (int size : {2, 0, 1, 3}) {
      for (bool dbl : {false, true}) {
        FontByte font = static_cast<FontByte>(kFonts[f] | size | (dbl ? kDoubleStrikeBit : 0));
        Print(std::to_string(kCpi[size]) + " cpi, " + (dbl ? "double" : "single") + " strike",
              label, 4);
        if (size == 2 && !dbl) {
          for (const char* s : kLines) Print(s, font);
          for (const char* s : kTable) Print(s, font, 12);  // interval 1.5: the fill runs
        } else if (size <= 2) {
          for (int i : {0, 1, 2, 5}) Print(kLines[i], font);
          for (int i : {0, 1, 4}) Print(kTable[i], font);
        } else {
          Print(kLines[6], font);
          Print(kLines[5], font);
        }
        Print("", label, 6);
      }
    }
    PrintString("\f");
  }
  platform::FinishPrinterPorts();
  for (const std::string& summary : platform::PrinterPortSummaries()) {
    std::fprintf(stderr, "%s\n", summary.c_str());
  }
  return 0;
}
