/*
 * Builds sinks with MakeSink from specs such as "command:tee out" and checks what reaches the
 * program, file or device behind them. A test sends bytes with Accept, ends the job with Idle or
 * Finish, and only then reads the output file and the summary, because a command runs as a process
 * of its own. A malformed spec is refused by MakeSink at once with an error text, while a missing
 * program or device still gives a sink and shows only when bytes are sent. Ports count from 0, so
 * 2 appears as LPT3.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/machine.h"
#include "platform/ports/sinks.h"
#include "platform/printer.h"
#include "tests/support/dos_test_folder.h"

namespace platform::testing {
namespace {

// Returns how many bytes the sink took, which can be fewer than were offered, so callers compare
// it with the size. The length is passed along, so zero bytes in the text do not end it.
std::size_t Send(PrinterSink& sink, const std::string& text) {
  return sink.Accept(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

TEST(CommandSinkTest, WordsAreArgumentsNeverShellText) {
  TempFolder folder;
  // tee copies its input into the file its argument names: a shell would have
  // run the command after ';' and the one in "$(...)".
  const std::string odd_name = folder / "out;id>pwned$(id>pwned2)";
  std::string error;
  // The odd part of the name holds no blank, so it stays in one word with the path and reaches tee
  // as a single argument.
  auto sink = MakeSink("command:tee " + odd_name, 2, error);
  ASSERT_TRUE(sink) << error;
  const std::string job = "\x1B@first job\r\n\x0C";
  EXPECT_EQ(Send(*sink, job), job.size());
  sink->Finish();

  EXPECT_EQ(folder.ReadFile("out;id>pwned$(id>pwned2)"), job);
  // A redirection to a bare name would land in the current directory, not beside the output file,
  // so both places are checked.
  EXPECT_FALSE(std::filesystem::exists("pwned"));
  EXPECT_FALSE(std::filesystem::exists(folder / "pwned"));
  EXPECT_FALSE(std::filesystem::exists("pwned2"));
  EXPECT_EQ(sink->Summary(), "LPT3: 1 job (14 bytes) sent to tee");
}

TEST(CommandSinkTest, IdleEndsAJobAndTheNextByteStartsAnother) {
  TempFolder folder;
  std::string error;
  // Each job starts a new tee, so -a is needed: without it the second process would empty the file
  // and leave only "two".
  auto sink = MakeSink("command:tee -a " + (folder / "jobs.prn"), 2, error);
  ASSERT_TRUE(sink) << error;
  EXPECT_EQ(Send(*sink, "one"), 3u);
  sink->Idle();  // the job is over: tee has its end of input and exits
  // Nothing waits here, so Idle must not return before tee has written the file.
  EXPECT_EQ(folder.ReadFile("jobs.prn"), "one");
  EXPECT_EQ(Send(*sink, "two"), 3u);
  sink->Finish();
  EXPECT_EQ(folder.ReadFile("jobs.prn"), "onetwo");
  EXPECT_NE(sink->Summary().find("2 jobs"), std::string::npos) << sink->Summary();
}

TEST(CommandSinkTest, AProgramThatCannotStartKeepsThePortNotReady) {
  ResetMachine();
  std::string error;
  auto sink = MakeSink("command:/nonexistent/printer-queue -o raw", 2, error);
  // The spec is well formed, so a sink is made; the program is first needed when a byte is
  // printed.
  ASSERT_TRUE(sink) << error;
  BindPrinterPort(2, std::move(sink));
  BiosPrintCharacter(2, 'x');
  // The mask keeps not-busy (80h), out of paper (20h), selected (10h), I/O error (08h) and
  // time-out (01h). A ready printer gives exactly 90h: not busy and selected, with no fault bit.
  EXPECT_NE(BiosPrinterStatus(2) & 0xB9, 0x90);
  // The sink was moved into the port, so it is reached through the port from here on.
  EXPECT_NE(PrinterPortSink(2)->Summary().find("cannot start"), std::string::npos);
  ResetMachine();
}

TEST(CommandSinkTest, WordsAreSplitAsAShellSplitsThemWithoutExpanding) {
  struct Case {
    const char* text;
    std::vector<std::string> words;
  };
  for (const Case& c : {
           // Outside quotes a backslash makes the blank after it part of the word; in single
           // quotes it is an ordinary character; in double quotes it escapes the quote but stays
           // before g. Quotes join what touches them, so x''y is xy, yet a pair standing alone is
           // an empty word. Runs of blanks and tabs separate words and add no empty ones at the
           // ends.
           Case{"lp -d \"Office Printer\" -o raw", {"lp", "-d", "Office Printer", "-o", "raw"}},
           Case{"sh -c \"cat > 'out file'\"", {"sh", "-c", "cat > 'out file'"}},
           Case{"a\\ b 'c\\d' \"e\\\"f\\g\"", {"a b", "c\\d", "e\"f\\g"}},
           Case{"x''y \"\" ''", {"xy", "", ""}},
           Case{"echo $HOME ~ * `id` \"$PATH\"", {"echo", "$HOME", "~", "*", "`id`", "$PATH"}},
           Case{"  \tlp\t -s  ", {"lp", "-s"}},
       }) {
    std::vector<std::string> words;
    std::string error;
    EXPECT_TRUE(ports::SplitCommandWords(c.text, words, error)) << c.text << ": " << error;
    EXPECT_EQ(words, c.words) << c.text;
  }
}

TEST(CommandSinkTest, AnUnbalancedQuoteIsAConfigurationError) {
  // The last spec ends in a backslash with nothing after it to escape, which is refused like an
  // open quote.
  for (const char* spec : {"command:lp -d \"Office", "command:lp -d 'Office", "command:lp x\\"}) {
    std::string error;
    EXPECT_FALSE(MakeSink(spec, 2, error)) << spec;
    EXPECT_NE(error.find(spec), std::string::npos) << error;
  }
  std::string error;
  EXPECT_FALSE(MakeSink("command:lp -d \"Office", 2, error));
  // The position counts from 1 after "command:": in lp -d "Office the quote follows six
  // characters, so it is number 7.
  EXPECT_NE(error.find("the \" at character 7 of the command is never closed"), std::string::npos)
      << error;
}

TEST(CommandSinkTest, AQuotedCommandPrints) {
  TempFolder folder;
  std::string error;
  // The double quotes are removed by the word splitting; the single quotes inside them survive and
  // are read by sh, which keeps "out file" one name. The redirection works only because the
  // command itself is a shell.
  auto sink = MakeSink("command:sh -c \"cat > '" + (folder / "out file") + "'\"", 2, error);
  ASSERT_TRUE(sink) << error;
  EXPECT_EQ(Send(*sink, "job"), 3u);
  sink->Finish();
  EXPECT_EQ(folder.ReadFile("out file"), "job");
  EXPECT_EQ(sink->Summary(), "LPT3: 1 job (3 bytes) sent to sh");
}

// The command's last line of error output that is not empty is its reason,
// in the trouble, the sentence for standard error and the summary; the
// error output is bounded and cannot steer a terminal.
TEST(CommandSinkTest, AFailedCommandGivesItsLastErrorLineAsTheReason) {
  std::string error;
  // The script reads the whole job first, then writes 100000 x's without a line end, so the bound
  // on error output is exceeded before the real message comes. An empty line and one of two blanks
  // follow the message, and both must be passed over.
  auto sink = MakeSink(
      "command:sh -c \"cat >/dev/null; head -c 100000 /dev/zero | tr '\\0' x >&2;"
      " printf '\\nlp: The printer or class does not exist.\\033[2J\\n\\n  \\n' >&2; exit 1\"",
      2, error);
  ASSERT_TRUE(sink) << error;
  EXPECT_EQ(Send(*sink, "job"), 3u);
  sink->Finish();
  ASSERT_TRUE(sink->Failed());
  PrinterTrouble trouble = sink->Trouble();
  // The escape byte comes out as the four visible characters \x1B, so the "[2J" after it cannot
  // clear a screen.
  EXPECT_EQ(trouble.message, "lp: The printer or class does not exist.\\x1B[2J");
  // No port is bound in this test, so it fills in the port name and condition that the sentence is
  // built from.
  trouble.port = "LPT3";
  trouble.condition = PrinterCondition::kFailed;
  EXPECT_EQ(DescribePrinterTrouble(trouble),
            "LPT3: lp: The printer or class does not exist.\\x1B[2J (exit status 1)");
  EXPECT_EQ(sink->Summary(),
            "LPT3: 1 job failed (last: lp: The printer or class does not exist.\\x1B[2J (exit "
            "status 1))");
}

TEST(FileSinkTest, AppendsRawBytesAndNamesTheFile) {
  TempFolder folder;
  folder.WriteFile("lpt2.prn", "before;");
  std::string error;
  auto sink = MakeSink("file:" + (folder / "lpt2.prn"), 1, error);
  ASSERT_TRUE(sink) << error;
  // The explicit length is needed because the first byte is zero: without it the string would be
  // empty.
  const std::string bytes("\x00\x1B*\x01\xFF", 5);
  EXPECT_EQ(Send(*sink, bytes), bytes.size());
  sink->Finish();
  EXPECT_EQ(folder.ReadFile("lpt2.prn"), "before;" + bytes);
  EXPECT_NE(sink->Summary().find(folder / "lpt2.prn"), std::string::npos);
}

TEST(FileSinkTest, VirtualWithoutRendererKeepsTheRawStream) {
  TempFolder folder;
  // An empty factory means there is no renderer, so the raw bytes go to a file named after the
  // port inside the given folder.
  SetVirtualSinkFactory({});
  std::string error;
  auto sink = MakeSink("virtual:" + (folder / "printout"), 0, error);
  ASSERT_TRUE(sink) << error;
  EXPECT_EQ(Send(*sink, "sheet"), 5u);
  sink->Finish();
  EXPECT_EQ(folder.ReadFile("printout/LPT1.prn"), "sheet");
}

TEST(DeviceSinkTest, AMissingDeviceIsNotReadyAndIsNeverCreated) {
  TempFolder folder;
  std::string error;
  auto sink = MakeSink("device:" + (folder / "lp0"), 0, error);
  ASSERT_TRUE(sink) << error;
  // Taking 0 bytes leaves them with the caller, and the I/O error bit (08h) tells why.
  EXPECT_EQ(Send(*sink, "x"), 0u);
  EXPECT_EQ(sink->StatusFlags() & 0x08, 0x08);
  // Opening must not create the path, or print output would vanish into an ordinary file.
  EXPECT_FALSE(std::filesystem::exists(folder / "lp0"));
}

TEST(MakeSinkTest, BadSpecsAreRefused) {
  // In order: nothing at all, a kind without its path, a kind without a colon, a command of blanks
  // only, and an unknown kind.
  for (const char* spec : {"", "virtual:", "file", "command:   ", "pigeon:/x"}) {
    std::string error;
    EXPECT_FALSE(MakeSink(spec, 0, error)) << spec;
    EXPECT_FALSE(error.empty()) << spec;
  }
}

}  // namespace
}  // namespace platform::testing
