// The keyboard as the program sees it: the two-byte protocol of extended
// keys and the emulated Caps Lock and Russian layout states.
#include <gtest/gtest.h>

#include <deque>

#include "platform/console/console_state.h"
#include "platform/keyboard.h"

namespace platform::console {
namespace {

// One key as typed, the two status bytes in force, and the character that should come out.
struct LockCase {
  const char* name;
  std::uint8_t typed;  // code page 866, as the terminal delivers it
  std::uint8_t status_417;
  std::uint8_t status_418;
  std::uint8_t delivered;
};

constexpr std::uint8_t kCaps = kCapsLockBit;
constexpr std::uint8_t kRussian = kRussianLayoutBit;

// The two translations run in a fixed order, layout first and Caps Lock second. With both in force
// в (0xA2) becomes "d" and then "D", while ж becomes ";", which has no capital and stays.
const LockCase kLockCases[] = {
    {"no locks: as typed", 'd', 0, kRussian, 'd'},
    {"Caps: small Latin to capital", 'd', kCaps, kRussian, 'D'},
    {"Caps: capital Latin (Shift) to small", 'D', kCaps, kRussian, 'd'},
    {"Caps: digits unchanged", '7', kCaps, kRussian, '7'},
    {"Caps: Cyrillic a..p", 0xA2, kCaps, kRussian, 0x82},     // в -> В
    {"Caps: Cyrillic r..ya", 0xEF, kCaps, kRussian, 0x9F},    // я -> Я
    {"Caps: capital Cyrillic", 0x90, kCaps, kRussian, 0xE0},  // Р -> р
    {"Caps: yo", 0xF1, kCaps, kRussian, 0xF0},                // ё -> Ё
    {"Caps: box drawing unchanged", 0xCD, kCaps, kRussian, 0xCD},
    {"Latin layout: Cyrillic letter is its key's Latin letter", 0xA2, 0, 0, 'd'},  // в
    {"Latin layout: capital", 0x82, 0, 0, 'D'},                                    // В
    {"Latin layout: first and last keys", 0xA9, 0, 0, 'q'},                        // й
    {"Latin layout: ya", 0xEF, 0, 0, 'z'},                                         // я
    {"Latin layout: kha is the bracket key", 0xE5, 0, 0, '['},                     // х
    {"Latin layout: capital zhe is the colon", 0x86, 0, 0, ':'},                   // Ж
    {"Latin layout: yo is the backquote key", 0xF1, 0, 0, '`'},                    // ё
    {"Latin layout: Latin unchanged", 'd', 0, 0, 'd'},
    {"both: в as D with Caps on", 0xA2, kCaps, 0, 'D'},
    {"both: В (Shift) as small d", 0x82, kCaps, 0, 'd'},
    {"both: ж stays a semicolon", 0xA6, kCaps, 0, ';'},
    {"other bits of 418h keep the Russian layout off", 0xA2, 0, 0x03, 'd'},
    {"other bits of 417h do not shift", 'd', 0x3F, kRussian, 'd'},
};

TEST(ConsoleKeyboard, AppliesLockStates) {
  for (const LockCase& c : kLockCases) {
    // Whole keys are compared, so the result must also still be an ordinary character key.
    EXPECT_EQ(ApplyLockStates(BiosKey::Char(c.typed), c.status_417, c.status_418),
              BiosKey::Char(c.delivered))
        << c.name;
  }
}

// 0x20 here is the scan code of Alt+D, not a character. Caps Lock is on and the Russian layout
// off, so both translations would apply if the key were an ordinary one.
TEST(ConsoleKeyboard, ExtendedKeysIgnoreLockStates) {
  EXPECT_EQ(ApplyLockStates(BiosKey::Extended(0x20), kCaps, 0), BiosKey::Extended(0x20));
}

// A keyboard that has a few keys.
class FakeKeyboard : public FrontEnd {
 public:
  void Refresh() override { ++refreshes; }
  // Takes the front key without looking whether there is one, so a test must queue at least as
  // many keys as it makes the console read.
  BiosKey WaitKey() override {
    const BiosKey key = keys.front();
    keys.pop_front();
    return key;
  }
  bool KeyWaiting() override { return !keys.empty(); }
  void Bell() override {}
  void Delay(int) override {}

  std::deque<BiosKey> keys;
  int refreshes = 0;
};

// Runs the reading functions against the fake keyboard. The front end is shared by the whole
// process, so it has to be set and taken back around every test.
class ConsoleKeyboardRead : public ::testing::Test {
 protected:
  void SetUp() override {
    // The console gets a pointer to a member of this fixture, and TearDown withdraws it before the
    // fixture is destroyed.
    InstallFrontEnd(&keyboard_);
    ResetConsole(false);
  }
  void TearDown() override { InstallFrontEnd(nullptr); }
  FakeKeyboard keyboard_;
};

TEST_F(ConsoleKeyboardRead, ExtendedKeyIsZeroThenScanCode) {
  keyboard_.keys = {BiosKey::Extended(0x48), BiosKey::Char('x')};
  EXPECT_EQ(ReadKey(), 0);
  EXPECT_TRUE(KeyPressed());  // the scan code waits
  // The second half comes from the key already taken: two queued keys satisfy three reads.
  EXPECT_EQ(ReadKey(), 0x48);
  EXPECT_EQ(ReadKey(), 'x');
  EXPECT_FALSE(KeyPressed());
}

TEST_F(ConsoleKeyboardRead, BiosKeyComesWithItsScanCode) {
  // Ctrl+2 is an extended key whose scan code follows a zero like any other.
  keyboard_.keys = {BiosKey::Extended(kScanUp), BiosKey::Char('x'), BiosKey::Extended(kScanCtrl2),
                    BiosKey::Char(kEnter)};
  // Unlike ReadKey, one call returns the whole key, with no second call for the scan code.
  EXPECT_EQ(ReadBiosKey(), BiosKey::Extended(kScanUp));
  EXPECT_EQ(ReadBiosKey(), BiosKey::Char('x'));
  EXPECT_EQ(ReadBiosKey(), BiosKey::Extended(kScanCtrl2));
  EXPECT_EQ(ReadBiosKey(), BiosKey::Char(kEnter));
  EXPECT_FALSE(KeyPressed());  // no scan code is left behind
}

TEST_F(ConsoleKeyboardRead, ShowsTheScreenBeforeWaiting) {
  keyboard_.keys = {BiosKey::Char('x')};
  ReadKey();
  // A single read refreshes once and a poll refreshes once more, so a program that only polls
  // KeyPressed still has its output shown.
  EXPECT_EQ(keyboard_.refreshes, 1);
  KeyPressed();
  EXPECT_EQ(keyboard_.refreshes, 2);
}

TEST_F(ConsoleKeyboardRead, StatusBytesActAtTheMomentOfReading) {
  keyboard_.keys = {BiosKey::Char(0xA2), BiosKey::Char(0xA2)};  // в в
  // The accessors return references to shared bytes, so the old values are kept and put back by
  // hand.
  const std::uint8_t saved_417 = KeyboardStatus417();
  const std::uint8_t saved_418 = KeyboardStatus418();
  KeyboardStatus417() = 0x40;
  KeyboardStatus418() = 0;
  EXPECT_EQ(ReadKey(), 'D');
  // The second key was queued before this change and still arrives as 0xA2, which shows that
  // translation happens on reading and not on queuing.
  KeyboardStatus417() = saved_417;
  KeyboardStatus418() = saved_418;
  EXPECT_EQ(ReadKey(), 0xA2);
}

}  // namespace
}  // namespace platform::console
