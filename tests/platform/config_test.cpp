/*
 * Checks how the text of machine.ini becomes a MachineConfig, and what is reported when it cannot.
 * Most tests pass text straight to ParseMachineConfig together with a file name that is used only
 * in messages; the last one goes through LoadMachineConfig, which first has to pick the file. Both
 * return false on failure and leave a message in error. Settings that the text leaves out take
 * built-in defaults, which several tests rely on.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include "platform/machine.h"
#include "tests/support/dos_test_folder.h"
#include "tests/support/scoped_environment.h"

namespace platform::testing {
namespace {

// The folder that "~" should stand for in a drive's value, with "/" when HOME is not set.
std::string Home() {
  return ::getenv("HOME") != nullptr ? ::getenv("HOME") : "/";
}

// An empty text is valid and gives a complete machine. The printer values keep their "~" as
// written, whereas a drive's "~" is already expanded when parsing ends.
TEST(MachineConfigTest, BuiltInDefaults) {
  MachineConfig config;
  std::string error;
  ASSERT_TRUE(ParseMachineConfig("", "machine.ini", config, error)) << error;
  ASSERT_EQ(config.drives.size(), 2u);
  EXPECT_EQ(config.drives[0].letter, 'C');
  EXPECT_EQ(config.drives[0].host_directory, "/");
  EXPECT_FALSE(config.drives[0].removable);
  EXPECT_EQ(config.drives[1].letter, 'A');
  EXPECT_EQ(config.drives[1].host_directory, "/media/floppy");
  EXPECT_TRUE(config.drives[1].removable);
  EXPECT_EQ(config.printer_specs[0], "virtual:~/.local/share/verstak/printout");
  EXPECT_EQ(config.printer_specs[1], "file:~/lpt2.prn");
  EXPECT_EQ(config.printer_specs[2], "command:lp -d dotmatrix -o raw");
  EXPECT_EQ(config.adapter, Adapter::kAuto);
}

TEST(MachineConfigTest, AFullFile) {
  // The text mixes what a hand-written file may hold: section and printer names in either case, a
  // small drive letter, both comment signs and CR LF line ends.
  const std::string text =
      "; the machine of the office\n"
      "[drives]\n"
      "C = /                           ; fixed drive rooted at /\n"
      "d = ~\n"
      "A = removable:/media/floppy     # removable drive\n"
      "\n"
      "[Printers]\n"
      "LPT1 = device:/dev/usb/lp0\n"
      "lpt3 = command:lp -d office#2 -o raw\n"
      "[screen]\r\n"
      "adapter = mono\r\n"
      "[text]\n"
      "encoding = KOI8-R\n";
  MachineConfig config;
  std::string error;
  ASSERT_TRUE(ParseMachineConfig(text, "machine.ini", config, error)) << error;
  // The drives stand in the order of the file, not of the alphabet or the defaults, so D comes
  // before A.
  ASSERT_EQ(config.drives.size(), 3u);
  EXPECT_EQ(config.drives[0].host_directory, "/");
  EXPECT_EQ(config.drives[1].letter, 'D');
  EXPECT_EQ(config.drives[1].host_directory, Home());
  EXPECT_TRUE(config.drives[2].removable);
  EXPECT_EQ(config.printer_specs[0], "device:/dev/usb/lp0");
  EXPECT_EQ(config.printer_specs[1], "file:~/lpt2.prn");  // not given: the default
  // The '#' in "office#2" follows a letter, not a blank, and so does not start a comment.
  EXPECT_EQ(config.printer_specs[2], "command:lp -d office#2 -o raw");
  EXPECT_EQ(config.adapter, Adapter::kMono);
  EXPECT_EQ(config.text_encoding, text::Encoding::kKoi8r);
}

TEST(MachineConfigTest, TextEncodingIsRecognisedUnlessForced) {
  // An empty optional means that the encoding is to be recognised from the text; "auto" says the
  // same as leaving the setting out.
  const std::pair<const char*, std::optional<text::Encoding>> cases[] = {
      {"", std::nullopt},
      {"[text]\nencoding = auto\n", std::nullopt},
      {"[text]\nencoding = cp866\n", text::Encoding::kCp866},
      {"[text]\nencoding = UTF-8\n", text::Encoding::kUtf8},
      {"[text]\nencoding = windows-1251\n", text::Encoding::kWindows1251},
      {"[text]\nencoding = koi8-r\n", text::Encoding::kKoi8r},
  };
  for (const auto& [text, encoding] : cases) {
    SCOPED_TRACE(text);
    MachineConfig config;
    std::string error;
    ASSERT_TRUE(ParseMachineConfig(text, "m.ini", config, error)) << error;
    EXPECT_EQ(config.text_encoding, encoding);
  }
}

// Covers faults of form, of names and of values, and also folders that do not exist or are not
// folders: parsing looks at the host's file system, so a drive's value must be usable at once.
TEST(MachineConfigTest, MalformedLinesNameTheFileAndTheLine) {
  struct Case {
    const char* text;
    const char* where;
    // A fragment is enough, but it pins the detail that helps the user. In the command lp -d
    // "Office the open quote is character 7, counted from 1 after "command:". A command made only
    // of a comment is empty once the comment is cut, so it names no program.
    const char* says;
  } const cases[] = {
      {"C = /\n", "m.ini:1:", "before any [section]"},
      {"[drives]\nC /\n", "m.ini:2:", "NAME = VALUE"},
      {"[drives\n", "m.ini:1:", "']'"},
      {"[disks]\n", "m.ini:1:", "unknown section"},
      {"[drives]\nCD = /\n", "m.ini:2:", "drive letter"},
      {"[drives]\n1 = /\n", "m.ini:2:", "drive letter"},
      {"[drives]\nC = /\nc = /tmp\n", "m.ini:3:", "twice"},
      {"[drives]\nC =\n", "m.ini:2:", "no value"},
      {"[drives]\nC = removable:\n", "m.ini:2:", "no folder"},
      {"[drives]\nC = relative/path\n", "m.ini:2:", "absolute"},
      {"[drives]\n= /\n", "m.ini:2:", "name is missing"},
      {"[printers]\nLPT4 = file:/tmp/x\n", "m.ini:2:", "LPT4"},
      {"[printers]\nLPT1 = pigeon:/x\n", "m.ini:2:", "not a printer"},
      {"[printers]\nLPT1 = /dev/lp0\n", "m.ini:2:", "not a printer"},
      {"[printers]\nLPT1 = file:\n", "m.ini:2:", "names no path"},
      {"[printers]\nLPT3 = command:   ; nothing\n", "m.ini:2:", "names no program"},
      {"[printers]\nLPT3 = command:lp -d \"Office\n", "m.ini:2:", "\" at character 7 of"},
      {"[printers]\nLPT3 = command:'' -o raw\n", "m.ini:2:", "names no program"},
      {"[screen]\nadapter = hercules\n", "m.ini:2:", "auto, colour or mono"},
      {"[screen]\nsnow = yes\n", "m.ini:2:", "unknown setting"},
      {"[drives]\nC = /nonexistent-verstak-root\n", "m.ini:2:", "No such file"},
      {"[drives]\nC = /dev/null\n", "m.ini:2:", "Not a directory"},
      {"[printers]\nLPT1 = file:/tmp/a\nlpt1 = file:/tmp/b\n", "m.ini:3:", "given twice"},
      {"[printers]\nLPT2.carriage = wide\n", "m.ini:2:", "from 8 to 13.6"},
      {"[printers]\nLPT2.carriage = 13.7\n", "m.ini:2:", "from 8 to 13.6"},
      {"[printers]\nLPT2.carriage = 7.9\n", "m.ini:2:", "from 8 to 13.6"},
      {"[printers]\nLPT2.carriage = 10\nLPT2.carriage = 10\n", "m.ini:3:", "twice"},
      {"[printers]\nLPT2.width = 10\n", "m.ini:2:", "LPTn.carriage, LPTn.characters or LPTn.pdf"},
      {"[printers]\nLPT1.pdf = maybe\n", "m.ini:2:", "LPT1.pdf: \"maybe\" is not no or yes"},
      {"[printers]\nLPT1.pdf = yes\nLPT1.pdf = no\n", "m.ini:3:", "twice"},
      {"[printers]\nLPT1.characters = cp437\n", "m.ini:2:", "is not pc866 or factory"},
      {"[printers]\nLPT1.characters = pc866\nLPT1.characters = factory\n", "m.ini:3:", "twice"},
      {"[text]\nencoding = latin-1\n", "m.ini:2:", "not auto, cp866, utf-8"},
      {"[text]\nencoding = utf8\n", "m.ini:2:", "not auto, cp866, utf-8"},
      {"[text]\ncharset = utf-8\n", "m.ini:2:", "unknown setting"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    MachineConfig config;
    std::string error;
    EXPECT_FALSE(ParseMachineConfig(c.text, "m.ini", config, error));
    EXPECT_TRUE(error.starts_with(c.where)) << error;
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
  }
}

// A comment starts at the start of a line or after a blank; in a command,
// a ';' or '#' that its quotes or a backslash hold is the command's own.
TEST(MachineConfigTest, ACommandIsTakenWholeWithTheCommentCharactersItHolds) {
  // In the fifth line the backslash keeps the inner quote from closing the string, so the ';'
  // after it still belongs to the command; the real closing quote follows, and the '#' after a
  // blank starts the comment. In the last line the comment has begun before the quotes, so they
  // mean nothing.
  const struct {
    const char* line;
    const char* spec;
  } cases[] = {
      {"LPT1 = command:sh -c \"cat >x ; sync\"", "command:sh -c \"cat >x ; sync\""},
      {"LPT1 = command:sh -c 'lp # ; x'   ; the queue", "command:sh -c 'lp # ; x'"},
      {"LPT1 = Command : tr a b \\; x", "command:tr a b \\; x"},
      {"LPT1 = command:lp -d office#2 -o raw ; a comment", "command:lp -d office#2 -o raw"},
      {"LPT1 = command:sh -c \"echo \\\" ;\" # a comment", "command:sh -c \"echo \\\" ;\""},
      {"LPT1 = file:/tmp/a ; 'not' \"a command\"", "file:/tmp/a"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    MachineConfig config;
    std::string error;
    ASSERT_TRUE(
        ParseMachineConfig(std::string("[printers]\n") + c.line + "\n", "m.ini", config, error))
        << error;
    // The kind is stored in small letters without the blanks around its colon, so "Command : tr"
    // becomes "command:tr". Quotes and backslashes inside the command stay as written.
    EXPECT_EQ(config.printer_specs[0], c.spec);
  }
}

TEST(MachineConfigTest, ValuesAreTrimmedAsTheyAreUsed) {
  // A byte-order mark first, blanks around every part of a printer's value.
  const std::string text =
      "\xEF\xBB\xBF[printers]\n"
      "LPT1 = file:  ~/x.prn  \n"
      "LPT2 =  device :\t/dev/usb/lp0\n"
      "LPT3.carriage = 13.6\n"
      "LPT3 = Command: lp -o raw\n"  // a kind in any case
      "LPT2.characters =  Factory \n"
      "LPT3.pdf = Yes\n";
  MachineConfig config;
  std::string error;
  // The mark has to be skipped, or the first line would not begin with '[' and its section would
  // be lost. LPT3's carriage stands before LPT3 itself, so the order of the settings is free.
  ASSERT_TRUE(ParseMachineConfig(text, "m.ini", config, error)) << error;
  EXPECT_EQ(config.printer_specs[0], "file:~/x.prn");
  EXPECT_EQ(config.printer_specs[1], "device:/dev/usb/lp0");
  EXPECT_EQ(config.printer_specs[2], "command:lp -o raw");
  // LPT1 is given neither carriage, characters nor pdf, so its entries here and below show the
  // defaults: 8 inches, kPc866 and no PDF.
  EXPECT_EQ(config.carriage_inches[0], 8.0);
  EXPECT_EQ(config.carriage_inches[2], 13.6);
  EXPECT_EQ(config.characters[0], platform::PrinterCharacters::kPc866);
  EXPECT_EQ(config.characters[1], platform::PrinterCharacters::kFactory);
  EXPECT_FALSE(config.job_pdf[0]);
  EXPECT_TRUE(config.job_pdf[2]);
}

// Messages quote the user's line and may end up on a terminal, which would obey raw control codes.
// They are therefore written out as hexadecimal text.
TEST(MachineConfigTest, MessagesShowControlCodesEscaped) {
  using namespace std::string_literals;
  MachineConfig config;
  std::string error;
  // The s suffix keeps the zero byte in the string; as a plain literal the text would end there
  // and parse as a valid path.
  EXPECT_FALSE(ParseMachineConfig("[printers]\nLPT1 = file:/tmp/a\0b\n"s, "m.ini", config, error));
  EXPECT_EQ(error, "m.ini:2: the line holds a NUL byte");
  // An escape sequence in a malformed line reaches the message as text.
  EXPECT_FALSE(
      ParseMachineConfig("[printers]\nLPT1 = \x1b[2J\x9b\xc2\x9bЖ\n", "m.ini", config, error));
  // The bytes C2 9B are the UTF-8 form of the control code 9B, so they are escaped just like the
  // single byte, while the Cyrillic letter stays readable.
  EXPECT_NE(error.find("\"\\x1B[2J\\x9B\\xC2\\x9BЖ\""), std::string::npos) << error;
  EXPECT_EQ(error.find('\x1b'), std::string::npos);
}

// The variable VERSTAK_MACHINE names a file outright; without it the file is sought in the verstak
// folder under XDG_CONFIG_HOME, and if none is there the defaults apply.
TEST(MachineConfigTest, LoadFindsTheFileOrUsesTheDefaults) {
  TempFolder folder;
  const ScopedEnvironment config_home("XDG_CONFIG_HOME", folder.path());
  // Made without a value, as the first two loads must not find a file named here; it is set later
  // on.
  ScopedEnvironment machine("VERSTAK_MACHINE");
  MachineConfig config;
  std::string error;
  ASSERT_TRUE(LoadMachineConfig(config, error)) << error;  // no file: defaults
  EXPECT_EQ(config.drives.size(), 2u);

  folder.MakeFolder("verstak");
  folder.WriteFile("verstak/machine.ini", "[screen]\nadapter = colour\n");
  ASSERT_TRUE(LoadMachineConfig(config, error)) << error;
  EXPECT_EQ(config.adapter, Adapter::kColour);

  folder.WriteFile("other.ini", "[screen]\nadapter = amber\n");
  machine.Set(folder / "other.ini");
  EXPECT_FALSE(LoadMachineConfig(config, error));
  // The valid verstak/machine.ini is still in place, so an error from other.ini proves that the
  // named file goes first and that its failure does not fall back to the other.
  EXPECT_TRUE(error.starts_with(folder / "other.ini:2:")) << error;

  // A FIFO (or any file that is not a regular one) is refused, not read as
  // an empty configuration.
  ASSERT_EQ(::mkfifo((folder / "fifo.ini").c_str(), 0600), 0);
  // Opening a FIFO for reading waits for a writer, so without the refusal the load could hang.
  // /dev/null reads as empty, which would pass for a file that asks for the defaults.
  for (const std::string& name : {folder / "fifo.ini", std::string("/dev/null")}) {
    machine.Set(name);
    EXPECT_FALSE(LoadMachineConfig(config, error));
    EXPECT_EQ(error, name + ": the machine configuration is not a regular file");
  }

  machine.Set(folder / "missing.ini");
  EXPECT_FALSE(LoadMachineConfig(config, error));  // named, so it must be there
  EXPECT_NE(error.find("missing.ini"), std::string::npos) << error;
}

}  // namespace
}  // namespace platform::testing
