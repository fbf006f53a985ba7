/*
 * Feeds scripted key presses to ReadMenuKey and checks the one character it returns. MenuKeyOf
 * starts the script, runs the reader on it and hands back the result, so a case is just the keys
 * and the expected character.
 */
#include "menus/menu_key.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/scripted.h"

namespace {

namespace scripted = platform::scripted;

// Runs ReadMenuKey on a script; '\0' when it was still waiting at the end.
char MenuKeyOf(const std::string& keys) {
  scripted::Start(keys);
  char key = '\0';
  scripted::Run([&] { key = ReadMenuKey(); });
  return key;
}

TEST(MenuKeyTest, KeysOfTheMenus) {
  struct Case {
    const char* keys;
    char menu_key;
  };
  // A cursor key comes back as the digit that shares its key on the numeric pad.
  for (const Case& c :
       {Case{"<Up>", '8'}, Case{"<Down>", '2'}, Case{"<Left>", '4'}, Case{"<Right>", '6'},
        Case{"<Home>", '7'}, Case{"<End>", '1'}, Case{"<PgUp>", '9'}, Case{"<PgDn>", '3'},
        Case{"<Enter>", 'R'}, Case{"<F1>", 'H'}}) {
    EXPECT_EQ(MenuKeyOf(c.keys), c.menu_key) << c.keys;
  }
}

TEST(MenuKeyTest, OtherKeysAreIgnored) {
  struct Case {
    const char* keys;
  };
  // "8", "2", "R" and "H" are themselves codes that other keys return; typed as plain characters
  // they must not count.
  for (const Case& c :
       {Case{"<Esc>"}, Case{"x"}, Case{"8"}, Case{"2"}, Case{"R"}, Case{"H"}, Case{"<Tab>"},
        Case{"<Space>"}, Case{"<Alt+D>"}, Case{"<Ctrl+Left>"}, Case{"<Ins>"}, Case{"<Del>"},
        Case{"<F2>"}, Case{"<F10>"}, Case{"<Shift+Tab>"}, Case{"<Ctrl+Home>"}, Case{"<Alt+F1>"}}) {
    EXPECT_EQ(MenuKeyOf(c.keys), '\0') << c.keys;
  }
  // Ignored keys are passed over until a menu key comes.
  EXPECT_EQ(MenuKeyOf("x8<Esc><Alt+D><Del><F2><PgDn><Up>"), '3');
}

}  // namespace
