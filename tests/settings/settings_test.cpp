/*
 * Checks how the print settings are kept: the six-byte number format of the line interval, the
 * advice on lines per sheet, the 32-byte settings file and the margin text. The file tests work in
 * a temporary drive C with the program's folder in it; SaveSettings writes the global
 * PrintSettings there and LoadSettings fills it again. Since that state is shared, tests reset or
 * overwrite it between a save and a load, so that a value seen afterwards must come from the file.
 * Expected files are spelled out byte by byte, which makes a change of layout fail even when
 * saving and loading still agree with each other.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/dos.h"
#include "platform/machine.h"
#include "platform/program.h"
#include "platform/program_state.h"
#include "platform/scripted.h"
#include "settings/print_settings.h"
#include "settings/six_byte_real.h"

namespace {

namespace fs = std::filesystem;
namespace scripted = platform::scripted;
using Bytes = std::vector<std::uint8_t>;

TEST(SixByteRealTest, TellingValues) {
  struct Case {
    double value;
    SixByteReal bytes;
  };
  // Byte 0 is the exponent plus 129 and the other five hold the mantissa, lowest byte first,
  // without its leading 1; the top bit of the last byte is the sign. So -2.5 = -1.25 * 2 has
  // exponent byte 0x82, and its fraction 0.25 * 128 = 0x20 together with the sign bit 0x80 gives
  // 0xA0.
  for (const Case& c : {
           Case{1.4, {0x81, 0x33, 0x33, 0x33, 0x33, 0x33}},
           Case{1.0, {0x81, 0x00, 0x00, 0x00, 0x00, 0x00}},
           Case{1.5, {0x81, 0x00, 0x00, 0x00, 0x00, 0x40}},
           Case{2.0, {0x82, 0x00, 0x00, 0x00, 0x00, 0x00}},
           Case{3.0, {0x82, 0x00, 0x00, 0x00, 0x00, 0x40}},
           Case{0.5, {0x80, 0x00, 0x00, 0x00, 0x00, 0x00}},
           Case{-1.0, {0x81, 0x00, 0x00, 0x00, 0x00, 0x80}},
           Case{-2.5, {0x82, 0x00, 0x00, 0x00, 0x00, 0xA0}},
           Case{0.0, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
           Case{0.1, {0x7D, 0xCD, 0xCC, 0xCC, 0xCC, 0x4C}},  // rounded up in its last bit
       }) {
    EXPECT_EQ(EncodeSixByteReal(c.value), c.bytes) << c.value;
  }
  EXPECT_EQ(DecodeSixByteReal({0x81, 0x00, 0x00, 0x00, 0x00, 0x40}), 1.5);
  EXPECT_EQ(DecodeSixByteReal({0x00, 0x12, 0x34, 0x56, 0x78, 0x9A}), 0.0);  // exponent 0 is 0
  EXPECT_EQ(DecodeSixByteReal({0x84, 0x00, 0x00, 0x00, 0x00, 0x80}), -8.0);
}

TEST(SixByteRealTest, EveryIntervalIsWrittenAsItsNearestSixByteReal) {
  for (int tenths = 10; tenths <= 30; ++tenths) {
    const double interval = tenths / 10.0;
    const SixByteReal bytes = EncodeSixByteReal(interval);
    const double written = DecodeSixByteReal(bytes);
    // The neighbours one unit of the last mantissa place away are not closer.
    const double unit = std::ldexp(1.0, bytes[0] - 129 - 39);
    EXPECT_LE(std::fabs(written - interval), unit / 2) << interval;
    // Encoding a decoded value must give the same bytes, or a setting would drift each time it is
    // loaded and saved.
    EXPECT_EQ(EncodeSixByteReal(written), bytes) << interval;
    // Read back and rounded to a tenth, as the settings file is read.
    EXPECT_EQ(std::round(written * 10) / 10, interval) << interval;
  }
}

TEST(SixByteRealTest, ValuesBeyondTheFormat) {
  // Not-a-number and values too small for the exponent become six zero bytes, while values too
  // large stop at the greatest magnitude and keep their sign.
  EXPECT_EQ(EncodeSixByteReal(std::nan("")), SixByteReal{});
  EXPECT_EQ(EncodeSixByteReal(1e-300), SixByteReal{});
  EXPECT_EQ(EncodeSixByteReal(1e300), (SixByteReal{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}));
  EXPECT_EQ(EncodeSixByteReal(-INFINITY), (SixByteReal{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
  // A mantissa that rounds up past its last bit moves to the next exponent.
  EXPECT_EQ(EncodeSixByteReal(std::nextafter(2.0, 0.0)), EncodeSixByteReal(2.0));
}

TEST(LinesHintTest, AdviceForTheIntervals) {
  // PrintSettings is global, so values left by an earlier test must go first.
  platform::ResetProgramState();
  struct Case {
    double interval;
    int fast_fonts;  // Font 2 and 3
    int tall_fonts;  // Font 4 and 5
  };
  for (const Case& c :
       {Case{1.0, 86, 58}, Case{1.4, 63, 43}, Case{2.3, 40, 27}, Case{3.0, 31, 21}}) {
    EXPECT_EQ(LinesAdviceFor(2, c.interval), c.fast_fonts) << c.interval;
    EXPECT_EQ(LinesAdviceFor(3, c.interval), c.fast_fonts) << c.interval;
    EXPECT_EQ(LinesAdviceFor(4, c.interval), c.tall_fonts) << c.interval;
    EXPECT_EQ(LinesAdviceFor(5, c.interval), c.tall_fonts) << c.interval;
    // Font 1 has no advice, which shows as 0.
    EXPECT_EQ(LinesAdviceFor(1, c.interval), 0) << c.interval;
  }
  // The table keeps the unrounded value: 39.5 here becomes the advice of 40 lines expected above
  // for interval 2.3.
  EXPECT_EQ(PrintSettings.LinesHint[0][14], 39.5);  // interval 2.3, exactly a half
  EXPECT_EQ(PrintSettings.LinesHint[0].size(), 41u);
  EXPECT_DOUBLE_EQ(PrintSettings.LinesHint[1][40], 2370.0 / (50 * 3.7));
}

class SettingsFileTest : public ::testing::Test {
 protected:
  // The drive must be mounted before its folder can be made. The program path decides where the
  // settings file is looked for, and the reset comes last so that each test begins with the
  // default settings.
  void SetUp() override {
    scripted::Start();
    drive_ = scripted::MountTempDrive('C');
    fs::create_directory(drive_ + "/prog");
    platform::SetProgramPath("C:\\prog\\VERSTAK.EXE");
    platform::ResetProgramState();
  }
  // The host's path of the file, for looking at it without going through the code under test.
  std::string SettingsPath() const { return drive_ + "/prog/Verstak.ini"; }
  void WriteSettings(const Bytes& bytes) const {
    std::ofstream(SettingsPath(), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  }
  Bytes ReadSettings() const {
    std::ifstream in(SettingsPath(), std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
  }
  // The names in the program's folder: a save leaves nothing of its own.
  std::vector<std::string> ProgramFolder() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(drive_ + "/prog"))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  // A record of the default values with one word or byte changed.
  static Bytes Record() {
    return {
        6,    0x87, 0xAE, 0xE0, 0xA2, 0xA8, 0xAA,  // "Зорвик"
        0,    0,    0,    0,                       // filler
        0,                                         // SnowCheck
        0,    0,                                   // PrinterPort
        1,                                         // PrinterType
        '\\',                                      // ControlChar
        2,    0,                                   // Font
        1,    0,                                   // FontVariant
        0x81, 0x33, 0x33, 0x33, 0x33, 0x33,        // LineInterval 1.4
        63,   0,                                   // LinesPerSheet
        0,    0,                                   // LeftMargin
        1,    0,                                   // PageNumbering
    };
  }
  // The numbers are written out for the fields whose defaults matter to the user, so a changed
  // default in the struct itself is noticed too.
  static void ExpectDefaults() {
    const PrintSettingsState defaults;
    EXPECT_EQ(PrintSettings.SnowCheck, defaults.SnowCheck);
    EXPECT_EQ(PrintSettings.PrinterPort, defaults.PrinterPort);
    EXPECT_EQ(PrintSettings.PrinterType, defaults.PrinterType);
    EXPECT_EQ(PrintSettings.ControlChar, defaults.ControlChar);
    EXPECT_EQ(PrintSettings.Font, 2);
    EXPECT_EQ(PrintSettings.FontVariant, 1);
    EXPECT_EQ(PrintSettings.LineInterval, 1.4);
    EXPECT_EQ(PrintSettings.LinesPerSheet, 63);
    EXPECT_EQ(PrintSettings.LeftMargin, 0);
    EXPECT_EQ(PrintSettings.PageNumbering, 1);
  }
  std::string drive_;
};

TEST_F(SettingsFileTest, SavedRecordHasTheExactLayout) {
  // Each saved field gets a value other than its default, so a field that is skipped on saving or
  // loading cannot pass by chance.
  PrintSettings.SnowCheck = 1;
  PrintSettings.PrinterPort = 2;
  PrintSettings.PrinterType = 0;
  PrintSettings.ControlChar = '#';
  PrintSettings.Font = 5;
  PrintSettings.FontVariant = 7;
  PrintSettings.LineInterval = 2.3;
  PrintSettings.LinesPerSheet = 250;
  PrintSettings.LeftMargin = 199;
  PrintSettings.PageNumbering = 2;
  PrintSettings.CurrentDevice = 3;  // not saved
  SaveSettings();
  const Bytes expected = {
      6,    0x87, 0xAE, 0xE0, 0xA2, 0xA8, 0xAA,  // "Зорвик"
      0,    0,    0,    0,                       // filler
      1,                                         // SnowCheck
      2,    0,                                   // PrinterPort LPT3
      0,                                         // PrinterType Epson FX
      '#',                                       // ControlChar
      5,    0,                                   // Font handwritten
      7,    0,                                   // FontVariant
      0x82, 0x33, 0x33, 0x33, 0x33, 0x13,        // LineInterval 2.3
      250,  0,                                   // LinesPerSheet
      199,  0,                                   // LeftMargin
      2,    0,                                   // PageNumbering
  };
  EXPECT_EQ(ReadSettings(), expected);
  // The folder holds just the settings file, so the temporary file of the save is gone.
  EXPECT_EQ(ProgramFolder(), std::vector<std::string>{"Verstak.ini"});

  platform::ResetProgramState();
  LoadSettings();
  EXPECT_EQ(PrintSettings.SnowCheck, 1);
  EXPECT_EQ(PrintSettings.PrinterPort, 2);
  EXPECT_EQ(PrintSettings.PrinterType, 0);
  EXPECT_EQ(PrintSettings.ControlChar, '#');
  EXPECT_EQ(PrintSettings.Font, 5);
  EXPECT_EQ(PrintSettings.FontVariant, 7);
  EXPECT_EQ(PrintSettings.LineInterval, 2.3);
  EXPECT_EQ(PrintSettings.LinesPerSheet, 250);
  EXPECT_EQ(PrintSettings.LeftMargin, 199);
  EXPECT_EQ(PrintSettings.PageNumbering, 2);
  // The 3 set before the save is not in the file: loading leaves CurrentDevice at the 1 that the
  // reset gave it.
  EXPECT_EQ(PrintSettings.CurrentDevice, 1);
}

TEST_F(SettingsFileTest, EveryIntervalSurvivesTheRoundTrip) {
  for (int tenths = 10; tenths <= 30; ++tenths) {
    PrintSettings.LineInterval = tenths / 10.0;
    SaveSettings();
    // 0 lies outside the range a load can give, so a load that did nothing would be noticed.
    PrintSettings.LineInterval = 0;
    LoadSettings();
    EXPECT_EQ(PrintSettings.LineInterval, tenths / 10.0);
  }
}

TEST_F(SettingsFileTest, ShortOrMissingFileLeavesTheDefaults) {
  LoadSettings();
  ExpectDefaults();
  Bytes record = Record();
  // A file one byte short is refused as a whole. Were its fields read as far as they go,
  // LinesPerSheet would be 100 and not 63.
  record[26] = 100;  // LinesPerSheet, if the file were taken
  record.pop_back();
  WriteSettings(record);  // 31 bytes
  LoadSettings();
  ExpectDefaults();
  WriteSettings({});
  LoadSettings();
  ExpectDefaults();
}

TEST_F(SettingsFileTest, SignatureIsNotExamined) {
  Bytes record = Record();
  // Both the name and its length byte are spoilt, yet the 100 lines are still taken: the size of
  // the file decides, not its first bytes.
  record[1] = 'X';
  record[0] = 0;
  record[26] = 100;
  WriteSettings(record);
  LoadSettings();
  EXPECT_EQ(PrintSettings.LinesPerSheet, 100);
}

// Values written by hand or by another program are brought into range.
TEST_F(SettingsFileTest, ValuesAreBroughtIntoTheirRanges) {
  struct Case {
    const char* what;
    std::size_t offset;
    Bytes bytes;
    // One type for every field lets a single table hold all cases. The lambdas below capture
    // nothing, so they convert to this plain function pointer, and the small whole numbers are
    // exact as double.
    double (*field)();
    double expected;
  };
  // Splits a number into a 16-bit word, low byte first. A negative one becomes its two's
  // complement: -300 is 0xFED4, stored as D4 FE. It has to be read back as signed to be raised to
  // 5 lines; read as unsigned it would be 65236 and end at 250.
  const auto word = [](int value) {
    return Bytes{static_cast<std::uint8_t>(value & 0xFF),
                 static_cast<std::uint8_t>((value >> 8) & 0xFF)};
  };
  const auto snow = [] { return static_cast<double>(PrintSettings.SnowCheck); };
  const auto port = [] { return static_cast<double>(PrintSettings.PrinterPort); };
  const auto type = [] { return static_cast<double>(PrintSettings.PrinterType); };
  const auto font = [] { return static_cast<double>(PrintSettings.Font); };
  const auto variant = [] { return static_cast<double>(PrintSettings.FontVariant); };
  const auto interval = [] { return PrintSettings.LineInterval; };
  const auto lines = [] { return static_cast<double>(PrintSettings.LinesPerSheet); };
  const auto margin = [] { return static_cast<double>(PrintSettings.LeftMargin); };
  const auto numbering = [] { return static_cast<double>(PrintSettings.PageNumbering); };
  // Numbers outside a range go to its nearer end. The interval is also rounded to a tenth, so 1.23
  // gives 1.2 and 1.26 gives 1.3.
  for (const Case& c : std::vector<Case>{
           {"snow 7", 11, {7}, snow, 1},
           {"port 5", 12, word(5), port, 2},
           {"port -1", 12, word(-1), port, 0},
           {"type 9", 14, {9}, type, 1},
           {"font 0", 16, word(0), font, 1},
           {"font 6", 16, word(6), font, 5},
           {"variant 0", 18, word(0), variant, 1},
           {"variant 9", 18, word(9), variant, 8},
           {"interval 0.5", 20, {0x80, 0, 0, 0, 0, 0}, interval, 1.0},
           {"interval 8", 20, {0x84, 0, 0, 0, 0, 0}, interval, 3.0},
           {"interval -2", 20, {0x82, 0, 0, 0, 0, 0x80}, interval, 1.0},
           {"interval 1.23", 20, {0x81, 0x0A, 0xD7, 0xA3, 0x70, 0x1D}, interval, 1.2},
           {"interval 1.26", 20, {0x81, 0x7B, 0x14, 0xAE, 0x47, 0x21}, interval, 1.3},
           {"interval 0", 20, {0, 0, 0, 0, 0, 0}, interval, 1.0},
           {"lines 4", 26, word(4), lines, 5},
           {"lines 251", 26, word(251), lines, 250},
           {"lines -300", 26, word(-300), lines, 5},
           {"margin -1", 28, word(-1), margin, 0},
           {"margin 200", 28, word(200), margin, 199},
           {"numbering 0", 30, word(0), numbering, 1},
           {"numbering 3", 30, word(3), numbering, 2},
       }) {
    Bytes record = Record();
    std::copy(c.bytes.begin(), c.bytes.end(), record.begin() + static_cast<long>(c.offset));
    WriteSettings(record);
    // Without the reset a value from the case before could stand in for one that was not loaded.
    platform::ResetProgramState();
    LoadSettings();
    EXPECT_EQ(c.field(), c.expected) << c.what;
  }
}

TEST_F(SettingsFileTest, SaveReplacesTheOldFileWhole) {
  WriteSettings(Bytes(100, 0xEE));  // longer than a record: nothing of it may stay
  PrintSettings.LinesPerSheet = 70;
  SaveSettings();
  const Bytes saved = ReadSettings();
  ASSERT_EQ(saved.size(), 32u);
  EXPECT_EQ(saved[26], 70);
  EXPECT_EQ(ProgramFolder(), std::vector<std::string>{"Verstak.ini"});
}

TEST_F(SettingsFileTest, SaveThatCannotCreateDoesNothing) {
  platform::SetProgramPath("C:\\missing\\VERSTAK.EXE");
  // A missing folder must neither end the program with an error code nor be created by the save.
  EXPECT_EQ(scripted::Run([] { SaveSettings(); }), 0);
  EXPECT_FALSE(fs::exists(drive_ + "/missing"));
}

TEST_F(SettingsFileTest, SaveOverAFolderSavesNothingAndLeavesNoTemporaryFile) {
  // A file cannot take the place of a folder, so the save fails at its last step. The caller gets
  // the DOS error code, and the temporary file must be removed on this road as well.
  fs::create_directory(SettingsPath());  // the file's name is taken by a folder
  int result = 0;
  EXPECT_EQ(scripted::Run([&] { result = SaveSettings(); }), 0);
  EXPECT_EQ(result, platform::dos::kAccessDenied);
  EXPECT_TRUE(fs::is_directory(SettingsPath()));
  EXPECT_EQ(ProgramFolder(), std::vector<std::string>{"Verstak.ini"});
}

TEST_F(SettingsFileTest, ProgramWithoutAFolderHasNoSettingsFile) {
  // Never the current folder: that is wherever the user browsed to.
  platform::SetProgramPath("VERSTAK.EXE");
  EXPECT_EQ(ProgramDirectory(), "");
  EXPECT_EQ(SettingsFilePath(), "");
  // This decoy has the right size of 32 bytes. If it were loaded, its LinesPerSheet word 0x0505 =
  // 1285 would be cut to 250, so the 63 below shows that it was not read.
  std::ofstream(drive_ + "/Verstak.ini", std::ios::binary) << std::string(32, '\x05');
  LoadSettings();
  EXPECT_EQ(PrintSettings.LinesPerSheet, 63);
  PrintSettings.LinesPerSheet = 77;
  EXPECT_EQ(SaveSettings(), kNoProgramFolder);
  std::ifstream in(drive_ + "/Verstak.ini", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), std::string(32, '\x05'));
}

// A Verstak.tmp of an older save, or one planted as a link to another file,
// is neither followed nor written; a settings file that is a link is
// replaced by a file, and what it pointed to stays as it was.
TEST_F(SettingsFileTest, NoLinkRedirectsTheSave) {
  const std::string victim = drive_ + "/victim";
  std::ofstream(victim) << "keep me";
  fs::create_symlink(victim, drive_ + "/prog/Verstak.tmp");
  PrintSettings.LinesPerSheet = 70;
  EXPECT_EQ(SaveSettings(), 0);
  EXPECT_EQ(ReadSettings().size(), 32u);
  // Reading a file follows links, so the right size alone would not show whether the name is still
  // a link; is_symlink looks at the name itself.
  EXPECT_FALSE(fs::is_symlink(SettingsPath()));
  std::ifstream in(victim);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "keep me");

  // The second half starts without either file and makes the settings name itself the link.
  fs::remove(drive_ + "/prog/Verstak.tmp");
  fs::remove(SettingsPath());
  fs::create_symlink(victim, SettingsPath());
  EXPECT_EQ(SaveSettings(), 0);
  EXPECT_FALSE(fs::is_symlink(SettingsPath()));
  EXPECT_EQ(ReadSettings()[26], 70);
  std::ifstream again(victim);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(again), {}), "keep me");
}

// Programs saving at once, one of them killed as it saves, while another
// reads: the file is always a whole record of one of them, never empty or
// mixed, and a save that ran to its end leaves no file of its own.
TEST_F(SettingsFileTest, SavesAtOnceLeaveAlwaysAWholeRecord) {
  constexpr int kSavers = 4;
  constexpr int kSaves = 150;
  // The reader needs a whole file from its first read on. This one holds the default 63 lines, a
  // value that none of the savers writes.
  SaveSettings();
  std::vector<pid_t> savers;
  for (int saver = 0; saver < kSavers; ++saver) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    // A child leaves by _exit, so it runs neither the rest of this test nor the fixture's cleanup,
    // which would take the shared folder from the others.
    if (pid == 0) {
      ::prctl(PR_SET_PDEATHSIG, SIGKILL);  // none outlives a failed test
      // Byte 26 of a record thereby tells which saver wrote it: 100 to 103.
      PrintSettings.LinesPerSheet = static_cast<std::int16_t>(100 + saver);
      // The first saves on until it is killed.
      for (int save = 0; save < (saver == 0 ? 1000 * kSaves : kSaves); ++save) SaveSettings();
      ::_exit(0);
    }
    savers.push_back(pid);
  }
  // The reader reads while the savers of a fixed number of saves run.
  int reads = 0;
  // Saver 0 is not counted, since it goes on until it is killed; the loop waits for the other
  // three.
  int running = kSavers - 1;
  // The limit on reads ends the loop even if a saver hangs, and the check of running after the
  // loop then fails.
  while (running > 0 && reads < 1000000) {
    const Bytes record = ReadSettings();
    ++reads;
    // An empty or partly written file would have another size, and a value from no known writer
    // would show here.
    const bool whole =
        record.size() == 32 && (record[26] == 63 || (record[26] >= 100 && record[26] < 104));
    ASSERT_TRUE(whole) << "read " << reads << ": " << record.size() << " bytes";
    for (std::size_t i = 1; i < savers.size(); ++i) {
      // WNOHANG returns at once, so reading goes on while savers run. A saver that has ended is
      // marked -1, so it is neither waited for nor counted twice.
      if (savers[i] > 0 && ::waitpid(savers[i], nullptr, WNOHANG) == savers[i]) {
        savers[i] = -1;
        --running;
      }
    }
  }
  ::kill(savers[0], SIGKILL);  // the endless saver, killed wherever it is
  ::waitpid(savers[0], nullptr, 0);
  EXPECT_EQ(running, 0);
  const Bytes last = ReadSettings();
  ASSERT_EQ(last.size(), 32u);
  // Three savers ran to their end, so the 63 of the first save must have been replaced, even
  // though another saver was killed at an arbitrary moment.
  EXPECT_TRUE(last[26] >= 100 && last[26] < 104) << int{last[26]};
}

TEST_F(SettingsFileTest, ProgramDirectoryEndsWithItsBackslash) {
  EXPECT_EQ(ProgramDirectory(), "C:\\prog\\");
  platform::SetProgramPath("C:\\VERSTAK.EXE");
  EXPECT_EQ(ProgramDirectory(), "C:\\");
  // The path is taken to at most 255 characters: a backslash beyond them
  // does not count.
  platform::SetProgramPath("C:\\" + std::string(260, 'd') + "\\VERSTAK.EXE");
  // The second backslash is character 3 + 260 + 1 = 264, past the limit, so the last one that
  // counts is the one after the drive letter.
  EXPECT_EQ(ProgramDirectory(), "C:\\");
}

TEST(MarginTextTest, HoldsLeftMarginBlanks) {
  // No margin, the smallest one and 199, the greatest that loading lets through.
  for (const int margin : {0, 1, 199}) {
    PrintSettings.LeftMargin = static_cast<std::int16_t>(margin);
    BuildMarginText();
    EXPECT_EQ(PrintSettings.MarginText, std::string(static_cast<std::size_t>(margin), ' '));
  }
}

}  // namespace
