// Where the settings file lives and what the settings screen tells of it and
// of the printer ports, through the whole program on a machine booted from
// its configuration: a drive C: on a temporary folder, the program's own
// folder (the test's) on no drive, the configuration folder (in the home
// folder) on none either.
#include <stdlib.h>
#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/dos.h"
#include "platform/machine.h"
#include "settings/print_settings.h"
#include "tests/support/faults_fixture.h"
#include "tests/support/scoped_environment.h"

namespace faults {
namespace {

namespace fs = std::filesystem;

// From "Выбор файла" at the start: the settings screen.
constexpr const char* kOpenSettings = "<Up><Left>";
// On the settings screen's first heading: printer type Epson FX.
constexpr const char* kChooseEpson = "<Down><Enter><Up><Enter>";

std::string MakeTempRoot() {
  std::string root = (fs::temp_directory_path() / "verstak-settings-XXXXXX").string();
  if (::mkdtemp(root.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  return root;
}

std::string ReadWhole(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class SettingsPlaceTest : public ::testing::Test {
 protected:
  SettingsPlaceTest()
      : root_(MakeTempRoot()),
        home_(root_ + "/home"),
        xdg_("XDG_CONFIG_HOME", root_ + "/home/.config"),
        home_variable_("HOME", root_ + "/home") {
    fs::create_directories(root_ + "/c/docs");
    fs::create_directories(home_);
  }
  ~SettingsPlaceTest() override {
    scripted::Start("");  // lets go of the ports' files before they are removed
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }

  // The program started in C:\docs of this machine, with these keys; the
  // screen stays as the program left it when the keys ran out.
  int RunWith(const std::string& keys, bool watch_save_note = false) {
    platform::MachineConfig config;
    config.drives = {{'C', root_ + "/c", false}};
    config.printer_specs[0] = "virtual:~/prints";
    config.printer_specs[1] = "file:" + root_ + "/c/lpt2.prn";
    config.printer_specs[2] = "command:lp -d dotmatrix -o raw";
    return RunOn(config, keys, watch_save_note);
  }
  int RunOn(const platform::MachineConfig& config, const std::string& keys,
            bool watch_save_note = false) {
    scripted::Start(keys);
    if (watch_save_note) WatchSaveNote();
    std::string error;
    EXPECT_TRUE(platform::BootMachine(config, error)) << error;
    EXPECT_EQ(platform::dos::ChangeDirectory("C:\\docs"), 0);
    const int code = scripted::Run(RunProgram);
    platform::FinishPrinterPorts();
    return code;
  }

  fs::path SettingsFolder() const { return root_ + "/home/.config/verstak"; }
  // Row 19, the note under the settings box, without its trailing blanks.
  static std::string NoteRow() {
    std::string row = scripted::ScreenRow(19);
    while (!row.empty() && row.back() == ' ') row.pop_back();
    return row;
  }
  // The note shown while the program waited after F9.
  void WatchSaveNote() {
    save_note_.clear();
    scripted::OnDelay([this](int) {
      if (NoteRow().starts_with("    Параметры")) save_note_ = NoteRow();
    });
  }
  // The names in the configuration folder: a save leaves nothing of its own.
  std::vector<std::string> SettingsFolderNames() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(SettingsFolder()))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  std::string root_;
  std::string home_;
  ScopedEnvironment xdg_;
  ScopedEnvironment home_variable_;
  std::string save_note_;
};

TEST_F(SettingsPlaceTest, F9SavesInTheConfigurationFolderAndTheNextStartReadsIt) {
  // The user has browsed to C:\docs; the program's folder is on no drive.
  ASSERT_EQ(RunWith(std::string(kOpenSettings) + kChooseEpson + "<F9>", true),
            scripted::kScriptExhausted);

  const fs::path saved = SettingsFolder() / "Verstak.ini";
  ASSERT_TRUE(fs::exists(saved));
  EXPECT_EQ(fs::file_size(saved), 32u);
  EXPECT_EQ(static_cast<unsigned char>(ReadWhole(saved)[14]), 0);  // Epson FX
  EXPECT_FALSE(fs::exists(root_ + "/c/docs/Verstak.ini"));
  EXPECT_FALSE(fs::exists(root_ + "/c/Verstak.ini"));
  EXPECT_EQ(save_note_, "    Параметры сохранены в ~/.config/verstak/Verstak.ini");
  // The port line is back after the two seconds.
  EXPECT_EQ(NoteRow(), "    LPT1 → виртуальный принтер, ~/prints");

  // The next start, from another folder, reads it.
  EXPECT_EQ(RunWith(""), scripted::kScriptExhausted);
  EXPECT_EQ(PrintSettings.PrinterType, 0);
}

TEST_F(SettingsPlaceTest, TheNoteShowsWhereTheHighlightedPortGoes) {
  struct Case {
    const char* keys;  // after opening the settings screen
    const char* note;
  };
  const std::string lpt2 = "    LPT2 → файл " + root_ + "/c/lpt2.prn";
  for (const Case& c : {
           Case{"", "    LPT1 → виртуальный принтер, ~/prints"},  // the port in force
           Case{"<Enter><Down>", lpt2.c_str()},
           Case{"<Enter><Down><Down>", "    LPT3 → команда lp -d dotmatrix -o raw"},
           // LPT3 chosen: the highlight moves on, the note tells of the port in force.
           Case{"<Enter><Up><Enter>", "    LPT3 → команда lp -d dotmatrix -o raw"},
       }) {
    SCOPED_TRACE(c.keys);
    EXPECT_EQ(RunWith(std::string(kOpenSettings) + c.keys), scripted::kScriptExhausted);
    EXPECT_EQ(NoteRow(), c.note);
    EXPECT_EQ(scripted::AttributeAt(5, 19), scripted::AttributeAt(5, 6));  // the box's colour
  }
  // Esc puts the main menu's row back.
  const std::string menu_row = (RunWith(""), NoteRow());
  RunWith(std::string(kOpenSettings) + "<Esc>");
  EXPECT_EQ(NoteRow(), menu_row);
}

// A command too long for the row loses its end, never the row's beginning.
TEST_F(SettingsPlaceTest, ALongCommandKeepsThePortAndTheKindOnTheRow) {
  platform::MachineConfig config;
  config.drives = {{'C', root_ + "/c", false}};
  const std::string queue(80, 'q');
  config.printer_specs[1] = "command:lp -d " + queue + " -o raw";
  RunOn(config, std::string(kOpenSettings) + "<Enter><Down>");
  const std::string row = NoteRow();
  EXPECT_TRUE(row.starts_with("    LPT2 → команда lp -d qqq")) << row;
  EXPECT_TRUE(row.ends_with("qqq...")) << row;
  EXPECT_EQ(platform::Utf8ToCp866(row).size(), 79u) << row;
}

TEST_F(SettingsPlaceTest, ASaveOverAFolderSaysSoAndLeavesNoTemporaryFile) {
  fs::create_directories(SettingsFolder() / "Verstak.ini");
  EXPECT_EQ(RunWith(std::string(kOpenSettings) + "<F9>", true), scripted::kScriptExhausted);
  EXPECT_EQ(save_note_,
            "    Параметры не сохранены: нельзя записать ~/.config/verstak/Verstak.ini");
  EXPECT_TRUE(fs::is_directory(SettingsFolder() / "Verstak.ini"));
  EXPECT_EQ(SettingsFolderNames(), std::vector<std::string>{"Verstak.ini"});
}

// A full disk: the settings are not saved, the row says why, the old file
// stays whole and the program goes on (Esc leaves the settings screen).
TEST_F(SettingsPlaceTest, ASaveOnAFullDiskSaysSoKeepsTheOldFileAndGoesOn) {
  RunWith("");
  const std::string old_settings(32, '\x01');
  std::ofstream(SettingsFolder() / "Verstak.ini", std::ios::binary) << old_settings;
  scripted::AddKeys(std::string(kOpenSettings) + "<F9><Idle><Esc>");
  WatchSaveNote();
  // A file may grow to 16 bytes: the disk is full after them.
  rlimit saved_limit{};
  ::getrlimit(RLIMIT_FSIZE, &saved_limit);
  const auto saved_handler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved_limit;
  small.rlim_cur = 16;
  ::setrlimit(RLIMIT_FSIZE, &small);
  const int code = scripted::Run(RunProgram);
  ::setrlimit(RLIMIT_FSIZE, &saved_limit);
  std::signal(SIGXFSZ, saved_handler);

  EXPECT_FALSE(platform::LastExitWasRunTimeError());
  EXPECT_EQ(code, scripted::kScriptExhausted);
  EXPECT_FALSE(NoteRow().starts_with("    LPT")) << "still on the settings screen";
  EXPECT_EQ(save_note_, "    Параметры не сохранены: нет места для ~/.config/verstak/Verstak.ini");
  EXPECT_EQ(ReadWhole(SettingsFolder() / "Verstak.ini"), old_settings);
  EXPECT_EQ(SettingsFolderNames(), std::vector<std::string>{"Verstak.ini"});
}

// A key after F9 is taken at once: the note does not hold the keyboard.
TEST_F(SettingsPlaceTest, AKeyAfterF9IsTakenAtOnce) {
  EXPECT_EQ(RunWith(std::string(kOpenSettings) + "<F9><Esc>"), scripted::kScriptExhausted);
  EXPECT_FALSE(NoteRow().starts_with("    LPT")) << "still on the settings screen";
  int waited_ms = 0;
  for (const int delay_ms : scripted::Delays()) waited_ms += delay_ms;
  EXPECT_LT(waited_ms, 2000);
  EXPECT_TRUE(fs::exists(SettingsFolder() / "Verstak.ini"));
}

TEST_F(SettingsPlaceTest, APrinterPathIsTrimmedWhereItIsUsed) {
  std::ofstream(root_ + "/c/docs/TEXT.TXT", std::ios::binary) << "Hello\r\n";
  const std::string text = "[drives]\nC = " + root_ + "/c\n[printers]\nLPT1 = file: ~/x.prn\n";
  platform::MachineConfig config;
  std::string error;
  ASSERT_TRUE(platform::ParseMachineConfig(text, "m.ini", config, error)) << error;
  // In C:\docs the list starts with "..": the file is the second entry.
  RunOn(config, std::string("<Enter><Down><Enter>") + kFontNoneAndPrint + "<F10>");
  EXPECT_TRUE(ReadWhole(home_ + "/x.prn").starts_with("Hello\r\n"));
  EXPECT_FALSE(fs::exists(" ~"));  // not a folder of that name where the program ran
}

}  // namespace
}  // namespace faults
