/*
 * Turns the raw characters of a number field into a checked number text in normal form. The first
 * run is cut out and checked, and only then parsed, rounded and formatted. Parsing reports no
 * failure, so the check has to come first.
 */
#include "screen/number_entry.h"

#include <charconv>
#include <cmath>

// Leading blanks stay, so an index in the entry is still the same column of the field: "  12 7"
// gives "  12".
std::string FirstRunOf(const std::string& field) {
  std::string entry = field;
  const auto first = entry.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  const auto blank = entry.find(' ', first);
  if (blank != std::string::npos) entry.resize(blank);
  return entry;
}

// The position is 1-based, and one past the end where a digit is still missing: "12." gives 4.
std::optional<std::size_t> NumberErrorPosition(const std::string& text) {
  std::size_t i = 0;
  const std::size_t n = text.size();
  const auto digits = [&]() -> std::optional<std::size_t> {
    if (i == n) return n + 1;
    if (text[i] < '0' || text[i] > '9') return i + 1;
    while (i < n && text[i] >= '0' && text[i] <= '9') ++i;
    return std::nullopt;
  };
  while (i < n && text[i] == ' ') ++i;
  if (i < n && text[i] == '-') ++i;
  if (const auto error = digits()) return error;
  if (i < n && text[i] == '.') {
    ++i;
    if (const auto error = digits()) return error;
  }
  if (i < n) return i + 1;
  return std::nullopt;
}

double ParseNumber(const std::string& text) {
  // from_chars skips no blanks, so the text must hold a non-blank character to start from.
  const auto first = text.find_first_not_of(' ');
  double value = 0;
  std::from_chars(text.data() + first, text.data() + text.size(), value);
  return value;
}

std::string FormatFixed(double value, int width, int decimals) {
  std::string digits;
  const double scaled = std::round(value * std::pow(10.0, decimals));
  if (std::fabs(scaled) < 1e18) {
    long long whole = static_cast<long long>(scaled);
    const bool negative = whole < 0;
    digits = std::to_string(negative ? -whole : whole);
    if (decimals > 0) {
      // Zeros keep a digit before the point: 0.05 with 2 decimals is 5, then "005", then "0.05".
      if (digits.size() <= static_cast<std::size_t>(decimals)) {
        digits.insert(0, static_cast<std::size_t>(decimals) + 1 - digits.size(), '0');
      }
      digits.insert(digits.size() - static_cast<std::size_t>(decimals), ".");
    }
    if (negative) digits.insert(0, "-");
  } else {
    char buffer[400];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    digits.assign(buffer, result.ptr);
  }
  if (digits.size() < static_cast<std::size_t>(width)) {
    digits.insert(0, static_cast<std::size_t>(width) - digits.size(), ' ');
  }
  return digits;
}

std::string NormalNumberText(const std::string& entry, int width, int decimals) {
  std::string result =
      FormatFixed(ParseNumber(entry), width, decimals).substr(0, static_cast<std::size_t>(width));
  if (decimals > 0) {
    // Stopping at the number of decimals keeps the zeros of the whole part: "10.00" becomes "10.",
    // then "10".
    for (int dropped = 0; dropped < decimals && !result.empty() && result.back() == '0';
         ++dropped) {
      result.pop_back();
    }
  }
  if (!result.empty() && result.back() == '.') result.pop_back();
  result.erase(0, result.find_first_not_of(' '));
  return result;
}
