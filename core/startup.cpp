#include "core/startup.h"

#include "core/opening.h"
#include "core/page_view.h"
#include "menus/main_menu.h"
#include "platform/console.h"
#include "platform/dos.h"
#include "platform/program.h"
#include "platform/program_state.h"
#include "printer/composer.h"
#include "reader/text_file.h"
#include "reader/text_reader.h"
#include "screen/screen.h"
#include "settings/file_name.h"
#include "settings/print_settings.h"
#include "settings/run_flags.h"

std::string StartDirectory;

namespace {

const platform::StateReset kResetStartDirectory{[] { StartDirectory.clear(); }};

constexpr std::uint8_t kNoTextMode = 255;
constexpr int kFreeDevice = 4;                 // the device row's "?:"
constexpr std::uint8_t kEndScreenBlue = 0x1F;  // white on blue
constexpr std::uint8_t kEndScreenGrey = 0x07;  // light grey on black

// Colours the whole run uses instead of the initial ones.
void ChangePalettesForTheRun() {
  Screen.ColourPalette[15] = 0x60;  // black on brown
  for (const int entry : {15, 10, 6, 9}) Screen.MonoPalette[static_cast<std::size_t>(entry)] = 0x70;
}

// A file named when the program was started is chosen on its drive's
// device, as if from the file list; a drive other than C:, A: and B: takes
// the free place.
void TakeStartFile() {
  const auto& start = platform::NamedStartFile();
  if (!start) return;
  int device = kFreeDevice;
  for (int entry = 1; entry < kFreeDevice; ++entry) {
    if (DeviceTable[entry].Drive[0] == start->drive) device = entry;
  }
  if (device == kFreeDevice) DeviceTable[device].Drive = std::string(1, start->drive) + ":";
  PrintSettings.CurrentDevice = static_cast<std::int16_t>(device);
  DeviceTable[device].ChosenFile = start->name;
  FileName = start->name;
  MainMenuData.FileJustChosen = true;
}

}  // namespace

void StartUp() {
  ScreenInit();
  ChangePalettesForTheRun();
  RunFlags.AbortFlag = 0;
  RunFlags.PrintToEnd = 0;
  PrintSettings.PageNumberOffset = 0;
  StartDirectory.clear();
  platform::dos::GetCurrentDirectory(0, StartDirectory);
  ReleasePageBuffers();
  Screen.PaletteDepth = 0;
  PrintSettings.SnowCheck = 0;
  ResetDeviceTable();
  // The print parameters at their defaults, LinesHint filled.
  ResetPrintSettings();
  LastTextMode = kNoTextMode;
  FillLinesHint();
  LoadSettings();
  BuildMarginText();  // kept in step with LeftMargin, as the margin menu keeps it
  TakeStartFile();
}

void MainCycle() {
  for (;;) {
    if (MainMenu() == MenuChoice::kEndOfWork) EndOfWork();
    OpenTextToPrint();
    if (RunFlags.AbortFlag == 0) PageView();
    CloseTextFile();
  }
}

void EndOfWork() {
  Screen.TextAttribute = kEndScreenBlue;
  ClearScreen();
  // A directory given with its drive makes that drive current again too.
  if (StartDirectory.size() >= 2 && StartDirectory[1] == ':') {
    if (const int error = platform::dos::SelectDrive(StartDirectory[0])) {
      platform::RunTimeError(error);
    }
  }
  if (const int error = platform::dos::ChangeDirectory(StartDirectory)) {
    platform::RunTimeError(error);
  }
  ReleasePageBuffers();
  Screen.TextAttribute = kEndScreenGrey;
  ClearScreen();
  platform::Exit(0);
}

void RunProgram() {
  StartUp();
  MainCycle();
}
