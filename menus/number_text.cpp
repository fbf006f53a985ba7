#include "menus/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {

// The text without its leading blanks (the field editor aligns its numbers).
std::string_view Trimmed(const std::string& text) {
  std::string_view view = text;
  while (!view.empty() && view.front() == ' ') view.remove_prefix(1);
  while (!view.empty() && view.back() == ' ') view.remove_suffix(1);
  return view;
}

}  // namespace

std::string IntervalText(double interval) {
  // Tenths rounded half away from zero, as a one-decimal fixed format does.
  const long long tenths = std::llround(interval * 10.0);
  const long long whole = std::llabs(tenths) / 10;
  const long long tenth = std::llabs(tenths) % 10;
  // "d.d" always fills the field of 3.
  return (tenths < 0 ? "-" : "") + std::to_string(whole) + "." + std::to_string(tenth);
}

std::string RightAligned(std::int64_t value, int width) {
  std::string text = std::to_string(value);
  if (static_cast<int>(text.size()) < width) text.insert(0, width - text.size(), ' ');
  return text;
}

double RealOfText(const std::string& text) {
  const std::string_view view = Trimmed(text);
  double value = 0;
  const auto [end, error] = std::from_chars(view.data(), view.data() + view.size(), value);
  if (error != std::errc() || end != view.data() + view.size()) return 0;
  return value;
}

std::int64_t WholeOfText(const std::string& text) {
  const std::string_view view = Trimmed(text);
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(view.data(), view.data() + view.size(), value);
  if (error != std::errc() || end != view.data() + view.size()) return 0;
  return value;
}
