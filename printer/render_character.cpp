/*
 * Picks the renderer for one character in one pass: the composer's current state is gathered into
 * a CellLayout, and the font bits alone, masked out of the font byte, decide which renderer
 * receives it.
 */
#include "printer/composer_state.h"
#include "printer/emit_columns.h"
#include "printer/renderers.h"

void RenderCharacter(FontByte font_byte, std::uint8_t code, int pass) {
  const ComposerState& st = Composer;
  const CellLayout layout = {
      code, pass, st.CurrentCellWidth, st.CurrentDouble, st.FontMask, st.DensityCommand};
  switch (font_byte & kFontBits) {
    case kHandwrittenFontBit:
      RenderHandwritten(layout);
      break;
    case kTypewriterFontBit:
      RenderTypewriter(layout);
      break;
    case kBeautifulFontBit:
      RenderBeautiful(layout);
      break;
    case kFastFontBit:
      RenderFast(layout);
      break;
    default:
      SendBlankCell(Composer.CurrentCellWidth);
      break;
  }
}
