/*
 * Sends characters to the printer output, replaying bytes captured from an earlier drawing where
 * it can. SendCell picks a table by composer settings, font byte and pass, allocates it on first
 * use, and lets Draw fill the code's cell through RenderCharacter.
 */
#include "printer/cell_cache.h"

#include <span>
#include <utility>

#include "platform/program_state.h"
#include "printer/composer_state.h"
#include "printer/printer_output.h"
#include "printer/renderers.h"

CellCacheState CellCache;

namespace {

const platform::StateReset kReset{ResetCellCache};

// Mixed-radix index: density 'Z', mask 5, pass 2 and font byte 65 give ((8 + 5) * 4 + 1) * 256 +
// 65 = 13633.
std::size_t TableIndex(FontByte font_byte, int pass) {
  const ComposerState& st = Composer;
  const std::size_t density = st.DensityCommand == 'Z' ? 1 : 0;
  const std::size_t mask = st.FontMask & 7u;
  const std::size_t pass_index = static_cast<std::size_t>(pass - 1) & 3u;
  return ((density * 8 + mask) * 4 + pass_index) * 256 + font_byte;
}

// Draws the cell into `cell` through a byte sink of its own; a cell wider
// than the cache can hold stays unfilled and is drawn every time.
void Draw(CachedCell& cell, FontByte font_byte, std::uint8_t code, int pass) {
  // The real sink is set aside so that drawing only records; SendCell sends the bytes afterwards.
  std::function<void(std::uint8_t)> sink = std::move(PrinterOutput.ByteSink);
  std::size_t count = 0;
  PrinterOutput.ByteSink = [&](std::uint8_t byte) {
    if (count < CachedCell::kMaxBytes) cell.bytes[count] = byte;
    // Counting goes on past the limit, which is how an overlong cell is recognised below.
    ++count;
  };
  RenderCharacter(font_byte, code, pass);
  PrinterOutput.ByteSink = std::move(sink);
  if (count <= CachedCell::kMaxBytes) {
    cell.length = static_cast<std::uint8_t>(count);
    cell.filled = true;
  }
}

}  // namespace

void ResetCellCache() {
  for (auto& table : CellCache.Tables) table.reset();
}

void SendCell(FontByte font_byte, std::uint8_t code, int pass) {
  // Passes outside 1..4 must bypass the cache: TableIndex would fold pass 5 onto pass 1.
  if (!UsingOwnGlyphs() || pass < 1 || pass > 4) {
    RenderCharacter(font_byte, code, pass);
    return;
  }
  std::unique_ptr<CellTable>& table = CellCache.Tables[TableIndex(font_byte, pass)];
  if (!table) table = std::make_unique<CellTable>();
  CachedCell& cell = (*table)[code];
  if (!cell.filled) Draw(cell, font_byte, code, pass);
  if (!cell.filled) {
    RenderCharacter(font_byte, code, pass);
    return;
  }
  SendOutputBytes(std::span<const std::uint8_t>(cell.bytes.data(), cell.length));
}
