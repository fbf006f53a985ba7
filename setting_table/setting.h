// What a setting a user can give may be: its name, its range or choices, its
// start-up default and its help, declared once (setting_table/table.h) and
// read by every front end that takes it: the main menu's fields, the
// settings file, verstak-print's options, the print service's options and
// PPD, and the machine configuration.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace setting {

enum class Kind {
  kWhole,   // a whole number from low to high
  kTenths,  // a number with one decimal, low to high in tenths (1.0..3.0 is 10..30)
  kChoice,  // one of the choices, by name, in any case
};

struct Choice {
  std::string_view name;   // as it is given: "typewriter", "10"
  int value;               // as the program keeps it
  std::string_view label;  // in a list of choices (the PPD's): "Typewriter"
};

// A whole number the PPD offers as a choice "off", the first numbers, and any
// number of the range as a custom value.
struct PpdCustom {
  std::string_view off_name;     // "none": the choice that turns the setting off
  std::string_view off_label;    // "None"
  long long listed_up_to;        // the choices low..listed_up_to
  std::string_view value_label;  // "From ": before each listed number
  std::string_view custom;       // "From": the label of the custom value
  std::string_view parameter;    // "First/First number": the custom value's parameter
};

struct Setting {
  std::string_view name;  // what messages and files call it: "lines"
  Kind kind = Kind::kWhole;
  long long low = 0;  // kWhole, kTenths
  long long high = 0;
  std::span<const Choice> choices = {};  // kChoice
  // The start-up default: the number, the tenths or the choice's value.
  long long fallback = 0;
  std::string_view label;  // a title of a few words: "Lines per sheet"
  // verstak-print's --help; "{range}" stands for the range ("5 to 250").
  std::string_view help;
  // verstak-print: the option ("--lines"; none when empty) and the word of
  // its value in --help ("N"; a choice shows its names "a|b|c").
  std::string_view flag;
  std::string_view metavar;
  // verstak-print: each choice is an option of its own without a value
  // ("--single", "--double"), shown in --help as usage.
  bool choice_flags = false;
  std::string_view usage;
  // Said after the choices when a value is missing: " characters per inch".
  std::string_view unit;
  // The print service: the PPD's option ("VerstakLines"; none when empty).
  std::string_view ppd;
  const PpdCustom* ppd_custom = nullptr;
};

// "5 to 250", "1.0 to 3.0 in steps of 0.1" as the range of a number.
std::string RangeText(const Setting& setting);
// "a, b or c": the names of the choices.
std::string ChoicesText(const Setting& setting);
// What a value may be, for a message of a missing one.
std::string AllowedText(const Setting& setting);
// The help with its range put in.
std::string HelpText(const Setting& setting);
// The choice of the given value; nullptr when there is none.
const Choice* ChoiceOf(const Setting& setting, long long value);
// The value as it is written: "63", "1.4", "fast".
std::string ValueText(const Setting& setting, long long value);

// Reads a value of the setting into value: a whole number, tenths (with a
// point or a comma, as the menus' fields take them), or the value of a
// choice named in any case. False with a message without the setting's name:
// "'251' is out of range (5 to 250)" for a number outside the range, "'abc'
// is not a number (5 to 250)" for any other text, "'x' is not one of a, b or
// c" for a name that is not a choice.
bool Parse(const Setting& setting, std::string_view text, long long& value, std::string& error);

// A number held to the setting's range, as the menus' fields hold what is
// typed.
constexpr long long Clamp(const Setting& setting, long long value) {
  return value < setting.low ? setting.low : value > setting.high ? setting.high : value;
}
// The range of a kTenths setting as numbers: 1.0 and 3.0.
constexpr double LowReal(const Setting& setting) {
  return static_cast<double>(setting.low) / 10.0;
}
constexpr double HighReal(const Setting& setting) {
  return static_cast<double>(setting.high) / 10.0;
}
constexpr double FallbackReal(const Setting& setting) {
  return static_cast<double>(setting.fallback) / 10.0;
}

// The text in lower case (ASCII letters only).
std::string Lower(std::string_view text);

}  // namespace setting
