/*
 * Checks how the machine tells a program where it lives, where its settings go and how it ended.
 * BootMachine mounts the configured drives and sets the program path; EnvironmentBlock then
 * exposes that path in the DOS layout, and the dos calls open files through it. The machine's
 * state is shared by the whole process, so the tests that set a path or boot call ResetMachine
 * when they are done. XDG_CONFIG_HOME is pointed into a temporary folder to keep the user's real
 * settings out of the tests.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <new>

#include "platform/dos.h"
#include "platform/host/host_paths.h"
#include "platform/machine.h"
#include "platform/program.h"
#include "tests/support/dos_test_folder.h"
#include "tests/support/scoped_environment.h"

namespace platform::testing {
namespace {

using namespace std::string_literals;

TEST(EnvironmentBlockTest, StringsDoubleZeroCountWordAndPath) {
  ResetMachine();
  SetProgramPath("C:\\OPT\\VERSTAK\\VERSTAK.EXE");
  const auto block = EnvironmentBlock();
  // One zero ends the PATH string and a second ends the list; then come the word 1, low byte
  // first, and the program's full path. The s suffix is needed because a plain literal would be
  // cut at the first zero.
  const std::string expected = "PATH=C:\\OPT\\VERSTAK\0\0\1\0C:\\OPT\\VERSTAK\\VERSTAK.EXE\0"s;
  EXPECT_EQ(std::string(block.begin(), block.end()), expected);
  ResetMachine();
}

TEST(EnvironmentBlockTest, ProgramInARootFolder) {
  ResetMachine();
  SetProgramPath("C:\\verstak");
  const auto block = EnvironmentBlock();
  // In a root folder the backslash stays in PATH: "C:" alone would mean the current folder of the
  // drive.
  EXPECT_EQ(std::string(block.begin(), block.end()), "PATH=C:\\\0\0\1\0C:\\verstak\0"s);
  ResetMachine();
}

TEST(BootTest, ProgramOutsideTheDrivesGetsTheConfigurationFolder) {
  TempFolder c;
  const ScopedEnvironment config_home("XDG_CONFIG_HOME", c / "config");
  MachineConfig config;
  config.drives = {{'C', c.path(), false}};  // the test program is not on C
  // The default printers write under the home folder or start a command, so the test sends them to
  // a temporary file.
  for (auto& spec : config.printer_specs) spec = "file:" + (c / "out.prn");
  std::string error;
  ASSERT_TRUE(BootMachine(config, error)) << error;
  const auto block = EnvironmentBlock();
  const std::string text(block.begin(), block.end());
  EXPECT_TRUE(text.ends_with("\1\0C:\\config\\verstak\\verstak\0"s)) << text;
  EXPECT_TRUE(std::filesystem::is_directory(c / "config/verstak"));
  // The settings file can be written there.
  dos::Handle handle = dos::kNoHandle;
  EXPECT_EQ(dos::Create("C:\\config\\verstak\\Verstak.ini", handle), 0);
  EXPECT_EQ(dos::Close(handle), 0);
  ResetMachine();
}

TEST(BootTest, AConfigurationFolderOnNoDriveGetsADriveOnlyThePathNames) {
  TempFolder c;
  TempFolder home;
  const ScopedEnvironment config_home("XDG_CONFIG_HOME", home / "config");
  MachineConfig config;
  config.drives = {{'C', c.path(), false}};
  for (auto& spec : config.printer_specs) spec = "file:" + (c / "out.prn");
  std::string error;
  ASSERT_TRUE(BootMachine(config, error)) << error;
  const auto block = EnvironmentBlock();
  const std::string text(block.begin(), block.end());
  EXPECT_TRUE(text.ends_with("\1\0Z:\\verstak\0"s)) << text;
  // The program reaches the folder through its path ...
  dos::Handle handle = dos::kNoHandle;
  ASSERT_EQ(dos::Create("Z:\\Verstak.ini", handle), 0);
  EXPECT_EQ(dos::Close(handle), 0);
  EXPECT_TRUE(std::filesystem::exists(home / "config/verstak/Verstak.ini"));
  EXPECT_EQ(dos::HostPathForUser("Z:\\Verstak.ini"), (home / "config/verstak/Verstak.ini"));
  // ... and the user cannot choose, list or probe the drive.
  EXPECT_EQ(dos::SelectDrive('Z'), 15);
  // These two queries count drives from A = 1, so 26 is Z; ReadSector below counts from A = 0, so
  // there Z is 25.
  EXPECT_EQ(dos::RemovableMediaQuery(26), 15);
  std::string path;
  EXPECT_EQ(dos::GetCurrentDirectory(26, path), 15);
  EXPECT_NE(dos::ReadSector(25), 0);
  ResetMachine();
}

// Where the settings live: beside a program in its build folder or in a
// folder that holds a Verstak.ini already; else, installed, in the user's
// configuration folder.
TEST(SettingsFolderTest, BesideTheProgramOnlyWhereItsFolderSaysSo) {
  TempFolder root;
  const ScopedEnvironment config_home("XDG_CONFIG_HOME", root / "config");
  root.MakeFolder("build");
  // An empty CMakeCache.txt is enough, as it is the file's presence that marks a build folder.
  root.WriteFile("build/CMakeCache.txt", "");
  root.MakeFolder("portable");
  root.WriteFile("portable/Verstak.ini", std::string(32, '\0'));
  root.MakeFolder("prefix/bin");
  struct Case {
    std::string executable;
    std::string folder;
  };
  for (const Case& c : {
           Case{root / "build/verstak-print", root / "build"},
           Case{root / "portable/verstak", root / "portable"},
           Case{root / "prefix/bin/verstak", root / "config/verstak"},
           Case{"", root / "config/verstak"},  // the executable unknown
       }) {
    EXPECT_EQ(config::SettingsFolder(c.executable), c.folder) << c.executable;
  }
  // Nothing in the test made this folder, so SettingsFolder has to create it.
  EXPECT_TRUE(std::filesystem::is_directory(root / "config/verstak"));
}

// verstak-print mounts the host's root and the interactive program need
// not: both find the settings in the same place.
TEST(SettingsFolderTest, TheSameWhateverDrivesTheMachineMounts) {
  TempFolder c;
  const ScopedEnvironment config_home("XDG_CONFIG_HOME", c / "config");
  std::string found[2];
  for (const bool root_mounted : {false, true}) {
    MachineConfig config;
    config.drives = {{'C', c.path(), false}};
    if (root_mounted) config.drives.push_back({'Z', "/", false});
    for (auto& spec : config.printer_specs) spec = "file:" + (c / "out.prn");
    std::string error;
    ASSERT_TRUE(BootMachine(config, error)) << error;
    const auto block = EnvironmentBlock();
    std::string path(block.begin(), block.end());
    // The program path follows the count word, whose two bytes are skipped. Without its zero byte
    // and file name it is the settings folder.
    path = path.substr(path.find("\1\0"s) + 2);
    path.pop_back();  // its zero byte
    // The folders are compared as host paths because the same folder could be named through C or
    // through Z once the root is mounted.
    found[root_mounted] = dos::HostPathForUser(path.substr(0, path.rfind('\\')));
  }
  EXPECT_EQ(found[0], c / "config/verstak");
  EXPECT_EQ(found[1], found[0]);
  ResetMachine();
}

// The code alone cannot tell Exit(3) from RunTimeError(3), so the flag is checked after each run.
// The closing Exit(0) shows that an earlier error does not stick.
TEST(RunOnMachineTest, ExitCodesAndRunTimeErrors) {
  EXPECT_EQ(RunOnMachine([] {}), 0);
  EXPECT_FALSE(LastExitWasRunTimeError());
  EXPECT_EQ(RunOnMachine([] { Exit(7); }), 7);
  EXPECT_FALSE(LastExitWasRunTimeError());
  EXPECT_EQ(RunOnMachine([] { RunTimeError(3); }), 3);
  EXPECT_TRUE(LastExitWasRunTimeError());
  EXPECT_EQ(RunOnMachine([] { throw std::bad_alloc(); }), 203);
  EXPECT_TRUE(LastExitWasRunTimeError());
  EXPECT_EQ(RunOnMachine([] { Exit(0); }), 0);
  EXPECT_FALSE(LastExitWasRunTimeError());
}

}  // namespace
}  // namespace platform::testing
