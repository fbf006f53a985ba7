/*
 * Sends the reader's current sheet to the printer line by line and reports how it ended. PrintPage
 * takes the lines from TextReader.PageLines, passes each through PrintedText and puts the margin
 * before it. After each line it looks at AbortFlag and the keyboard, where a key press leads to
 * StopQuestion. Over-wide lines go to NoteLongLine on the way.
 */
#include "core/page_print.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "core/long_lines.h"
#include "platform/console.h"
#include "platform/cp866.h"
#include "platform/keyboard.h"
#include "printer/composer.h"
#include "printer/font_byte.h"
#include "printer/line_width.h"
#include "printer/printer_port.h"
#include "reader/text_reader.h"
#include "screen/screen.h"
#include "setting_table/table.h"
#include "settings/print_settings.h"
#include "settings/run_flags.h"

namespace {

constexpr int kSheetStartAdvance_n216 = 2;
constexpr std::int16_t kNumbersPrinted = 2;
constexpr int kBufferNoticeDelay_ms = 4000;
constexpr ColourIndex kBoxColour = 10;

// Answers to the stop question, by character code (code page 866 and the
// Latin letters on the same keys). The Up arrow's scan code 72 is "H": no.
constexpr std::array<std::uint8_t, 4> kYesAnswers = {
    0x84,  // Д
    0xA4,  // д
    'L',   // the key of Д on a Latin layout
    'l',
};
constexpr std::array<std::uint8_t, 8> kNoAnswers = {
    0x8D,  // Н
    0xAD,  // н
    'Y',   // the key of Н on a Latin layout
    'y',
    'H',  // the key of Р on a Latin layout
    'h',
    0x90,  // Р
    0xE0,  // р
};

bool IsOneOf(std::uint8_t key, const auto& answers) {
  return std::find(answers.begin(), answers.end(), key) != answers.end();
}

std::string StopQuestionBox() {
  return platform::Utf8ToCp866(
      "╔══════════════════════════════╗"
      "║   Прекратить печать ? (Д/Н)  ║"
      "╚══════════════════════════════╝");
}

std::string BufferNoticeBox() {
  return platform::Utf8ToCp866(
      "╔══════════════════════════════════╗"
      "║  Если принтер еще печатает, то   ║"
      "║  подождите - он допечатывает     ║"
      "║  то, что запомнил в своем буфере ║"
      "╚══════════════════════════════════╝");
}

// Asked when a key was pressed during printing. True when printing stops.
bool StopQuestion() {
  // The screen is saved before the box is drawn, and both answers put it back. Keys already
  // waiting are dropped first, so that the key that interrupted printing is not taken as the
  // answer; keys in neither list are ignored.
  ScreenImageBuffer image;
  SaveScreen(image);
  while (platform::KeyPressed()) platform::ReadKey();
  WriteText(24, 10, 32, 3, StopQuestionBox(), kBoxColour);
  for (;;) {
    const std::uint8_t key = platform::ReadKey();
    if (IsOneOf(key, kYesAnswers)) {
      WriteText(22, 10, 36, 5, BufferNoticeBox(), kBoxColour);
      platform::Delay(kBufferNoticeDelay_ms);
      // Without this PageView would find PrintToEnd still 1 and start printing the same sheet
      // again.
      RunFlags.PrintToEnd = 0;
      RestoreScreen(image);
      return true;
    }
    if (IsOneOf(key, kNoAnswers)) {
      RestoreScreen(image);
      return false;
    }
  }
}

}  // namespace

std::string PrintedText(const std::string& slot) {
  // Without printer control the printer's own tab stops apply.
  const std::string line = PrintSettings.Font == setting::kNoFont ? slot : WithTabsExpanded(slot);
  if (line.size() <= 1) return line;
  const std::size_t last = line.find_last_not_of(' ');
  // "ab  " becomes "ab"; a line of blanks only has no last character to find and is cut to one
  // blank.
  return line.substr(0, last == std::string::npos ? 1 : last + 1);
}

std::string PageNumberLine(std::int64_t number) {
  return std::string(26, ' ') + "  - " + std::to_string(number) + " -";
}

int SheetPaper_n216(int lines) {
  if (PrintSettings.Font == setting::kNoFont) return 0;
  const int numbered = PrintSettings.PageNumbering == kNumbersPrinted ? 1 : 0;
  // With 60 lines, numbering on, an advance of 36 and no extra, this gives 2 + 61 * 36 = 2198.
  return kSheetStartAdvance_n216 +
         (lines + numbered) * (LineAdvance_n216(FontBytes.MenuFontByte) + FontBytes.InterlineExtra);
}

SheetPrinted PrintPage() {
  if (PrintSettings.Font != setting::kNoFont) AdvancePaper(kSheetStartAdvance_n216);

  const std::int64_t number = TextReader.CurrentPage + PrintSettings.PageNumberOffset;
  // The test is on the offset number, not on CurrentPage: the first sheet goes unnumbered with
  // offset 0, but carries 5 with offset 4.
  if (TextReader.NumberingActive && number != 1) {
    PrintLine(PrintSettings.MarginText + PageNumberLine(number));
    if (RunFlags.AbortFlag) return SheetPrinted::kStopped;
  }

  const PageLineSlots& slots = *TextReader.PageLines;
  const int line_dots = PrintLineDots();
  // Slots count from 1 and LineCount is one past the last text line, so a LineCount of 3 prints
  // slots 1 and 2.
  for (int i = 1; i < TextReader.LineCount; ++i) {
    PrintString(PrintSettings.MarginText);
    if (RunFlags.AbortFlag) return SheetPrinted::kStopped;
    // Taken before the line is printed, so that the line during which the count leaves 0 is the
    // one recorded as first.
    const bool no_command_yet = FontBytes.AppliedCommands == 0;
    PrintLine(PrintedText(slots[i]));
    const std::int64_t line_number = TextReader.SlotLineNumbers[static_cast<std::size_t>(i)];
    if (no_command_yet && FontBytes.AppliedCommands != 0)
      FontBytes.FirstCommandLineNumber = line_number;
    // Noted before the abort check, so an over-wide line counts even when printing is given up on
    // it.
    if (LinePrint.LastLineDots > line_dots) NoteLongLine(line_number);
    if (RunFlags.AbortFlag) return SheetPrinted::kStopped;
    if (platform::KeyPressed() && StopQuestion()) return SheetPrinted::kStopped;
  }

  if (TextReader.EndOfText) {
    if (RunFlags.PrintToEnd == 1) {
      RunFlags.PrintToEnd = 0;
      return SheetPrinted::kLastOfRun;
    }
    return SheetPrinted::kLastSheet;
  }
  PrintString(std::string(1, '\f'));
  return SheetPrinted::kFormFeed;
}
