// One reset puts back the state of every subsystem of the program.
#include "platform/program_state.h"

#include <gtest/gtest.h>

#include "core/page_view.h"
#include "core/startup.h"
#include "printer/cell_cache.h"
#include "printer/composer.h"
#include "printer/composer_state.h"
#include "printer/font_byte.h"
#include "printer/printer_output.h"
#include "printer/printer_port.h"
#include "reader/text_reader.h"
#include "screen/screen.h"
#include "settings/file_name.h"
#include "settings/print_settings.h"
#include "settings/run_flags.h"

namespace {

// Where the expected value below is a literal, it differs from the one set here, so a subsystem
// that the reset misses fails on its own line. The checks are EXPECT, not ASSERT, so one miss does
// not hide the next.
TEST(ProgramStateTest, OneResetReachesEverySubsystem) {
  // Each subsystem's state as a run leaves it.
  PrintSettings.Font = 4;
  DeviceTable[2].ChosenFile = "OLD.TXT";
  RunFlags.AbortFlag = 1;
  FileName = "OLD.TXT";
  Screen.PaletteDepth = 3;
  TextReader.KnownPages = 7;
  FontBytes.MenuFontByte = 0x12;
  LastTextMode = 3;
  Composer.ScaleMode = 3;
  PrinterOutput.Composed.push_back(1);
  LinePrint.PendingLine = "x";
  PageViewer.PrintedPageNumber = 9;
  StartDirectory = "C:\\WORK";

  platform::ResetProgramState();

  // Compared with a freshly constructed state, so the check follows the default if that is ever
  // changed.
  EXPECT_EQ(PrintSettings.Font, PrintSettingsState{}.Font);
  EXPECT_GT(PrintSettings.LinesHint[0][4], 0.0);  // filled, as ResetPrintSettings does
  EXPECT_EQ(DeviceTable[2].ChosenFile, "");
  // The drive was not touched above: the reset must leave the entry with its drive letter, not
  // blank it.
  EXPECT_EQ(DeviceTable[2].Drive, "A:");
  EXPECT_EQ(RunFlags.AbortFlag, 0);
  EXPECT_EQ(FileName, "");
  EXPECT_EQ(Screen.PaletteDepth, 0);
  EXPECT_EQ(TextReader.KnownPages, 0);
  EXPECT_EQ(FontBytes.MenuFontByte, 0);
  // Here the reset state is 255, not 0, so zeroing the variable would not be enough.
  EXPECT_EQ(LastTextMode, 255);
  EXPECT_EQ(Composer.ScaleMode, ComposerState{}.ScaleMode);
  EXPECT_TRUE(PrinterOutput.Composed.empty());
  EXPECT_EQ(LinePrint.PendingLine, "");
  EXPECT_EQ(PageViewer.PrintedPageNumber, 0);
  EXPECT_EQ(StartDirectory, "");
}

}  // namespace
