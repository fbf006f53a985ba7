// Terminal byte sequences to BIOS keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/console/terminal_keys.h"

namespace platform::console {
namespace {

// The BIOS bytes ReadKey would give for the whole input (extended keys as 0
// and the scan code), the terminal having gone quiet after the last byte.
std::vector<int> BiosBytes(std::string_view input) {
  std::vector<int> bytes;
  while (!input.empty()) {
    // The flag says whether the terminal has gone quiet. Without it an unfinished sequence
    // consumes nothing, and the second call then forces a decision: a lone 0x1B becomes Esc only
    // there.
    ParsedKey parsed = ParseTerminalKey(input, false);
    if (parsed.consumed == 0) parsed = ParseTerminalKey(input, true);
    // Consuming nothing even when forced would repeat this loop forever, so it is reported and the
    // loop is left.
    if (parsed.consumed == 0) {
      ADD_FAILURE() << "no progress";
      break;
    }
    // Input can be consumed without giving a key, as with F11 or a focus report, so removing the
    // bytes does not depend on this test.
    if (parsed.key) {
      bytes.push_back(parsed.key->character);
      if (parsed.key->extended()) bytes.push_back(parsed.key->scan);
    }
    input.remove_prefix(parsed.consumed);
  }
  return bytes;
}

// The input is a std::string because the Ctrl+Space case holds a zero byte; built from a bare
// literal it would end up empty.
struct KeyCase {
  const char* name;
  std::string input;
  std::vector<int> bios;
};

// Some literals are split because a hex escape takes in as many hex digits as follow: "\x1Bd"
// would be one escape and not Esc and "d". In the xterm forms the number after the semicolon is
// the modifier: 2 is Shift, 3 is Alt and 5 is Ctrl, so "1;5D" is Ctrl+Left. A combination without
// a PC code falls back to the plain key, as Ctrl+Up gives 0x48. A broken sequence is dropped only
// up to the byte that breaks it, which is then read as a key of its own: "\x1B[1\x01" gives 1.
const KeyCase kCases[] = {
    {"letters and digits", "aZ9 ", {'a', 'Z', '9', ' '}},
    {"Enter is CR", "\r", {13}},
    {"Ctrl+J stays LF", "\n", {10}},
    {"Backspace as DEL", "\x7F", {8}},
    {"Backspace as ^H", "\x08", {8}},
    {"Tab", "\t", {9}},
    {"Ctrl+A and Ctrl+Z", "\x01\x1A", {1, 26}},
    {"Ctrl+Space", std::string("\0", 1), {0, 0x03}},
    {"lone Esc", "\x1B", {27}},
    {"Esc typed ahead of Enter", "\x1B\r", {27, 13}},
    {"Esc Esc", "\x1B\x1B", {27, 27}},
    {"Cyrillic small", "\xD0\xB0\xD1\x8F", {0xA0, 0xEF}},                  // а я
    {"Cyrillic capital", "\xD0\x81\xD0\x90\xD0\xAF", {0xF0, 0x80, 0x9F}},  // Ё А Я
    {"box drawing pasted", "\xE2\x95\x90", {0xCD}},                        // ═
    {"pictograph is no control key", "\xE2\x98\xBA", {}},                  // ☺
    {"character outside the code page", "\xE2\x82\xAC", {}},               // €
    {"stray continuation byte",
     "\x80"
     "a",
     {'a'}},
    {"UTF-8 cut off at the end", "\xD0", {}},
    {"xterm arrows", "\x1B[A\x1B[B\x1B[D\x1B[C", {0, 0x48, 0, 0x50, 0, 0x4B, 0, 0x4D}},
    {"SS3 arrows", "\x1BOA\x1BOB\x1BOD\x1BOC", {0, 0x48, 0, 0x50, 0, 0x4B, 0, 0x4D}},
    {"Home End (CSI, SS3)", "\x1B[H\x1B[F\x1BOH\x1BOF", {0, 0x47, 0, 0x4F, 0, 0x47, 0, 0x4F}},
    {"Home End (VT220, rxvt)",
     "\x1B[1~\x1B[4~\x1B[7~\x1B[8~",
     {0, 0x47, 0, 0x4F, 0, 0x47, 0, 0x4F}},
    {"Ins Del PgUp PgDn", "\x1B[2~\x1B[3~\x1B[5~\x1B[6~", {0, 0x52, 0, 0x53, 0, 0x49, 0, 0x51}},
    {"F1..F4 (SS3)", "\x1BOP\x1BOQ\x1BOR\x1BOS", {0, 0x3B, 0, 0x3C, 0, 0x3D, 0, 0x3E}},
    {"F1..F5 (VT220)",
     "\x1B[11~\x1B[12~\x1B[13~\x1B[14~\x1B[15~",
     {0, 0x3B, 0, 0x3C, 0, 0x3D, 0, 0x3E, 0, 0x3F}},
    {"F6..F10",
     "\x1B[17~\x1B[18~\x1B[19~\x1B[20~\x1B[21~",
     {0, 0x40, 0, 0x41, 0, 0x42, 0, 0x43, 0, 0x44}},
    {"F1..F5 (Linux console)", "\x1B[[A\x1B[[E", {0, 0x3B, 0, 0x3F}},
    {"F11 F12 are no BIOS keys", "\x1B[23~\x1B[24~", {}},
    {"Shift+Tab", "\x1B[Z", {0, 0x0F}},
    {"Ctrl+Left Ctrl+Right (xterm)", "\x1B[1;5D\x1B[1;5C", {0, 0x73, 0, 0x74}},
    {"Ctrl+Left Ctrl+Right (rxvt)", "\x1BOd\x1BOc", {0, 0x73, 0, 0x74}},
    {"Ctrl+Left (old xterm SS3)", "\x1BO5D", {0, 0x73}},
    {"Shift+arrows are arrows", "\x1B[1;2A\x1B[b", {0, 0x48, 0, 0x50}},
    {"Ctrl+Up has no PC code", "\x1B[1;5A", {0, 0x48}},
    {"Ctrl+Home Ctrl+End Ctrl+PgUp Ctrl+PgDn",
     "\x1B[1;5H\x1B[1;5F\x1B[5;5~\x1B[6^",
     {0, 0x77, 0, 0x75, 0, 0x84, 0, 0x76}},
    {"Shift Ctrl Alt with F1", "\x1B[1;2P\x1B[1;5P\x1B[1;3P", {0, 0x54, 0, 0x5E, 0, 0x68}},
    {"Alt+F10", "\x1B[21;3~", {0, 0x71}},
    {"Alt+letters",
     "\x1B"
     "d\x1B"
     "D\x1Bq",
     {0, 0x20, 0, 0x20, 0, 0x10}},
    {"Alt+Cyrillic letter by its key", "\x1B\xD0\xB2", {0, 0x20}},  // Alt+в = Alt+D
    {"Alt+digits",
     "\x1B"
     "1\x1B"
     "0\x1B-",
     {0, 0x78, 0, 0x81, 0, 0x82}},
    {"Alt+O typed alone", "\x1BO", {0, 0x18}},
    {"keypad application mode", "\x1BOp\x1BOy\x1BOM\x1BOk", {'0', '9', 13, '+'}},
    {"focus and private reports ignored",
     "\x1B[I\x1B[?1;2c"
     "a",
     {'a'}},
    {"cut-off CSI is Esc then its text", "\x1B[", {27, '['}},
    {"broken CSI dropped", "\x1B[1\x01", {1}},
};

TEST(ConsoleTerminalKeys, TranslatesSequencesToBiosBytes) {
  for (const KeyCase& c : kCases) {
    // The case name is printed on failure, since the raw input is mostly control bytes.
    EXPECT_EQ(BiosBytes(c.input), c.bios) << c.name;
  }
}

// Guards against deciding too early when a sequence arrives in pieces. "\x1BO" could still become
// an arrow, and a premature answer would turn it into Alt+O and leave the rest to be read as text.
TEST(ConsoleTerminalKeys, WaitsForTheRestOfASequence) {
  // The last prefix combines both kinds of waiting: Esc for Alt, and then the first half of a
  // two-byte Cyrillic letter.
  for (const std::string prefix :
       {"\x1B", "\x1B[", "\x1B[1;5", "\x1BO", "\x1B[[", "\xD0", "\xE2\x95", "\x1B\xD0"}) {
    // Zero consumed tells the caller to keep the bytes and call again with more.
    EXPECT_EQ(ParseTerminalKey(prefix, false).consumed, 0u) << prefix;
  }
}

}  // namespace
}  // namespace platform::console
