// Key scripts of the scripted console.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/console/key_script.h"

namespace platform::console {
namespace {

// Flattens a parsed script into plain numbers, so that an expected result can be written as a
// short list. An ordinary key adds its character; an extended one adds 0 and then its scan code,
// as <F1> adds 0, 0x3B.
std::vector<int> BiosBytes(const std::string& script) {
  std::vector<int> bytes;
  for (const ScriptKey& key : ParseKeyScript(script)) {
    if (key.idle) {
      // An idle mark turns negative, which keeps it apart from key bytes. The offset of one
      // matters for a zero pause: <Idle> gives -1, not the 0 that begins an extended key, and
      // <Pause 3000> gives -3001.
      bytes.push_back(-1 - key.pause_ms);
      continue;
    }
    bytes.push_back(key.key.character);
    if (key.key.extended()) bytes.push_back(key.key.scan);
  }
  return bytes;
}

struct ScriptCase {
  const char* script;
  std::vector<int> bios;
};

// A doubled "<" types one "<", so "<<F1>" is four characters and no function key, while a lone ">"
// needs no doubling.
const ScriptCase kScriptCases[] = {
    {"abc", {'a', 'b', 'c'}},
    {"<Enter><Esc><Tab><Backspace><Space>", {13, 27, 9, 8, ' '}},
    {"<F1><F10><Shift+F1><Ctrl+F2><Alt+F10>", {0, 0x3B, 0, 0x44, 0, 0x54, 0, 0x5F, 0, 0x71}},
    {"<Up><Down><Left><Right>", {0, 0x48, 0, 0x50, 0, 0x4B, 0, 0x4D}},
    {"<Home><End><PgUp><PgDn><Ins><Del>", {0, 0x47, 0, 0x4F, 0, 0x49, 0, 0x51, 0, 0x52, 0, 0x53}},
    {"<Shift+Tab><Ctrl+Left><Ctrl+Right>", {0, 0x0F, 0, 0x73, 0, 0x74}},
    {"<Ctrl+Home><Ctrl+End><Ctrl+PgUp><Ctrl+PgDn>", {0, 0x77, 0, 0x75, 0, 0x84, 0, 0x76}},
    {"<Ctrl+Y><Ctrl+a><Ctrl+Z>", {25, 1, 26}},
    {"<Alt+D><Alt+x><Alt+1>", {0, 0x20, 0, 0x2D, 0, 0x78}},
    {"<Alt+в>", {0, 0x20}},                           // the D key
    {"Яна ёж", {0x9F, 0xAD, 0xA0, ' ', 0xF1, 0xA6}},  // code page 866
    {"<<F1>", {'<', 'F', '1', '>'}},
    {"a>b", {'a', '>', 'b'}},
    {"x<Idle><Esc>", {'x', -1, 27}},
    {"<Pause 3000>x", {-3001, 'x'}},
    {"", {}},
};

TEST(ConsoleKeyScript, ParsesKeys) {
  for (const ScriptCase& c : kScriptCases) EXPECT_EQ(BiosBytes(c.script), c.bios) << c.script;
}

TEST(ConsoleKeyScript, RejectsWhatItCannotType) {
  // Key names are case-sensitive, hence "<enter>" fails although <Ctrl+a> and <Ctrl+Y> both work.
  for (const char* script : {"<F11>", "<F0>", "<Ctrl+1>", "<Alt+!>", "<enter>", "abc<Enter", "€",
                             "\xFF", "<>", "<Pause >", "<Pause 3s>"}) {
    EXPECT_THROW(ParseKeyScript(script), std::invalid_argument) << script;
  }
}

}  // namespace
}  // namespace platform::console
