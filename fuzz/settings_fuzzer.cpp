// libFuzzer target: the settings file. Any 0..64 bytes as the settings file
// in the program's folder; after LoadSettings every print parameter is in its
// range (a file too short changes nothing), and saving what was loaded and
// loading it again gives the same parameters.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/machine.h"
#include "platform/program_state.h"
#include "platform/scripted.h"
#include "setting_table/table.h"
#include "settings/print_settings.h"

namespace {

namespace scripted = platform::scripted;

// Twice the record, so inputs fall short of it, match it or run past it.
constexpr std::size_t kMostBytes = 64;
constexpr std::size_t kRecordBytes = 32;

void Check(bool condition) {
  if (!condition) std::abort();
}

// Built once per process. The host path in settings_path and the DOS program path must lead to the
// same folder, or the bytes written for a run would not be the ones loaded.
struct Machine {
  std::string settings_path;
  Machine() {
    scripted::Start("");
    const std::string folder = scripted::MountTempDrive('C');
    std::filesystem::create_directory(folder + "/prog");
    settings_path = folder + "/prog/Verstak.ini";
    platform::SetProgramPath("C:\\prog\\VERSTAK.EXE");
  }
};

void CheckInRange(const PrintSettingsState& s) {
  Check(s.SnowCheck <= 1);
  Check(setting::ChoiceOf(setting::kPort, s.PrinterPort) != nullptr);
  Check(setting::ChoiceOf(setting::kPrinterType, s.PrinterType) != nullptr);
  Check(setting::ChoiceOf(setting::kFont, s.Font) != nullptr);
  Check(s.FontVariant >= 1 && s.FontVariant <= 8);
  Check(std::isfinite(s.LineInterval) && s.LineInterval >= 1.0 && s.LineInterval <= 3.0);
  // Steps of 0.1: ten times the interval is a whole number.
  const double tenths = s.LineInterval * 10.0;
  // Most tenths, such as 1.1, have no exact binary form, so the product is compared with a
  // tolerance.
  Check(std::fabs(tenths - std::round(tenths)) < 1e-9);
  // A value counts as in range when Clamp leaves it unchanged.
  Check(setting::Clamp(setting::kLines, s.LinesPerSheet) == s.LinesPerSheet);
  Check(setting::Clamp(setting::kMargin, s.LeftMargin) == s.LeftMargin);
  Check(s.PageNumbering >= 1 && s.PageNumbering <= 2);
}

// LineInterval is compared exactly, so any drift through saving and loading shows. CurrentDevice
// is not compared.
bool SameSaved(const PrintSettingsState& a, const PrintSettingsState& b) {
  return a.SnowCheck == b.SnowCheck && a.PrinterPort == b.PrinterPort &&
         a.PrinterType == b.PrinterType && a.ControlChar == b.ControlChar && a.Font == b.Font &&
         a.FontVariant == b.FontVariant && a.LineInterval == b.LineInterval &&
         a.LinesPerSheet == b.LinesPerSheet && a.LeftMargin == b.LeftMargin &&
         a.PageNumbering == b.PageNumbering;
}

void Run(void (*step)()) {
  Check(scripted::Run(step) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Machine machine;
  if (size > kMostBytes) return 0;
  {
    // Truncated because the previous input's run saved its own settings here; the block closes the
    // file before LoadSettings reads it.
    std::ofstream out(machine.settings_path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }

  platform::ResetProgramState();
  // Taken after the reset and before loading: an input of 31 bytes must leave exactly these
  // values, while one of 32 may change them.
  const PrintSettingsState defaults = PrintSettings;
  Run(LoadSettings);
  if (size < kRecordBytes) Check(SameSaved(PrintSettings, defaults));
  CheckInRange(PrintSettings);

  const PrintSettingsState loaded = PrintSettings;
  Run([] { SaveSettings(); });
  // Without this reset the loaded values would still be in memory, and a second load that read
  // nothing would pass the comparison.
  platform::ResetProgramState();
  Run(LoadSettings);
  Check(SameSaved(PrintSettings, loaded));
  return 0;
}
