#include "settings/print_settings.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <span>

#include "platform/dos.h"
#include "platform/host/host_paths.h"
#include "platform/program.h"
#include "platform/program_state.h"
#include "setting_table/table.h"
#include "settings/six_byte_real.h"

PrintSettingsState PrintSettings;
std::array<DeviceEntry, 5> DeviceTable;

namespace {

const platform::StateReset kResetPrintSettings{ResetPrintSettings};
const platform::StateReset kResetDeviceTable{ResetDeviceTable};

// "Зорвик" in code page 866.
constexpr std::uint8_t kSignature[] = {0x87, 0xAE, 0xE0, 0xA2, 0xA8, 0xAA};

// Byte offsets of the 32-byte settings record.
constexpr std::size_t kRecordBytes = 32;
constexpr std::size_t kSignatureLength = 0, kSignatureText = 1, kSnowCheck = 11, kPrinterPort = 12,
                      kPrinterType = 14, kControlChar = 15, kFont = 16, kFontVariant = 18,
                      kLineInterval = 20, kLinesPerSheet = 26, kLeftMargin = 28,
                      kPageNumbering = 30;
using SettingsRecord = std::array<std::uint8_t, kRecordBytes>;

// The environment block is searched this far for the end of its strings.
constexpr std::size_t kEnvironmentScanLimit = 3200;
constexpr std::size_t kMaxPathChars = 255;

// Lines of a 12-inch sheet: 2370 / ((i + 10) * factor) for interval (i+9)/10.
constexpr double kSheetHeightUnits = 2370.0;
constexpr double kLineFactor[2] = {2.5, 3.7};  // 9- and 16-dot fonts, 24-dot fonts

double RoundHalfUp(double value) {
  return std::floor(value + 0.5);
}

void PutWord(SettingsRecord& record, std::size_t offset, std::int16_t value) {
  const auto word = static_cast<std::uint16_t>(value);
  record[offset] = static_cast<std::uint8_t>(word & 0xFF);
  record[offset + 1] = static_cast<std::uint8_t>(word >> 8);
}

std::int16_t GetWord(const SettingsRecord& record, std::size_t offset) {
  return static_cast<std::int16_t>(record[offset] | (record[offset + 1] << 8));
}

template <typename T>
T Clamp(T value, int low, int high) {
  return static_cast<T>(std::clamp<int>(value, low, high));
}

// A value held between the first and the last of a setting's choices.
template <typename T>
T ClampTo(T value, const setting::Setting& choices) {
  return Clamp<T>(value, choices.choices.front().value, choices.choices.back().value);
}

// An interval of the file, held to 1.0..3.0 in steps of 0.1; what is no
// number at all gives the default.
double IntervalInRange(double value) {
  if (!std::isfinite(value)) return PrintSettingsState{}.LineInterval;
  return RoundHalfUp(std::clamp(value, setting::LowReal(setting::kInterval),
                                setting::HighReal(setting::kInterval)) *
                     10.0) /
         10.0;
}

SettingsRecord BuildRecord() {
  SettingsRecord record{};
  record[kSignatureLength] = sizeof kSignature;
  std::copy(std::begin(kSignature), std::end(kSignature), record.begin() + kSignatureText);
  record[kSnowCheck] = PrintSettings.SnowCheck;
  PutWord(record, kPrinterPort, PrintSettings.PrinterPort);
  record[kPrinterType] = PrintSettings.PrinterType;
  record[kControlChar] = PrintSettings.ControlChar;
  PutWord(record, kFont, PrintSettings.Font);
  PutWord(record, kFontVariant, PrintSettings.FontVariant);
  const SixByteReal interval = EncodeSixByteReal(PrintSettings.LineInterval);
  std::copy(interval.begin(), interval.end(), record.begin() + kLineInterval);
  PutWord(record, kLinesPerSheet, PrintSettings.LinesPerSheet);
  PutWord(record, kLeftMargin, PrintSettings.LeftMargin);
  PutWord(record, kPageNumbering, PrintSettings.PageNumbering);
  return record;
}

// The signature is not examined: a file of the right size is taken, and
// every value is brought into its range.
void TakeRecord(const SettingsRecord& record) {
  PrintSettings.SnowCheck = Clamp<std::uint8_t>(record[kSnowCheck], 0, 1);
  PrintSettings.PrinterPort = ClampTo<std::int16_t>(GetWord(record, kPrinterPort), setting::kPort);
  PrintSettings.PrinterType = ClampTo<std::uint8_t>(record[kPrinterType], setting::kPrinterType);
  PrintSettings.ControlChar = record[kControlChar];
  PrintSettings.Font = ClampTo<std::int16_t>(GetWord(record, kFont), setting::kFont);
  PrintSettings.FontVariant = Clamp<std::int16_t>(GetWord(record, kFontVariant), 1, 8);
  SixByteReal interval{};
  std::copy_n(record.begin() + kLineInterval, interval.size(), interval.begin());
  PrintSettings.LineInterval = IntervalInRange(DecodeSixByteReal(interval));
  PrintSettings.LinesPerSheet =
      static_cast<std::int16_t>(setting::Clamp(setting::kLines, GetWord(record, kLinesPerSheet)));
  PrintSettings.LeftMargin =
      static_cast<std::int16_t>(setting::Clamp(setting::kMargin, GetWord(record, kLeftMargin)));
  PrintSettings.PageNumbering = Clamp<std::int16_t>(GetWord(record, kPageNumbering), 1, 2);
}

}  // namespace

void ResetDeviceTable() {
  constexpr const char* kDrives[] = {"", "C:", "A:", "B:", "?:"};
  for (std::size_t i = 0; i < DeviceTable.size(); ++i) {
    DeviceTable[i] = DeviceEntry{};
    DeviceTable[i].Drive = kDrives[i];
  }
}

void ResetPrintSettings() {
  PrintSettings = PrintSettingsState{};
  FillLinesHint();
}

void FillLinesHint() {
  for (std::size_t row = 0; row < 2; ++row) {
    for (std::size_t i = 0; i < PrintSettings.LinesHint[row].size(); ++i) {
      PrintSettings.LinesHint[row][i] =
          kSheetHeightUnits / ((static_cast<double>(i) + 10.0) * kLineFactor[row]);
    }
  }
}

int LinesAdviceFor(std::int16_t font, double interval) {
  if (font < setting::kFastFont || font > setting::kHandwrittenFont || !std::isfinite(interval))
    return 0;
  // The 9- and 16-dot fonts, then the 24-dot ones.
  const std::size_t row = font <= setting::kBeautifulFont ? 0 : 1;
  const auto& hints = PrintSettings.LinesHint[row];
  const double index =
      std::clamp(RoundHalfUp(10.0 * interval - 9.0), 0.0, static_cast<double>(hints.size() - 1));
  return static_cast<int>(RoundHalfUp(hints[static_cast<std::size_t>(index)]));
}

void BuildMarginText() {
  PrintSettings.MarginText.assign(
      static_cast<std::size_t>(std::clamp<int>(PrintSettings.LeftMargin, 0, 255)), ' ');
}

std::string ProgramDirectory() {
  const std::span<const std::uint8_t> block = platform::EnvironmentBlock();
  const auto at = [&](std::size_t i) -> std::uint8_t { return i < block.size() ? block[i] : 0; };
  // The environment strings end with two zero bytes in a row.
  std::size_t i = 0;
  int zeros = 0;
  while (zeros < 2 && i < kEnvironmentScanLimit) {
    zeros = at(i) == 0 ? zeros + 1 : 0;
    ++i;
  }
  i += 2;  // the count word before the program's path
  std::string path;
  while (path.size() < kMaxPathChars && at(i) != 0) path.push_back(static_cast<char>(at(i++)));
  const auto backslash = path.rfind('\\');
  return backslash == std::string::npos ? std::string() : path.substr(0, backslash + 1);
}

std::string SettingsFilePath() {
  const std::string directory = ProgramDirectory();
  return directory.empty() ? std::string() : directory + platform::config::kSettingsFileName;
}

void LoadSettings() {
  namespace dos = platform::dos;
  // A program whose own folder is unknown has no settings file: the current
  // folder is wherever the user happened to be.
  const std::string path = SettingsFilePath();
  if (path.empty()) return;
  dos::Handle handle = dos::kNoHandle;
  if (dos::Open(path, handle) != 0) return;
  SettingsRecord record{};
  std::size_t read_count = 0;
  const int read_error = dos::Read(handle, record, read_count);
  dos::Close(handle);
  if (read_error != 0 || read_count < kRecordBytes) return;
  TakeRecord(record);
}

int SaveSettings() {
  const std::string path = SettingsFilePath();
  if (path.empty()) return kNoProgramFolder;
  const SettingsRecord record = BuildRecord();
  return platform::dos::ReplaceWhole(path, record);
}
