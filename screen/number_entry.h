// The check and the normal form of a number typed into a field: what the
// number editor does with its entry before the field is left.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

// The field's text up to the end of its first run of non-blanks, leading
// blanks kept: only that run is the entry. Empty when the field is blank.
std::string FirstRunOf(const std::string& field);

// Checks ordinary decimal notation: leading blanks, an optional minus,
// digits, an optional point followed by digits. Gives the 1-based position of
// the first character that does not fit, or length + 1 when the text ends too
// early; nothing when the text is a number.
std::optional<std::size_t> NumberErrorPosition(const std::string& text);

// The value of an entry that passed the check.
double ParseNumber(const std::string& text);

// Fixed-point with the given decimals, rounded half away from zero,
// right-aligned in width characters (longer when the number needs more).
std::string FormatFixed(double value, int width, int decimals);

// The text a checked entry comes back as: the number rounded to the decimals
// and cut to the width, without trailing zeros of the fraction, a trailing
// point or leading blanks.
std::string NormalNumberText(const std::string& entry, int width, int decimals);
