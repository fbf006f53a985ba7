#include "printer/font_byte.h"

#include <cmath>

#include "setting_table/table.h"
#include "settings/print_settings.h"

namespace {

// Font bits by PrintSettings.Font 1..5 ("не надо" has none).
constexpr FontByte kFontBitsByMenuFont[] = {0, kFastFontBit, kBeautifulFontBit, kTypewriterFontBit,
                                            kHandwrittenFontBit};
// Size and strike by FontVariant 1..8: the rows standard, dense, small,
// large give size codes 2, 1, 0, 3; the second column adds double strike.
constexpr FontByte kVariantBits[] = {2, 1, 0, 3, 10, 9, 8, 11};

}  // namespace

std::int16_t IntervalExtra(int interval_tenths, FontByte current) {
  const bool tall = (current & (kTypewriterFontBit | kHandwrittenFontBit)) != 0;
  const int per_unit = tall ? 36 : 24;
  return static_cast<std::int16_t>(((interval_tenths - 10) * per_unit) / 10);
}

void DeriveMenuFontBytes() {
  // Values outside the menu's ranges can only come from an edited settings
  // file; they print as the start-up defaults (fast font, standard size)
  // rather than as characters without a font, which no renderer draws.
  const int font = PrintSettings.Font;
  const int variant = PrintSettings.FontVariant;
  const FontByte font_bits = (font >= setting::kNoFont && font <= setting::kHandwrittenFont)
                                 ? kFontBitsByMenuFont[font - setting::kNoFont]
                                 : kFastFontBit;
  const FontByte variant_bits =
      (variant >= 1 && variant <= 8) ? kVariantBits[variant - 1] : kVariantBits[0];
  FontBytes.MenuFontByte = static_cast<FontByte>(font_bits | variant_bits);
  FontBytes.RunningFontByte = FontBytes.MenuFontByte;
  const int tenths = static_cast<int>(std::lround(PrintSettings.LineInterval * 10.0));
  FontBytes.InterlineExtra = IntervalExtra(tenths, FontBytes.MenuFontByte);
}
