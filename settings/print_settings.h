// The print parameters shared by the whole program, the device table and the
// settings file that keeps ten of them between runs.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "setting_table/table.h"

struct PrintSettingsState {
  // Saved in the settings file, in its order.
  std::uint8_t SnowCheck = 0;
  std::int16_t PrinterPort = setting::kPort.fallback;  // 0..2 = LPT1..LPT3
  // 0 Epson FX, 1 graphic printer (setting::PrinterTypeCode)
  std::uint8_t PrinterType = setting::kPrinterType.fallback;
  std::uint8_t ControlChar = '\\';
  std::int16_t Font = setting::kFont.fallback;  // setting::FontCode: 1 none .. 5 handwritten
  std::int16_t FontVariant = 1;                 // 1..8 = 4 * (weight - 1) + size
  // 1.0..3.0; stored as a 6-byte real
  double LineInterval = setting::FallbackReal(setting::kInterval);
  std::int16_t LinesPerSheet = setting::kLines.fallback;
  std::int16_t LeftMargin = setting::kMargin.fallback;
  std::int16_t PageNumbering = 1;  // 1 none, 2 printed
  // Not saved.
  std::int16_t CurrentDevice = 1;     // 1..4, entry of DeviceTable
  std::int32_t PageNumberOffset = 0;  // first sheet number - 1
  // Derived.
  std::string MarginText;  // LeftMargin blanks
  std::array<std::array<double, 41>, 2> LinesHint{};
};
extern PrintSettingsState PrintSettings;

struct DeviceEntry {
  std::string Drive;  // "C:", "A:", "B:", "?:"
  std::int16_t ListColumn = 1;
  std::int16_t ListRow = 1;
  std::int16_t ListTop = 1;
  std::string ChosenFile;  // kept whole (host names can be long)
};
// Entries 1..4; index 0 is unused so that the code reads like the numbering.
extern std::array<DeviceEntry, 5> DeviceTable;

// Puts every print parameter at its start-up default and fills LinesHint.
void ResetPrintSettings();
// The four devices C:, A:, B: and ?:, with no file chosen on any.
void ResetDeviceTable();
void FillLinesHint();
// LinesHint entry for the interval, rounded as the main menu shows it;
// 0 for Font 1.
int LinesAdviceFor(std::int16_t font, double interval);

std::string ProgramDirectory();
// ProgramDirectory followed by the settings file's name; "" when the
// program's folder is unknown (then no settings are read or written).
std::string SettingsFilePath();
void LoadSettings();
// Writes the settings file whole in one step (the old file stays whole when
// the new one cannot be written, whatever runs meanwhile). 0 when it was
// written, else why not: kNoProgramFolder, or the DOS error (29 for a full
// disk); nothing ends the program.
inline constexpr int kNoProgramFolder = -1;
int SaveSettings();
void BuildMarginText();
