#include "printer/composer_state.h"
#include "printer/emit_columns.h"
#include "printer/renderers.h"

void RenderCharacter(FontByte font_byte, std::uint8_t code, int pass) {
  switch (font_byte & kFontBits) {
    case kHandwrittenFontBit:
      RenderHandwritten(code, pass);
      break;
    case kTypewriterFontBit:
      RenderTypewriter(code, pass);
      break;
    case kBeautifulFontBit:
      RenderBeautiful(code, pass);
      break;
    case kFastFontBit:
      RenderFast(code, pass);
      break;
    default:
      SendBlankCell(Composer.CurrentCellWidth);
      break;
  }
}
