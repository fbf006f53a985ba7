#include <gtest/gtest.h>
#include <stdlib.h>

#include <new>

#include "platform/dos.h"
#include "platform/machine.h"
#include "platform/program.h"
#include "tests/platform/dos_test_folder.h"

namespace platform::testing {
namespace {

using namespace std::string_literals;

TEST(EnvironmentBlockTest, StringsDoubleZeroCountWordAndPath) {
  ResetMachine();
  SetProgramPath("C:\\OPT\\VERSTAK\\VERSTAK.EXE");
  const auto block = EnvironmentBlock();
  const std::string expected = "PATH=C:\\OPT\\VERSTAK\0\0\1\0C:\\OPT\\VERSTAK\\VERSTAK.EXE\0"s;
  EXPECT_EQ(std::string(block.begin(), block.end()), expected);
  ResetMachine();
}

TEST(EnvironmentBlockTest, ProgramInARootFolder) {
  ResetMachine();
  SetProgramPath("C:\\verstak");
  const auto block = EnvironmentBlock();
  EXPECT_EQ(std::string(block.begin(), block.end()), "PATH=C:\\\0\0\1\0C:\\verstak\0"s);
  ResetMachine();
}

TEST(BootTest, ProgramOutsideTheDrivesGetsTheConfigurationFolder) {
  TempFolder c;
  ::setenv("XDG_CONFIG_HOME", (c / "config").c_str(), 1);
  MachineConfig config;
  config.drives = {{'C', c.path(), false}};  // the test program is not on C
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
  ::unsetenv("XDG_CONFIG_HOME");
  ResetMachine();
}

TEST(BootTest, AConfigurationFolderOnNoDriveGetsADriveOnlyThePathNames) {
  TempFolder c;
  TempFolder home;
  ::setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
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
  EXPECT_EQ(dos::RemovableMediaQuery(26), 15);
  std::string path;
  EXPECT_EQ(dos::GetCurrentDirectory(26, path), 15);
  EXPECT_NE(dos::ReadSector(25), 0);
  ::unsetenv("XDG_CONFIG_HOME");
  ResetMachine();
}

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
