/*
 * Converts between code page 866 and Unicode, by single characters or by whole strings in UTF-8.
 * The string functions loop over the single-character ones, and bad input does not stop them:
 * Utf8ToCp866 writes "?" for each invalid byte or unmatched character.
 */
#include "platform/cp866.h"

#include <unordered_map>

#include "codepage/cp866_table.h"
#include "codepage/utf8.h"

namespace platform {
namespace {

const std::unordered_map<char32_t, std::uint8_t>& ReverseTable() {
  // Built on the first call and never freed, so a lookup still works while other statics are being
  // destroyed.
  static const auto* table = [] {
    auto* map = new std::unordered_map<char32_t, std::uint8_t>();
    // Counts down so that, if two codes share a character, the lower one is written last and wins.
    for (int code = 255; code >= 1; --code)
      (*map)[codepage::Cp866Character(static_cast<std::uint8_t>(code))] =
          static_cast<std::uint8_t>(code);
    (*map)[U'\0'] = 0;
    return map;
  }();
  return *table;
}

}  // namespace

char32_t Cp866ToUnicode(std::uint8_t code) {
  return codepage::Cp866Character(code);
}

std::optional<std::uint8_t> UnicodeToCp866(char32_t ch) {
  const auto& table = ReverseTable();
  const auto it = table.find(ch);
  if (it == table.end()) return std::nullopt;
  return it->second;
}

void AppendUtf8(std::string& out, char32_t ch) {
  codepage::AppendUtf8(out, ch);
}

// Needs pos < text.size(). A failure moves pos by exactly one byte, so a caller's loop always
// advances and the next byte is tried as a new lead: E2 82 at the end of the text gives two
// failures.
std::optional<char32_t> DecodeUtf8(std::string_view text, std::size_t& pos) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(pos);
  int length = 0;
  char32_t ch = 0;
  if (lead < 0x80) {
    ++pos;
    return lead;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, ch = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, ch = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, ch = lead & 0x07;
  } else {
    ++pos;
    return std::nullopt;
  }
  if (pos + length > text.size()) {
    ++pos;
    return std::nullopt;
  }
  for (int i = 1; i < length; ++i) {
    const unsigned char next = byte(pos + i);
    if ((next & 0xC0) != 0x80) {
      ++pos;
      return std::nullopt;
    }
    // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
    ch = (ch << 6) | (next & 0x3F);
  }
  // Overlong forms, surrogates and values past U+10FFFF are not characters.
  const bool overlong = (length == 3 && ch < 0x800) || (length == 4 && ch < 0x10000);
  if (overlong || (ch >= 0xD800 && ch <= 0xDFFF) || ch > 0x10FFFF) {
    ++pos;
    return std::nullopt;
  }
  pos += length;
  return ch;
}

std::string Cp866ToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size() * 2);
  for (const char c : text) AppendUtf8(out, Cp866ToUnicode(static_cast<std::uint8_t>(c)));
  return out;
}

std::string Utf8ToCp866(std::string_view text) {
  std::string out;
  // Enough for the whole result: each pass consumes at least one byte and writes exactly one.
  out.reserve(text.size());
  std::size_t pos = 0;
  while (pos < text.size()) {
    const auto ch = DecodeUtf8(text, pos);
    // Below 32 a character stands for itself (a form feed stays a form feed).
    if (ch && *ch < 0x20) {
      out += static_cast<char>(*ch);
      continue;
    }
    const auto code = ch ? UnicodeToCp866(*ch) : std::nullopt;
    out += code ? static_cast<char>(*code) : '?';
  }
  return out;
}

}  // namespace platform
