/*
 * Turns setting values into text and typed text into values, following the Setting each call is
 * given. Values travel as long long: the number itself, a count of tenths, or a choice's value.
 * Parse picks a reader by kind, then checks the range, and writes value only on success. The range
 * and choice texts built here also go into its error messages, so what a message offers comes from
 * the same declaration as the check.
 */
#include "setting_table/setting.h"

#include <charconv>
#include <cstdlib>

namespace setting {
namespace {

// "1.4" of 14 tenths; "-0.5" of -5.
std::string TenthsText(long long tenths) {
  // The sign is written separately, because -5 / 10 is 0 and would lose the minus.
  const long long whole = std::llabs(tenths) / 10;
  const long long tenth = std::llabs(tenths) % 10;
  return (tenths < 0 ? "-" : "") + std::to_string(whole) + "." + std::to_string(tenth);
}

// Empty text does not count as digits, so ReadWhole refuses a lone "-".
bool IsDigits(std::string_view text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// A whole number: digits with an optional leading minus. False for any other
// text; true with out_of_range set when it is too long for a number kept.
bool ReadWhole(std::string_view text, long long& value, bool& out_of_range) {
  const std::string_view digits = text.starts_with('-') ? text.substr(1) : text;
  if (!IsDigits(digits)) return false;
  // On overflow from_chars leaves value untouched, so the caller must look at out_of_range before
  // using the number.
  const auto [end, problem] = std::from_chars(text.data(), text.data() + text.size(), value);
  out_of_range = problem == std::errc::result_out_of_range;
  return end == text.data() + text.size() || out_of_range;
}

// A number with a point or a comma, as tenths. False for what is no number;
// true with exact false when it has a digit beyond the tenths that is not 0.
bool ReadTenths(std::string_view text, long long& tenths, bool& exact) {
  const std::size_t point = text.find_first_of(".,");
  // Without a point, substr takes the text to its end. A second separator lands in the fraction
  // and fails the digit check there.
  std::string_view whole = text.substr(0, point);
  const std::string_view fraction =
      point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
  const bool negative = whole.starts_with('-');
  if (negative) whole.remove_prefix(1);
  // One side may be missing: "5." reads as 50 and ".5" as 5, but "." and "-" are refused.
  if (whole.empty() && fraction.empty()) return false;
  if ((!whole.empty() && !IsDigits(whole)) || (!fraction.empty() && !IsDigits(fraction)))
    return false;
  // Digits beyond what any range holds are a number out of every range.
  std::size_t first = whole.find_first_not_of('0');
  if (first == std::string_view::npos) first = whole.size();
  if (whole.size() - first > 15) {
    tenths = negative ? -1000000000000000000LL : 1000000000000000000LL;
    exact = true;
    return true;
  }
  long long value = 0;
  for (std::size_t i = first; i < whole.size(); ++i) value = value * 10 + (whole[i] - '0');
  // "1.4" gives 1 * 10 + 4 = 14; with no fraction the tenth is 0.
  value = value * 10 + (fraction.empty() ? 0 : fraction[0] - '0');
  // "1.40" is exact, "1.45" is not.
  exact =
      fraction.size() <= 1 || fraction.substr(1).find_first_not_of('0') == std::string_view::npos;
  // The sign goes on last, so "-0.5" keeps its minus and gives -5.
  tenths = negative ? -value : value;
  return true;
}

}  // namespace

std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& ch : lower) {
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
  }
  return lower;
}

std::string RangeText(const Setting& setting) {
  if (setting.kind == Kind::kTenths)
    return TenthsText(setting.low) + " to " + TenthsText(setting.high);
  return std::to_string(setting.low) + " to " + std::to_string(setting.high);
}

std::string ChoicesText(const Setting& setting) {
  std::string text;
  std::size_t shown = 0;
  std::size_t offered = 0;
  // Counts the labelled choices first, so that the loop below knows which one is last. With three,
  // the second is preceded by ", " and the third, where shown + 1 is 3, by " or ".
  for (const Choice& choice : setting.choices) offered += choice.label.empty() ? 0 : 1;
  for (const Choice& choice : setting.choices) {
    if (choice.label.empty()) continue;  // another spelling of a choice
    if (shown > 0) text += shown + 1 == offered ? " or " : ", ";
    text += choice.name;
    ++shown;
  }
  return text;
}

std::string AllowedText(const Setting& setting) {
  // The unit follows choices only; a number's range is given without it.
  if (setting.kind == Kind::kChoice) return ChoicesText(setting) + std::string(setting.unit);
  return RangeText(setting);
}

std::string HelpText(const Setting& setting) {
  std::string help(setting.help);
  // Replaces the first "{range}" only; 7 is the length of that mark.
  if (const std::size_t at = help.find("{range}"); at != std::string::npos)
    help.replace(at, 7, RangeText(setting));
  return help;
}

const Choice* ChoiceOf(const Setting& setting, long long value) {
  for (const Choice& choice : setting.choices) {
    // The first match wins, so where several spellings share a value, the one declared first is
    // written back.
    if (choice.value == value) return &choice;
  }
  return nullptr;
}

std::string ValueText(const Setting& setting, long long value) {
  switch (setting.kind) {
    case Kind::kWhole:
      return std::to_string(value);
    case Kind::kTenths:
      return TenthsText(value);
    case Kind::kChoice:
      if (const Choice* choice = ChoiceOf(setting, value)) return std::string(choice->name);
      break;
  }
  // A value that matches no choice is written as its plain number.
  return std::to_string(value);
}

bool Parse(const Setting& setting, std::string_view text, long long& value, std::string& error) {
  const std::string quoted = "'" + std::string(text) + "'";
  switch (setting.kind) {
    case Kind::kChoice: {
      const std::string lower = Lower(text);
      for (const Choice& choice : setting.choices) {
        // Spellings without a label are accepted here too, though the error message does not list
        // them.
        if (lower == Lower(choice.name)) {
          value = choice.value;
          return true;
        }
      }
      error = quoted + " is not one of " + ChoicesText(setting);
      return false;
    }
    case Kind::kWhole: {
      long long number = 0;
      bool too_long = false;
      if (!ReadWhole(text, number, too_long)) {
        error = quoted + " is not a number (" + RangeText(setting) + ")";
        return false;
      }
      // too_long must be checked as well: after an overflow number is still 0, which may lie
      // within the range.
      if (too_long || number < setting.low || number > setting.high) {
        error = quoted + " is out of range (" + RangeText(setting) + ")";
        return false;
      }
      value = number;
      return true;
    }
    case Kind::kTenths: {
      long long tenths = 0;
      bool exact = false;
      // RangeText gives only the two ends, so the step is added here to explain why "1.45" is
      // refused.
      const std::string range = RangeText(setting) + ", in steps of 0.1";
      if (!ReadTenths(text, tenths, exact)) {
        error = quoted + " is not a number (" + range + ")";
        return false;
      }
      // A digit beyond the tenths is refused rather than rounded, even when the number lies
      // between the ends.
      if (!exact || tenths < setting.low || tenths > setting.high) {
        error = quoted + " is out of range (" + range + ")";
        return false;
      }
      value = tenths;
      return true;
    }
  }
  return false;
}

}  // namespace setting
