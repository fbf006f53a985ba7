// libFuzzer target: embedded commands and the line composer over any lines.
//
// Input: byte 0 the menu's font and variant (including values only a damaged
// settings file holds), byte 1 the control character, byte 2 the printer
// type, byte 3 the line interval, byte 4 flags (bit 0: start from the raw
// font byte in byte 5 instead of the menu's), byte 6 the text mode the
// printer is left in and the paper advance after the last line; the rest are
// lines (split at CR and LF, as the reader cuts them), printed one after the
// other as the page view prints them. The printer's bytes are discarded.
//
// Checked: the commands leave no more characters than the line had (and at
// most 255), and a line never makes an unbounded stream.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/print_settings.h"
#include "printer/composer.h"
#include "printer/composer_state.h"
#include "printer/font_byte.h"
#include "printer/printer_output.h"

namespace {

// A 255-character line in four passes at 5 characters per inch, with the
// line fill and the advances, stays far below this.
constexpr std::size_t kMostBytesPerLine = 1 << 20;

void Check(bool condition) {
  if (!condition) std::abort();
}

std::size_t sent_bytes = 0;

void PrintComposed(std::string line) {
  const std::size_t before = line.size();
  ParseCommands(line);
  Check(line.size() <= before && line.size() <= 255);
  sent_bytes = 0;
  ComposeLine(line);
  Check(sent_bytes <= kMostBytesPerLine);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 7) return 0;
  PrintSettings = PrintSettingsState{};
  FontBytes = FontByteState{};
  ResetComposer();
  ResetPrinterOutput();
  PrinterOutput.ByteSink = [](std::uint8_t) { ++sent_bytes; };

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
      PrintComposed(std::string(text + start, i - start));
      start = i + 1;
    }
  }
  AdvancePaper(data[6]);
  return 0;
}
