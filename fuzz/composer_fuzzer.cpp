// libFuzzer target: embedded commands and the line composer over any lines.
//
// Input: byte 0 the menu's font and variant (including values only a damaged
// settings file holds), byte 1 the control character, byte 2 the printer
// type, byte 3 the line interval, byte 4 flags (bit 0: start from the raw
// font byte in byte 5 instead of the menu's), byte 6 the text mode the
// printer is left in and the paper advance after the last line; the rest are
// lines (split at CR and LF, as the reader cuts them), printed one after the
// other as the page view prints them. The printer's bytes are read back as a
// printer reads them and then dropped.
//
// Checked: the commands leave no more characters than the line had (and at
// most 255), a line never makes an unbounded stream, and (for characters of
// valid font bytes) the stream is made of whole commands of the composer with
// bit images of exactly their announced length, a line is either text or
// bit images, and a graphic printer receives no characters.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/program_state.h"
#include "printer/composer.h"
#include "printer/composer_state.h"
#include "printer/font_byte.h"
#include "printer/printer_output.h"
#include "setting_table/table.h"
#include "settings/print_settings.h"

namespace {

// A 255-character line in four passes at 5 characters per inch, with the
// line fill and the advances, stays far below this.
constexpr std::size_t kMostBytesPerLine = 1 << 20;

constexpr std::uint8_t ESC = 27, NUL = 0, CR = 13, LF = 10, FF = 12, SP = 32;

void Check(bool condition) {
  if (!condition) std::abort();
}

std::vector<std::uint8_t> sent;

// What the menus and the commands can give a character: one font bit and a
// size code 0..3.
bool IsValidFontByte(FontByte font_byte) {
  const int font = font_byte & kFontBits;
  return (font == kFastFontBit || font == kBeautifulFontBit || font == kTypewriterFontBit ||
          font == kHandwrittenFontBit) &&
         (font_byte & kSizeBits) <= 3;
}

// The stream of one line read as an FX printer reads it. Every command is
// one of the composer's, whole, with its parameters; every bit image has
// exactly the columns its header announces (otherwise the rest of the line
// would print as characters or be swallowed as dots); a line is either text
// or bit images, never both; a graphic printer gets no characters at all.
void CheckLineStream(const std::vector<std::uint8_t>& s, bool graphic_printer) {
  bool text = false;
  bool images = false;
  std::size_t i = 0;
  while (i < s.size()) {
    const std::uint8_t b = s[i];
    if (b != ESC) {
      if (b != NUL && b != SP && b != CR && b != LF && b != FF) text = true;
      ++i;
      continue;
    }
    Check(i + 1 < s.size());
    switch (s[i + 1]) {
      case '3':  // line spacing n/216
        Check(i + 2 < s.size());
        i += 3;
        break;
      case '%':  // character set: 1 downloaded, 0 the printer's own
        Check(i + 3 < s.size() && s[i + 2] <= 1 && s[i + 3] == NUL);
        if (s[i + 2] == 1) text = true;
        i += 4;
        break;
      case '6':  // codes 128 to 159 printable
        text = true;
        i += 2;
        break;
      case '!':  // master select
        Check(i + 2 < s.size());
        text = true;
        i += 3;
        break;
      case 'L':
      case 'Z': {  // bit image, lo + 256 * hi columns
        Check(i + 3 < s.size());
        const std::size_t columns = s[i + 2] + 256u * s[i + 3];
        Check(i + 4 + columns <= s.size());
        images = true;
        i += 4 + columns;
        break;
      }
      default:
        Check(false);
    }
  }
  Check(!(text && images));
  if (graphic_printer) Check(!text);
}

void PrintComposed(std::string line, bool check_stream) {
  const std::size_t before = line.size();
  ParseCommands(line);
  Check(line.size() <= before && line.size() <= 255);
  for (std::size_t i = 1; i <= line.size(); ++i)
    if (!IsValidFontByte(FontBytes.CharAttributes[i])) check_stream = false;
  // A text-path line sends its characters unchanged; one holding ESC is
  // the text's own command, not the composer's.
  if (line.find(static_cast<char>(ESC)) != std::string::npos) check_stream = false;
  sent.clear();
  ComposeLine(line);
  Check(sent.size() <= kMostBytesPerLine);
  if (check_stream) CheckLineStream(sent, PrintSettings.PrinterType != setting::kEpsonPrinter);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 7) return 0;
  platform::ResetProgramState();
  PrinterOutput.ByteSink = [](std::uint8_t byte) {
    Check(sent.size() <= kMostBytesPerLine);
    sent.push_back(byte);
  };

  PrintSettings.Font = static_cast<std::int16_t>(data[0] % 7);                 // 0..6
  PrintSettings.FontVariant = static_cast<std::int16_t>((data[0] >> 3) % 10);  // 0..9
  PrintSettings.ControlChar = data[1];
  PrintSettings.PrinterType = data[2];
  PrintSettings.LineInterval = (10 + data[3] % 21) / 10.0;
  DeriveMenuFontBytes();
  if (data[4] & 1) FontBytes.RunningFontByte = data[5];
  LastTextMode = data[6];

  const char* text = reinterpret_cast<const char*>(data + 7);
  const std::size_t text_size = size - 7;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= text_size; ++i) {
    if (i == text_size || text[i] == '\r' || text[i] == '\n') {
      PrintComposed(std::string(text + start, i - start), true);
      start = i + 1;
    }
  }
  AdvancePaper(data[6]);
  return 0;
}
