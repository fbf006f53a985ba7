#include "reader/text_file.h"

#include <algorithm>
#include <array>

#include "platform/cp866.h"
#include "platform/dos.h"
#include "platform/keyboard.h"
#include "platform/program.h"
#include "reader/text_reader.h"
#include "screen/screen.h"
#include "screen/window.h"
#include "setting_table/table.h"
#include "settings/file_name.h"
#include "settings/print_settings.h"
#include "settings/run_flags.h"

namespace {

// The range of lines per sheet; a damaged settings file can hold anything,
// and the page buffer has room for the most lines and the closing line.
constexpr int kFewestLinesPerPage = static_cast<int>(setting::kLines.low);
constexpr int kMostLinesPerPage = static_cast<int>(setting::kLines.high);
static_assert(kMostLinesPerPage + 1 <= kPageLineSlots);

constexpr int kBoxColumn = 15;
constexpr int kBoxWidth = 50;
constexpr ColourIndex kBoxColour = 9;

// The box of a file that cannot be opened: not found, or (`no_room`) a text
// in another encoding whose conversion found the temporary folder full.
void ShowFileNotFound(bool no_room) {
  const int device = std::clamp<int>(PrintSettings.CurrentDevice, 1, 4);
  DeviceEntry& entry = DeviceTable[device];
  entry.ListColumn = 1;
  entry.ListRow = 1;
  entry.ListTop = 1;
  entry.ChosenFile.clear();

  const std::string frame = platform::Utf8ToCp866("║");
  std::string message =
      no_room ? frame + platform::Utf8ToCp866("   нет места во временной папке для ") + FileName +
                    std::string(48, ' ')
              : frame + platform::Utf8ToCp866("   файл ") + FileName +
                    platform::Utf8ToCp866(" на устройстве ") + entry.Drive +
                    platform::Utf8ToCp866(" не найден                ");
  message = message.substr(0, kBoxWidth - 1) + frame;
  FileName.clear();

  const std::string empty_row = frame + std::string(48, ' ') + frame;
  const std::array<std::string, 7> rows = {
      platform::Utf8ToCp866("╔") + std::string(48, '\xCD') + platform::Utf8ToCp866("╗"),
      empty_row,
      message,
      empty_row,
      platform::Utf8ToCp866("║                Нажмите пробел                  ║"),
      empty_row,
      platform::Utf8ToCp866("╚") + std::string(48, '\xCD') + platform::Utf8ToCp866("╝"),
  };
  for (std::size_t i = 0; i < rows.size(); ++i)
    WriteText(kBoxColumn, 9 + static_cast<int>(i), kBoxWidth, 1, rows[i], kBoxColour);

  // Any key; the second half of an extended key is taken too, so that it
  // does not reach the main menu as a key of its own.
  platform::ReadBiosKey();
  RunFlags.AbortFlag = 1;
}

// While a text in another encoding is converted: the wait message, and a
// look at the keyboard, which shows the screen and lets a termination signal
// end the run.
void ShowConversionWait() {
  WriteText(23, 12, 40, 1, platform::Utf8ToCp866("П О Д О Ж Д И Т Е   Н Е М Н О Г О . . ."), 0);
  platform::KeyPressed();
}

// The opening: the reader's parameters, the text opened by `open`, its size
// taken and its first record read.
template <typename OpenFunction>
void OpenText(const OpenFunction& open) {
  RunFlags.AbortFlag = 0;
  DrawWindow(1, 1, 80, 25, 0, "");

  TextReader.NumberingActive = PrintSettings.PageNumbering == 2;
  TextReader.LinesPerPage =
      std::clamp<int>(PrintSettings.LinesPerSheet, kFewestLinesPerPage, kMostLinesPerPage);

  CloseTextFile();
  platform::dos::Handle file = platform::dos::kNoHandle;
  if (const int error = open(file); error != 0) {
    ShowFileNotFound(error == platform::dos::kConversionNoRoom);
    return;
  }
  std::uint64_t size = 0;
  if (int error = platform::dos::FileSize(file, size); error != 0) {
    platform::dos::Close(file);
    platform::RunTimeError(error);
  }
  // An empty file has nothing to show; a single byte is a text of its own.
  if (size == 0) {
    platform::dos::Close(file);
    RunFlags.AbortFlag = 1;
    return;
  }
  RunFlags.PrintToEnd = 0;
  StartReading(file, size);
}

}  // namespace

void OpenTextFile() {
  OpenText([](platform::dos::Handle& file) {
    return platform::dos::OpenText(FileName, file, ShowConversionWait);
  });
}

void OpenStandardInputText() {
  OpenText([](platform::dos::Handle& file) { return platform::dos::OpenStandardInput(file); });
}

void CloseTextFile() {
  if (TextReader.TextFile == platform::dos::kNoHandle) return;
  platform::dos::Close(TextReader.TextFile);
  TextReader.TextFile = platform::dos::kNoHandle;
}
