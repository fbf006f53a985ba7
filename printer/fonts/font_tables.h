// The glyph block of the four printer fonts: 61,440 bytes, five tables.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

inline constexpr std::size_t kFontTablesSize = 61440;
inline constexpr std::size_t kFastFontOffset = 0;           // 12-byte records
inline constexpr std::size_t kHandwrittenFontOffset = 3072;  // 75-byte records
inline constexpr std::size_t kHandwrittenBoldFontOffset = 22272;
inline constexpr std::size_t kBeautifulFontOffset = 41472;  // 48-byte records
inline constexpr std::size_t kTypewriterFontOffset = 53760;  // 30-byte records

std::span<const std::uint8_t, kFontTablesSize> FontTables();
