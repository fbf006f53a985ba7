#include "platform/console/terminal_keys.h"

#include <array>
#include <cstdint>

#include "platform/console/key_layout.h"
#include "platform/cp866.h"

namespace platform::console {
namespace {

// Modifier bits of an xterm sequence: the parameter is 1 + these.
constexpr int kShift = 1;
constexpr int kAlt = 2;
constexpr int kCtrl = 4;

// Keys of the editing and cursor block, as the PC delivers them plain and
// with Ctrl (0 where the PC has no Ctrl code and sends the plain key).
struct CursorKey {
  std::uint8_t plain;
  std::uint8_t ctrl;
};

constexpr CursorKey kUp = {kScanUp, 0};
constexpr CursorKey kDown = {kScanDown, 0};
constexpr CursorKey kLeft = {kScanLeft, kScanCtrlLeft};
constexpr CursorKey kRight = {kScanRight, kScanCtrlRight};
constexpr CursorKey kHome = {kScanHome, kScanCtrlHome};
constexpr CursorKey kEnd = {kScanEnd, kScanCtrlEnd};
constexpr CursorKey kPgUp = {kScanPgUp, kScanCtrlPgUp};
constexpr CursorKey kPgDn = {kScanPgDn, kScanCtrlPgDn};
constexpr CursorKey kIns = {kScanIns, 0};
constexpr CursorKey kDel = {kScanDel, 0};

BiosKey CursorBiosKey(CursorKey key, int modifiers) {
  if ((modifiers & kCtrl) != 0 && key.ctrl != 0) return BiosKey::Extended(key.ctrl);
  return BiosKey::Extended(key.plain);
}

// F1..F10 (number 1..10) with Shift, Ctrl or Alt as the PC codes them.
BiosKey FunctionBiosKey(int number, int modifiers) {
  const auto offset = static_cast<std::uint8_t>(number - 1);
  if ((modifiers & kAlt) != 0) return BiosKey::Extended(kScanAltF1 + offset);
  if ((modifiers & kCtrl) != 0) return BiosKey::Extended(kScanCtrlF1 + offset);
  if ((modifiers & kShift) != 0) return BiosKey::Extended(kScanShiftF1 + offset);
  return BiosKey::Extended(kScanF1 + offset);
}

// Final letters shared by CSI and SS3 sequences ("ESC [ A", "ESC O A").
std::optional<BiosKey> LetterFinalKey(char final, int modifiers) {
  switch (final) {
    case 'A':
      return CursorBiosKey(kUp, modifiers);
    case 'B':
      return CursorBiosKey(kDown, modifiers);
    case 'C':
      return CursorBiosKey(kRight, modifiers);
    case 'D':
      return CursorBiosKey(kLeft, modifiers);
    case 'H':
      return CursorBiosKey(kHome, modifiers);
    case 'F':
      return CursorBiosKey(kEnd, modifiers);
    case 'P':
      return FunctionBiosKey(1, modifiers);  // F1 (xterm, VT100 PF1)
    case 'Q':
      return FunctionBiosKey(2, modifiers);  // F2
    case 'R':
      return FunctionBiosKey(3, modifiers);  // F3
    case 'S':
      return FunctionBiosKey(4, modifiers);  // F4
    default:
      return std::nullopt;
  }
}

// "ESC [ n ~" sequences (VT220 editing keys and function keys).
std::optional<BiosKey> TildeKey(int number, int modifiers) {
  switch (number) {
    case 1:
      return CursorBiosKey(kHome, modifiers);  // Find / Home
    case 2:
      return CursorBiosKey(kIns, modifiers);
    case 3:
      return CursorBiosKey(kDel, modifiers);
    case 4:
      return CursorBiosKey(kEnd, modifiers);  // Select / End
    case 5:
      return CursorBiosKey(kPgUp, modifiers);
    case 6:
      return CursorBiosKey(kPgDn, modifiers);
    case 7:
      return CursorBiosKey(kHome, modifiers);  // rxvt Home
    case 8:
      return CursorBiosKey(kEnd, modifiers);  // rxvt End
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:  // F1..F5
      return FunctionBiosKey(number - 10, modifiers);
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:  // F6..F10
      return FunctionBiosKey(number - 11, modifiers);
    default:
      return std::nullopt;  // F11, F12 and beyond: not on a PC BIOS keyboard
  }
}

// "ESC O x" keypad keys in application mode.
std::optional<BiosKey> KeypadKey(char final) {
  if (final >= 'p' && final <= 'y')
    return BiosKey::Char(static_cast<std::uint8_t>('0' + final - 'p'));
  switch (final) {
    case 'M':
      return BiosKey::Char(kEnter);  // keypad Enter
    case 'j':
      return BiosKey::Char('*');
    case 'k':
      return BiosKey::Char('+');
    case 'l':
      return BiosKey::Char(',');
    case 'm':
      return BiosKey::Char('-');
    case 'n':
      return BiosKey::Char('.');
    case 'o':
      return BiosKey::Char('/');
    case 'X':
      return BiosKey::Char('=');
    default:
      return std::nullopt;
  }
}

// rxvt: "ESC [ a".."ESC [ d" are Shift+arrows, "ESC O a".."ESC O d" Ctrl+arrows.
std::optional<BiosKey> RxvtArrow(char final, int modifiers) {
  switch (final) {
    case 'a':
      return CursorBiosKey(kUp, modifiers);
    case 'b':
      return CursorBiosKey(kDown, modifiers);
    case 'c':
      return CursorBiosKey(kRight, modifiers);
    case 'd':
      return CursorBiosKey(kLeft, modifiers);
    default:
      return std::nullopt;
  }
}

// The numbers of "1;5" in a parameter string; missing ones are 1.
struct Parameters {
  int first = 1;
  int modifiers = 0;  // bits kShift, kAlt, kCtrl
  bool first_given = false;
};

Parameters ParseParameters(std::string_view text) {
  Parameters parameters;
  std::array<int, 2> numbers = {-1, -1};
  std::size_t index = 0;
  for (const char c : text) {
    if (c == ';') {
      if (++index >= numbers.size()) break;
    } else if (c >= '0' && c <= '9') {
      int& number = numbers[index];
      number = (number < 0 ? 0 : number) * 10 + (c - '0');
      if (number > 9999) number = 9999;
    }
  }
  if (numbers[0] >= 0) {
    parameters.first = numbers[0];
    parameters.first_given = true;
  }
  if (numbers[1] >= 1) parameters.modifiers = (numbers[1] - 1) & (kShift | kAlt | kCtrl);
  return parameters;
}

// "ESC [" ... final byte. The input starts with ESC [.
ParsedKey ParseCsi(std::string_view input, bool input_complete) {
  // The Linux console's F1..F5: ESC [ [ A .. ESC [ [ E.
  if (input.size() >= 3 && input[2] == '[') {
    if (input.size() == 3) {
      if (!input_complete) return {0, std::nullopt};
      return {1, BiosKey::Char(kEsc)};
    }
    const char final = input[3];
    if (final >= 'A' && final <= 'E') return {4, FunctionBiosKey(final - 'A' + 1, 0)};
    return {4, std::nullopt};
  }
  std::size_t pos = 2;
  while (pos < input.size() && input[pos] >= 0x30 && input[pos] <= 0x3F) ++pos;  // parameters
  const std::size_t parameters_end = pos;
  while (pos < input.size() && input[pos] >= 0x20 && input[pos] <= 0x2F) ++pos;  // intermediates
  if (pos == input.size()) {
    // Cut off: wait for the rest, or, when nothing more comes, it was Esc.
    if (!input_complete) return {0, std::nullopt};
    return {1, BiosKey::Char(kEsc)};
  }
  const char final = input[pos];
  if (final < 0x40 || final > 0x7E) return {pos, std::nullopt};  // broken sequence: drop it
  const std::size_t consumed = pos + 1;
  if (parameters_end != pos) return {consumed, std::nullopt};  // intermediates: nothing of ours
  const std::string_view parameter_text = input.substr(2, parameters_end - 2);
  if (!parameter_text.empty() && (parameter_text[0] < '0' || parameter_text[0] > ';')) {
    return {consumed, std::nullopt};  // private sequences ("ESC [ ? ...", "ESC [ < ...")
  }
  const Parameters parameters = ParseParameters(parameter_text);
  switch (final) {
    case '~':
      return {consumed, TildeKey(parameters.first, parameters.modifiers)};
    case '^':
      return {consumed, TildeKey(parameters.first, kCtrl)};  // rxvt Ctrl+key
    case '@':
      return {consumed, TildeKey(parameters.first, kCtrl | kShift)};  // rxvt
    case 'Z':
      return {consumed, BiosKey::Extended(kScanShiftTab)};  // back tab
    case 'a':
    case 'b':
    case 'c':
    case 'd':
      return {consumed, RxvtArrow(final, kShift)};
    default:
      return {consumed, LetterFinalKey(final, parameters.modifiers)};
  }
}

// "ESC O" [modifier digits] final byte. The input starts with ESC O.
ParsedKey ParseSs3(std::string_view input, bool input_complete) {
  std::size_t pos = 2;
  while (pos < input.size() && input[pos] >= '0' && input[pos] <= '9') ++pos;
  if (pos == input.size()) {
    if (!input_complete) return {0, std::nullopt};
    if (pos == 2) return {2, BiosKey::Extended(*AltScanCode('O'))};  // Alt+O typed alone
    return {1, BiosKey::Char(kEsc)};
  }
  const char final = input[pos];
  const std::size_t consumed = pos + 1;
  int modifiers = 0;
  if (pos > 2)
    modifiers = (ParseParameters(input.substr(2, pos - 2)).first - 1) & (kShift | kAlt | kCtrl);
  if (const auto key = LetterFinalKey(final, modifiers)) return {consumed, key};
  if (const auto key = KeypadKey(final)) return {consumed, key};
  if (const auto key = RxvtArrow(final, kCtrl)) return {consumed, key};
  if (final < 0x20 || final > 0x7E) return {pos, std::nullopt};
  return {consumed, std::nullopt};
}

// Length of the UTF-8 sequence a lead byte starts; 0 for a byte that cannot
// start one.
std::size_t Utf8Length(unsigned char lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

// A UTF-8 character: its code page 866 code when the code page has it as a
// printable character (so that a pasted pictograph never becomes a control
// key). input starts with a lead byte.
ParsedKey ParseUtf8(std::string_view input, bool input_complete, std::size_t start = 0) {
  const std::size_t length = Utf8Length(static_cast<unsigned char>(input[start]));
  if (length == 0) return {start + 1, std::nullopt};
  if (input.size() - start < length) {
    for (std::size_t i = start + 1; i < input.size(); ++i) {
      if ((static_cast<unsigned char>(input[i]) & 0xC0) != 0x80) return {i, std::nullopt};
    }
    if (!input_complete) return {0, std::nullopt};
    return {input.size(), std::nullopt};
  }
  std::size_t pos = start;
  const auto ch = DecodeUtf8(input, pos);
  if (!ch) return {start + 1, std::nullopt};
  const auto code = UnicodeToCp866(*ch);
  if (!code || *code < 0x80) return {pos, std::nullopt};
  return {pos, BiosKey::Char(*code)};
}

// ESC and what follows it. The input starts with ESC.
ParsedKey ParseEscape(std::string_view input, bool input_complete) {
  if (input.size() == 1) {
    if (!input_complete) return {0, std::nullopt};
    return {1, BiosKey::Char(kEsc)};
  }
  const char second = input[1];
  if (second == '[') return ParseCsi(input, input_complete);
  if (second == 'O') return ParseSs3(input, input_complete);
  const auto second_byte = static_cast<unsigned char>(second);
  if (second_byte >= 0x80) {
    // Alt with a Cyrillic letter: the scan code of its key.
    const ParsedKey letter = ParseUtf8(input, input_complete, 1);
    if (letter.consumed == 0) return letter;
    if (letter.key) {
      if (const auto scan = AltScanCode(letter.key->character)) {
        return {letter.consumed, BiosKey::Extended(*scan)};
      }
    }
    return {1, BiosKey::Char(kEsc)};
  }
  if (const auto scan = AltScanCode(second_byte)) return {2, BiosKey::Extended(*scan)};
  // Esc followed by another key typed ahead (Esc Enter, Esc Esc, ...).
  return {1, BiosKey::Char(kEsc)};
}

}  // namespace

ParsedKey ParseTerminalKey(std::string_view input, bool input_complete) {
  if (input.empty()) return {0, std::nullopt};
  const auto first = static_cast<unsigned char>(input[0]);
  switch (first) {
    case 0x1B:
      return ParseEscape(input, input_complete);
    case 0x00:
      return {1, BiosKey::Extended(kScanCtrl2)};  // Ctrl+Space, Ctrl+@
    case 0x7F:
      return {1, BiosKey::Char(kBackspace)};  // Backspace (DEL)
    case 0x0A:
      return {1, BiosKey::Char(0x0A)};  // Ctrl+J
    default:
      break;
  }
  if (first < 0x80) return {1, BiosKey::Char(first)};  // text, Enter, Tab, ^H, Ctrl+letters
  return ParseUtf8(input, input_complete);
}

}  // namespace platform::console
