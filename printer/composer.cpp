// The line composer: one line of characters with their font bytes to the
// printer, on the text path (downloaded fast font on an Epson FX) or as
// bit-image passes drawn by the renderers, then the paper advance.
#include "printer/composer.h"

#include <cstddef>
#include <span>

#include "printer/cell_cache.h"
#include "printer/composer_state.h"
#include "printer/emit_columns.h"
#include "printer/font_byte.h"
#include "printer/glyph_columns.h"
#include "printer/line_fill.h"
#include "printer/printer_output.h"
#include "printer/renderers.h"
#include "setting_table/table.h"
#include "settings/print_settings.h"

namespace {

constexpr std::uint8_t ESC = 27;
constexpr std::uint8_t NUL = 0;
constexpr std::uint8_t CR = 13;
constexpr std::uint8_t LF = 10;
constexpr std::uint8_t SP = 32;
constexpr std::uint8_t FF = 12;
constexpr std::uint8_t kDel = 127;

// Filler before and after the advance: 15 and 90 NUL bytes.
constexpr int kLeadingFiller = 15;
constexpr int kTrailingFiller = 90;

// Removes a leading form feed after sending it, keeping every remaining
// character's own font byte.
void SendLeadingFormFeed(std::string& line) {
  if (line.empty() || static_cast<std::uint8_t>(line[0]) != FF) return;
  SendCommand({FF});
  const std::size_t length = std::min<std::size_t>(line.size(), 255);
  for (std::size_t i = 1; i < length; ++i) {
    FontBytes.CharAttributes[i] = FontBytes.CharAttributes[i + 1];
  }
  line.erase(0, 1);
}

// At 120 dots per inch only fast at 10 and 5, typewriter at 12, 10 and 5 and
// handwritten at 5 can be drawn; anything else needs 240.
bool NeedsHighDensity(FontByte font_byte) {
  const int size = font_byte & kSizeBits;
  switch (font_byte & kFontBits) {
    case kHandwrittenFontBit:
      return size != 3;
    case kTypewriterFontBit:
      return size == 0;
    case kBeautifulFontBit:
      return true;
    case kFastFontBit:
      return size == 0 || size == 1;
    default:
      return false;
  }
}

void SurveyLine(const std::string& line, ComposerState& st) {
  const std::size_t length = line.size();
  st.DensityCommand = 'L';
  for (std::size_t i = 1; i <= length; ++i) {
    if (NeedsHighDensity(FontBytes.CharAttributes[i])) st.DensityCommand = 'Z';
  }
  for (std::size_t i = 1; i <= length; ++i) {
    const FontByte font_byte = FontBytes.CharAttributes[i];
    st.TotalColumns =
        static_cast<std::uint16_t>(st.TotalColumns + LineCellWidth(font_byte, st.DensityCommand));
    const int kind = font_byte / 16;
    if (kind == 1) {
      st.FontMask |= kMaskFast;
    } else if (kind == 2) {
      st.FontMask |= kMaskBeautiful;
    } else if (kind >= 3) {
      st.FontMask |= kMaskTallFont;
    }
    if ((font_byte & kDoubleStrikeBit) != 0) st.AnyDouble = true;
    const auto code = static_cast<std::uint8_t>(line[i - 1]);
    // A control code sent as a character would be obeyed by the printer (an
    // ESC in the text could reset it or change its spacing), and DEL is no
    // character to an FX: such a line is drawn, where every code prints as
    // its glyph.
    if ((i > 1 && font_byte != FontBytes.CharAttributes[i - 1]) || IsBoxDrawing(code) ||
        code < 32 || code == kDel) {
      st.Mixed = true;
    }
  }
}

// ESC "!" n for the text path by size code: condensed, elite, emphasized
// pica, double width and emphasized.
constexpr std::uint8_t kPitchBySize[4] = {4, 1, 8, 40};

void SendTextLine(const std::string& line) {
  SendCommand({ESC, '%', 1, NUL, SP});  // downloaded character set
  SendCommand({ESC, '6'});              // codes 128 to 159 printable
  const FontByte font_byte = FontBytes.CharAttributes[1];
  if (LastTextMode != font_byte) {
    SendCommand({ESC, '!', kPitchBySize[font_byte & 3]});
    LastTextMode = font_byte;
    PrinterPitchSize = font_byte & 3;
  }
  SendOutputBytes(std::span(reinterpret_cast<const std::uint8_t*>(line.data()), line.size()));
  SendCommand({ESC, '3', static_cast<std::uint8_t>(24 + FontBytes.InterlineExtra), CR, LF});
}

void SendPass(const std::string& line, int pass) {
  ComposerState& st = Composer;
  st.CurrentPass = pass;
  SendCommand({ESC, '3', NUL, SP});
  SendCommand({ESC, st.DensityCommand, static_cast<std::uint8_t>(st.TotalColumns % 256),
               static_cast<std::uint8_t>(st.TotalColumns / 256)});
  // A line holds few font bytes: the kept cells of the current one are
  // looked up once for its run, and a filled cell is copied at once.
  CellTable* kept = nullptr;
  FontByte kept_for = 0;
  for (std::size_t i = 1; i <= line.size(); ++i) {
    const FontByte font_byte = FontBytes.CharAttributes[i];
    const auto code = static_cast<std::uint8_t>(line[i - 1]);
    if (kept == nullptr || font_byte != kept_for) {
      kept = KeptCells(font_byte, pass);
      kept_for = font_byte;
    }
    if (kept != nullptr) {
      const CachedCell& cell = (*kept)[code];
      if (cell.filled) {
        SendOutputCell(cell.bytes.data(), cell.length);
        continue;
      }
    }
    st.GraphicsDataFlag = true;
    st.PairToggle = false;
    st.PairAccumulator = 0;
    st.CurrentCellWidth = static_cast<std::uint8_t>(LineCellWidth(font_byte, st.DensityCommand));
    st.CurrentDouble = (font_byte & kDoubleStrikeBit) != 0;
    SendCell(font_byte, code, pass);
  }
  st.GraphicsDataFlag = false;
}

// The advances between and after the passes of a graphic line.
constexpr int kSecondPassAdvance_n216 = 1;
constexpr int kAfterUpperPasses_n216 = 11;
constexpr int kFourthPassAdvance_n216 = 1;
constexpr int kAfterShortLine_n216 = 13;
constexpr int kAfterTallLine_n216 = 23;

bool TwoUpperPasses(const ComposerState& st) {
  return st.FontMask != kMaskFast || st.AnyDouble;
}
bool FourPasses(const ComposerState& st) {
  return st.FontMask != kMaskFast && st.FontMask != kMaskBeautiful;
}
int LastAdvance(const ComposerState& st) {
  return (st.FontMask & kMaskTallFont) != 0 ? kAfterTallLine_n216 : kAfterShortLine_n216;
}

void SendGraphicLine(std::string& line) {
  const ComposerState& st = Composer;
  SendCommand({ESC, '%', NUL, NUL});  // the printer's own character set
  if (st.FontMask != 0) {
    SendPass(line, 1);
    if (TwoUpperPasses(st)) {
      AdvancePaper(kSecondPassAdvance_n216);
      SendPass(line, 2);
    }
    AdvancePaper(kAfterUpperPasses_n216);
  }
  if (!FourPasses(st)) {
    AdvancePaper(kAfterShortLine_n216);
  } else {
    SendPass(line, 3);
    AdvancePaper(kFourthPassAdvance_n216);
    SendPass(line, 4);
    AdvancePaper(LastAdvance(st));
  }
  LastTextMode = 255;
  FillVerticalLines(line);
}

bool OnTextPath(const ComposerState& st) {
  return PrintSettings.PrinterType == setting::kEpsonPrinter && st.FontMask == kMaskFast &&
         !st.AnyDouble && !st.Mixed;
}

}  // namespace

bool TakesTextPath(const std::string& line) {
  ComposerState survey;
  SurveyLine(line, survey);
  return OnTextPath(survey);
}

int LineAdvance_n216(FontByte font_byte) {
  ComposerState survey;
  // Surveyed as a line of one character in that font.
  const FontByte kept = FontBytes.CharAttributes[1];
  FontBytes.CharAttributes[1] = font_byte;
  SurveyLine("a", survey);
  FontBytes.CharAttributes[1] = kept;
  int advance = kAfterUpperPasses_n216;
  if (TwoUpperPasses(survey)) advance += kSecondPassAdvance_n216;
  if (!FourPasses(survey)) return advance + kAfterShortLine_n216;
  return advance + kFourthPassAdvance_n216 + LastAdvance(survey);
}

void AdvancePaper(int advance_n216) {
  SendOutputRepeated(NUL, kLeadingFiller);
  const std::uint8_t advance[] = {
      ESC, '3', NUL, CR, ESC, '3', static_cast<std::uint8_t>(advance_n216 & 0xFF), LF};
  SendOutputBytes(advance);
  SendOutputRepeated(NUL, kTrailingFiller);
  FlushPrinterOutput();
}

void ComposeLine(std::string& line) {
  if (line.size() > 255) line.resize(255);
  ResetComposer();
  SendLeadingFormFeed(line);
  SurveyLine(line, Composer);
  Composer.ScaleMode = 1;
  if (OnTextPath(Composer)) {
    SendTextLine(line);
  } else {
    SendGraphicLine(line);
  }
  FlushPrinterOutput();
}
