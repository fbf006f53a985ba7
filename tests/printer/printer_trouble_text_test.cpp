// The row under the not-ready box: the port, where it goes and why, in the
// box's 38 characters.
#include "printer/printer_trouble_text.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

namespace {

using platform::PrinterCondition;
using platform::PrinterFault;
using platform::PrinterTrouble;

// Checks the wording and length of the one-line printer trouble message against a table of
// expected rows. Trouble() fills the fields that every case sets, and With() then adds the one
// detail a particular fault needs, such as an errno value, exit status or signal number. The first
// test renders each row at width 38 and the second renders a long path with no width given.
// Details that a case doesn't set keep the defaults of PrinterTrouble.
PrinterTrouble Trouble(PrinterCondition condition, PrinterFault fault, const char* target,
                       bool command = false) {
  PrinterTrouble trouble;
  trouble.condition = condition;
  trouble.fault = fault;
  trouble.port = "LPT1";
  trouble.target = target;
  trouble.command = command;
  return trouble;
}

struct TextCase {
  PrinterTrouble trouble;
  const char* text;  // in 38 characters
};

// Takes the trouble by value, so the change lands on a copy that is returned and can be used
// directly inside the table's initializer. The plain function pointer accepts only lambdas without
// captures.
PrinterTrouble With(PrinterTrouble trouble, void (*change)(PrinterTrouble&)) {
  change(trouble);
  return trouble;
}

constexpr auto kFailed = PrinterCondition::kFailed;

// The same errno can read differently by fault: ENOENT is a missing device for kCannotOpen but a
// missing program for kCannotStart. An errno without wording of its own falls back to its number,
// as 1234 does. An empty target drops out together with its colon. In the long path case the
// prefix takes 6 characters, the separator 2 and the reason 18, which leaves 12 for the path:
// three dots and its last 9 characters.
const TextCase kTextCases[] = {
    {With(Trouble(kFailed, PrinterFault::kCannotOpen, "/dev/usb/lp0"),
          [](PrinterTrouble& t) { t.error_number = ENOENT; }),
     "LPT1: /dev/usb/lp0: нет устройства"},
    {With(Trouble(kFailed, PrinterFault::kWriteFailed, "~/out.prn"),
          [](PrinterTrouble& t) { t.error_number = ENOSPC; }),
     "LPT1: ~/out.prn: нет места на диске"},
    {With(Trouble(kFailed, PrinterFault::kExitStatus, "lp", true),
          [](PrinterTrouble& t) { t.exit_status = 1; }),
     "LPT1: lp завершилась с кодом 1"},
    {With(Trouble(kFailed, PrinterFault::kKilled, "lp", true),
          [](PrinterTrouble& t) { t.signal_number = 9; }),
     "LPT1: lp прервана сигналом 9"},
    {With(Trouble(kFailed, PrinterFault::kUnread, "lp", true),
          [](PrinterTrouble& t) { t.unread_bytes = 4096; }),
     "LPT1: lp не прочла 4096 байт"},
    {With(Trouble(kFailed, PrinterFault::kCannotStart, "lpr", true),
          [](PrinterTrouble& t) { t.error_number = ENOENT; }),
     "LPT1: lpr: нет такой программы"},
    {With(Trouble(kFailed, PrinterFault::kWriteFailed, "/tmp/fifo"),
          [](PrinterTrouble& t) { t.error_number = EPIPE; }),
     "LPT1: /tmp/fifo: канал закрыт"},
    {With(Trouble(kFailed, PrinterFault::kWriteFailed, "/x"),
          [](PrinterTrouble& t) { t.error_number = 1234; }),
     "LPT1: /x: ошибка 1234"},
    // A long path keeps its end.
    {With(Trouble(kFailed, PrinterFault::kWriteFailed, "/home/user/printouts/2026/dec/out.prn"),
          [](PrinterTrouble& t) { t.error_number = ENOSPC; }),
     "LPT1: ...c/out.prn: нет места на диске"},
    {Trouble(PrinterCondition::kBusy, PrinterFault::kNone, "/dev/usb/lp0"),
     "LPT1: /dev/usb/lp0: принтер занят"},
    {Trouble(PrinterCondition::kBusy, PrinterFault::kNone, ""), "LPT1: принтер занят"},
    {With(Trouble(PrinterCondition::kNotReady, PrinterFault::kNone, "/dev/lp0"),
          [](PrinterTrouble& t) { t.status_flags = 0x20; }),
     "LPT1: /dev/lp0: нет бумаги"},
    {With(Trouble(PrinterCondition::kNotReady, PrinterFault::kNone, "/dev/lp0"),
          [](PrinterTrouble& t) { t.status_flags = 0x08; }),
     "LPT1: /dev/lp0: принтер не на связи"},
    {Trouble(PrinterCondition::kNoPrinter, PrinterFault::kNone, ""), "LPT1: порт не подключён"},
};

// Counts code points by skipping UTF-8 continuation bytes, those of the form 10xxxxxx. A Cyrillic
// letter takes two bytes but counts once, so size() would overstate the width of these rows.
std::size_t Characters(const std::string& utf8) {
  std::size_t count = 0;
  for (const char byte : utf8) count += (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
  return count;
}

TEST(PrinterTroubleTextTest, SaysThePortWhereAndWhyInTheBoxWidth) {
  for (const TextCase& c : kTextCases) {
    const std::string text = PrinterTroubleText(c.trouble, 38);
    // Both checks are non-fatal, so one wrong row doesn't hide the rows after it.
    EXPECT_EQ(text, c.text);
    EXPECT_LE(Characters(text), 38u) << text;
  }
}

TEST(PrinterTroubleTextTest, WithoutAWidthNothingIsShortened) {
  const PrinterTrouble trouble =
      With(Trouble(kFailed, PrinterFault::kWriteFailed, "/home/user/printouts/2026/dec/out.prn"),
           [](PrinterTrouble& t) { t.error_number = ENOSPC; });
  // The full row is 63 characters, well past the box width, so any shortening would show here.
  EXPECT_EQ(PrinterTroubleText(trouble),
            "LPT1: /home/user/printouts/2026/dec/out.prn: нет места на диске");
}

}  // namespace
