/*
 * Checks how host folders appear as DOS drives: current directories, drive selection, removable
 * media and the state after a boot. Most tests mount temporary folders, change directory through
 * the DOS calls and read the path back, so a wrong mapping shows as a wrong path. The current
 * drive and the directory of each drive live in one shared machine, and the steps within a test
 * build on one another. The boot tests set that machine up from a configuration instead and reset
 * it at the end.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include "platform/dos.h"
#include "tests/support/dos_test_folder.h"
#include "tests/support/scoped_environment.h"

namespace platform::testing {
namespace {

using namespace platform::dos;

// Drive 0 means the current drive and the others count from A as 1, so 3 is C. A failed call is
// reported here, and the caller then compares whatever path is left.
std::string CurrentDirectory(int drive_number = 0) {
  std::string path;
  EXPECT_EQ(GetCurrentDirectory(drive_number, path), 0);
  return path;
}

TEST_F(DosTest, RootIsCurrentAtTheMappedFolder) {
  EXPECT_EQ(CurrentDrive(), 'C');
  EXPECT_EQ(CurrentDirectory(), "C:\\");
  EXPECT_EQ(CurrentDirectory(3), "C:\\");
}

TEST_F(DosTest, ChangeDirectoryFollowsRelativeAbsoluteAndDotDot) {
  c_.MakeFolder("home/anna/docs");
  c_.MakeFolder("tmp");
  struct Case {
    const char* path;
    const char* expected;
  } const cases[] = {
      {"home", "C:\\home"},
      {"anna\\docs", "C:\\home\\anna\\docs"},
      {"..", "C:\\home\\anna"},
      {"..\\..\\tmp", "C:\\tmp"},
      {"\\home\\anna", "C:\\home\\anna"},
      {"C:\\", "C:\\"},
      {"c:home/anna/./docs", "C:\\home\\anna\\docs"},
  };
  // The cases form one walk, each starting where the one before ended: from C:\home\anna,
  // "..\..\tmp" climbs two levels and enters C:\tmp. Reordering them changes the expected paths.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(ChangeDirectory(c.path), 0);
    EXPECT_EQ(CurrentDirectory(), c.expected);
  }
}

TEST_F(DosTest, ChangeDirectoryErrorsLeaveTheDirectory) {
  c_.MakeFolder("home");
  c_.WriteFile("file.txt", "x");
  ASSERT_EQ(ChangeDirectory("home"), 0);
  EXPECT_EQ(ChangeDirectory("missing"), 3);
  EXPECT_EQ(ChangeDirectory("..\\file.txt"), 3);
  // One ".." already reaches the root from C:\home, and climbing further is an error instead of
  // stopping there.
  EXPECT_EQ(ChangeDirectory("..\\..\\.."), 3);  // above the root
  EXPECT_EQ(ChangeDirectory("Q:\\"), 3);        // no such drive
  EXPECT_EQ(ChangeDirectory(""), 3);
  EXPECT_EQ(CurrentDirectory(), "C:\\home");
}

TEST_F(DosTest, EveryDriveKeepsItsOwnCurrentDirectory) {
  TempFolder d;
  d.MakeFolder("texts");
  c_.MakeFolder("work");
  MountDrive({'D', d.path(), false});
  ASSERT_EQ(ChangeDirectory("work"), 0);
  ASSERT_EQ(ChangeDirectory("D:texts"), 0);  // D's directory; C stays current
  EXPECT_EQ(CurrentDrive(), 'C');
  EXPECT_EQ(CurrentDirectory(), "C:\\work");
  // Naming D in a path changed D's own directory without making D current.
  EXPECT_EQ(CurrentDirectory(4), "D:\\texts");
  ASSERT_EQ(SelectDrive('d'), 0);
  EXPECT_EQ(CurrentDrive(), 'D');
  EXPECT_EQ(CurrentDirectory(), "D:\\texts");
  EXPECT_EQ(CurrentDirectory(3), "C:\\work");
}

TEST_F(DosTest, UnmappedDrivesAreInvalid) {
  // A refused selection gives 15 and leaves the current drive as it was.
  EXPECT_EQ(SelectDrive('Q'), 15);
  EXPECT_EQ(CurrentDrive(), 'C');
  std::string path;
  EXPECT_EQ(GetCurrentDirectory(17, path), 15);
  EXPECT_EQ(RemovableMediaQuery(17), 15);
  // 17 would be Q, a valid letter without a folder; 27 lies past Z.
  EXPECT_EQ(RemovableMediaQuery(27), 15);
}

TEST_F(DosTest, EnterHostDirectoryPicksTheDeepestDrive) {
  c_.MakeFolder("mnt/disk/sub");
  // E's folder lies inside C's, so the host path below fits both drives, as C:\mnt\disk\sub and as
  // E:\sub. The longer match has to win.
  MountDrive({'E', c_ / "mnt/disk", false});
  ASSERT_TRUE(EnterHostDirectory(c_ / "mnt/disk/sub"));
  EXPECT_EQ(CurrentDrive(), 'E');
  EXPECT_EQ(CurrentDirectory(), "E:\\sub");
  ASSERT_TRUE(EnterHostDirectory(c_ / "mnt"));
  EXPECT_EQ(CurrentDirectory(), "C:\\mnt");
  EXPECT_FALSE(EnterHostDirectory("/definitely/not/on/a/drive"));
  EXPECT_EQ(CurrentDirectory(), "C:\\mnt");
}

TEST_F(DosTest, RemovableDriveIsLoadedWhileItsFolderCanBeRead) {
  const std::string floppy = c_ / "floppy";
  MountDrive({'A', floppy, true});
  EXPECT_EQ(RemovableMediaQuery(1), 0);  // removable
  EXPECT_EQ(RemovableMediaQuery(3), 1);  // fixed
  EXPECT_EQ(RemovableMediaQuery(0), 1);  // the current drive, C
  // No diskette: every probe fails, and files on it cannot be reached.
  EXPECT_EQ(ResetDisk(0), 0);
  // The BIOS disk calls count A as 0 and C as 2, unlike the DOS query above, where A is 1. A reset
  // succeeds even with the drive empty; only the read tells that no diskette is in.
  EXPECT_NE(ReadSector(0), 0);
  Handle handle = kNoHandle;
  // The drive is mapped but not ready, hence 21 and not the 3 of an unmapped drive.
  EXPECT_EQ(Open("A:\\x.txt", handle), 21);
  // The diskette goes in.
  c_.MakeFolder("floppy");
  c_.WriteFile("floppy/x.txt", "x");
  EXPECT_EQ(ReadSector(0), 0);
  EXPECT_EQ(Open("A:\\x.txt", handle), 0);
  EXPECT_EQ(Close(handle), 0);
  // Fixed drives read too; unmapped BIOS drives do not.
  EXPECT_EQ(ReadSector(2), 0);
  EXPECT_NE(ReadSector(1), 0);
  EXPECT_NE(ResetDisk(1), 0);
}

TEST(DosBootTest, StartsInTheWorkingDirectoryOrAtTheFirstFixedRoot) {
  TempFolder c;
  TempFolder outside;
  c.MakeFolder("start");
  const auto old_cwd = std::filesystem::current_path();
  MachineConfig config;
  // A comes first but is removable, so the fallback below has to pass it over and choose C.
  config.drives = {{'A', c / "floppy", true}, {'C', c.path(), false}};
  // A bad printer setting stops the boot, so every port gets a usable one.
  for (auto& spec : config.printer_specs) spec = "file:" + (c / "out.prn");
  std::string error;
  // Points the user configuration folder at the temporary one while the test runs.
  const ScopedEnvironment config_home("XDG_CONFIG_HOME", c.path());

  std::filesystem::current_path(c / "start");
  ASSERT_TRUE(BootMachine(config, error)) << error;
  std::string path;
  EXPECT_EQ(dos::GetCurrentDirectory(0, path), 0);
  EXPECT_EQ(path, "C:\\start");

  std::filesystem::current_path(outside.path());
  ASSERT_TRUE(BootMachine(config, error)) << error;
  EXPECT_EQ(dos::GetCurrentDirectory(0, path), 0);
  EXPECT_EQ(path, "C:\\");

  // The working directory belongs to the whole process; it is put back before the temporary
  // folders go away.
  std::filesystem::current_path(old_cwd);
  ResetMachine();
}

TEST(DosBootTest, BadPrinterSpecStopsTheBoot) {
  MachineConfig config;
  config.drives = {{'C', "/", false}};
  config.printer_specs[0] = "file:/dev/null";
  // Index 1 is the second port, so the message has to name LPT2; the first setting is valid and
  // must not be blamed.
  config.printer_specs[1] = "carrier-pigeon:home";
  std::string error;
  EXPECT_FALSE(BootMachine(config, error));
  EXPECT_NE(error.find("LPT2"), std::string::npos) << error;
  ResetMachine();
}

}  // namespace
}  // namespace platform::testing
