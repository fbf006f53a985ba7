/*
 * Turns script text into a list of keys in one pass from left to right. Plain characters are
 * converted to code page 866, and a name in brackets is tried as a pause, a table entry, a
 * function key, a Ctrl letter and an Alt character, the first match winning. Anything unreadable
 * throws, so a caller gets the whole list or none of it.
 */
#include "platform/console/key_script.h"

#include <array>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "platform/console/key_layout.h"
#include "platform/cp866.h"

namespace platform::console {
namespace {

struct NamedKey {
  std::string_view name;
  BiosKey key;
};

constexpr std::array<NamedKey, 22> kNamedKeys = {{
    {"Enter", BiosKey::Char(kEnter)},
    {"Esc", BiosKey::Char(kEsc)},
    {"Tab", BiosKey::Char(kTab)},
    {"Backspace", BiosKey::Char(kBackspace)},
    {"Shift+Tab", BiosKey::Extended(kScanShiftTab)},
    {"Up", BiosKey::Extended(kScanUp)},
    {"Down", BiosKey::Extended(kScanDown)},
    {"Left", BiosKey::Extended(kScanLeft)},
    {"Right", BiosKey::Extended(kScanRight)},
    {"Home", BiosKey::Extended(kScanHome)},
    {"End", BiosKey::Extended(kScanEnd)},
    {"PgUp", BiosKey::Extended(kScanPgUp)},
    {"PgDn", BiosKey::Extended(kScanPgDn)},
    {"Ins", BiosKey::Extended(kScanIns)},
    {"Del", BiosKey::Extended(kScanDel)},
    {"Ctrl+Left", BiosKey::Extended(kScanCtrlLeft)},
    {"Ctrl+Right", BiosKey::Extended(kScanCtrlRight)},
    {"Ctrl+Home", BiosKey::Extended(kScanCtrlHome)},
    {"Ctrl+End", BiosKey::Extended(kScanCtrlEnd)},
    {"Ctrl+PgUp", BiosKey::Extended(kScanCtrlPgUp)},
    {"Ctrl+PgDn", BiosKey::Extended(kScanCtrlPgDn)},
    {"Space", BiosKey::Char(' ')},
}};

// "F1".."F10" with the scan code of F1 in the given group.
std::optional<BiosKey> FunctionKey(std::string_view name, std::uint8_t scan_f1) {
  // The length check limits the number to two digits, so it cannot overflow. A leading zero
  // passes: "F01" is F1.
  if (name.size() < 2 || name.size() > 3 || name[0] != 'F') return std::nullopt;
  int number = 0;
  for (const char c : name.substr(1)) {
    if (c < '0' || c > '9') return std::nullopt;
    number = number * 10 + (c - '0');
  }
  if (number < 1 || number > 10) return std::nullopt;
  // Counts on the ten scan codes of a group being consecutive, so F10 is scan_f1 + 9.
  return BiosKey::Extended(static_cast<std::uint8_t>(scan_f1 + number - 1));
}

// One character of the script in code page 866, or nothing.
std::optional<std::uint8_t> ScriptCharacter(std::string_view text) {
  std::size_t pos = 0;
  const auto ch = DecodeUtf8(text, pos);
  // Bytes left over after the first character mean the text is more than one key, as in "Alt+ab",
  // and it is refused.
  if (!ch || pos != text.size()) return std::nullopt;
  if (*ch < 0x80) return static_cast<std::uint8_t>(*ch);
  const auto code = UnicodeToCp866(*ch);
  // A character from outside ASCII must not turn into an ASCII key, so a code below 80h is
  // refused.
  if (!code || *code < 0x80) return std::nullopt;
  return code;
}

std::optional<ScriptKey> NamedScriptKey(std::string_view name) {
  if (name == "Idle") return ScriptKey{{}, true};
  if (name.starts_with("Pause ") && name.size() > 6) {
    int pause_ms = 0;
    for (const char c : name.substr(6)) {
      // The limit is tested before the multiplication: 10,000,000 may still take one more digit,
      // giving at most 100,000,009, which fits an int. The digit after that is refused.
      if (c < '0' || c > '9' || pause_ms > 10'000'000) return std::nullopt;
      pause_ms = pause_ms * 10 + (c - '0');
    }
    return ScriptKey{{}, true, pause_ms};
  }
  for (const NamedKey& named : kNamedKeys) {
    if (named.name == name) return ScriptKey{named.key};
  }
  // The empty prefix fits every name, but FunctionKey then wants an 'F' in front, so "Shift+F1"
  // fails there and is matched by its own prefix.
  for (const auto& [prefix, scan_f1] : {std::pair<std::string_view, std::uint8_t>{"", kScanF1},
                                        {"Shift+", kScanShiftF1},
                                        {"Ctrl+", kScanCtrlF1},
                                        {"Alt+", kScanAltF1}}) {
    if (name.starts_with(prefix)) {
      if (const auto key = FunctionKey(name.substr(prefix.size()), scan_f1)) return ScriptKey{*key};
    }
  }
  // Exactly one letter may follow "Ctrl+". Either case gives the same control code, 1 to 26:
  // Ctrl+Y and Ctrl+y are both 25.
  if (name.starts_with("Ctrl+") && name.size() == 6) {
    const char letter = name[5];
    if (letter >= 'A' && letter <= 'Z') return ScriptKey{BiosKey::Char(letter - 'A' + 1)};
    if (letter >= 'a' && letter <= 'z') return ScriptKey{BiosKey::Char(letter - 'a' + 1)};
  }
  // Function keys have been tried above, so "Alt+F1" does not get here, while "Alt+F" does, being
  // too short for FunctionKey.
  if (name.starts_with("Alt+")) {
    if (const auto c = ScriptCharacter(name.substr(4))) {
      if (const auto scan = AltScanCode(*c)) return ScriptKey{BiosKey::Extended(*scan)};
    }
  }
  return std::nullopt;
}

}  // namespace

std::vector<ScriptKey> ParseKeyScript(std::string_view script) {
  std::vector<ScriptKey> keys;
  std::size_t pos = 0;
  while (pos < script.size()) {
    if (script[pos] == '<') {
      // This test must come before the search for '>': "<<Enter>" is a '<' followed by the typed
      // characters "Enter>", not a key name.
      if (script.substr(pos, 2) == "<<") {
        keys.push_back({BiosKey::Char('<')});
        pos += 2;
        continue;
      }
      const std::size_t close = script.find('>', pos + 1);
      if (close == std::string_view::npos) {
        throw std::invalid_argument("key script: '<' without '>' in \"" + std::string(script) +
                                    "\"");
      }
      const std::string_view name = script.substr(pos + 1, close - pos - 1);
      const auto key = NamedScriptKey(name);
      if (!key) throw std::invalid_argument("key script: unknown key <" + std::string(name) + ">");
      keys.push_back(*key);
      pos = close + 1;
      continue;
    }
    // DecodeUtf8 moves pos past the character, so its start is kept for cutting out its bytes and
    // for the message.
    const std::size_t start = pos;
    if (!DecodeUtf8(script, pos)) {
      throw std::invalid_argument("key script: invalid UTF-8 at byte " + std::to_string(start));
    }
    const auto c = ScriptCharacter(script.substr(start, pos - start));
    if (!c) {
      throw std::invalid_argument("key script: no such key in code page 866: \"" +
                                  std::string(script.substr(start, pos - start)) + "\"");
    }
    keys.push_back({BiosKey::Char(*c)});
  }
  return keys;
}

}  // namespace platform::console
