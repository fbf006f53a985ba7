#include "dialogs/settings_notes.h"

#include <string>

#include "platform/console.h"
#include "platform/cp866.h"
#include "platform/dos.h"
#include "platform/printer.h"
#include "screen/screen.h"
#include "settings/print_settings.h"

namespace {

// The whole row under the box; the text starts under the box's interior.
constexpr int kNoteColumn = 1;
constexpr int kNoteWidth = 80;
constexpr const char* kNoteIndent = "    ";
constexpr ColourIndex kNoteColour = 1;
constexpr int kSaveNote_ms = 2000;

// A UTF-8 text on the note's row; a text too long keeps its end, where a
// path says most.
void WriteNote(const std::string& utf8) {
  std::string text = kNoteIndent + platform::Utf8ToCp866(utf8);
  constexpr std::size_t kRoom = kNoteWidth - 1;  // a blank stays at the right
  if (text.size() > kRoom) text = kNoteIndent + ("..." + text.substr(text.size() - (kRoom - 7)));
  WriteText(kNoteColumn, kSettingsNoteRow, kNoteWidth, 1, text, kNoteColour);
}

std::string DestinationText(const platform::PrinterDestination& destination) {
  switch (destination.kind) {
    case platform::PrinterKind::kVirtual:
      return "виртуальный принтер, " + destination.where;
    case platform::PrinterKind::kFile:
      return "файл " + destination.where;
    case platform::PrinterKind::kDevice:
      return "устройство " + destination.where;
    case platform::PrinterKind::kCommand:
      return "команда " + destination.where;
    case platform::PrinterKind::kUnknown:
      break;
  }
  return "";
}

}  // namespace

void ShowPortDestination(int printer) {
  const std::string where = DestinationText(platform::PrinterPortDestination(printer));
  if (where.empty()) return;
  WriteNote("LPT" + std::to_string(printer + 1) + " → " + where);
}

void ShowSaveResult(bool saved, int printer) {
  const std::string path = SettingsFilePath();
  const std::string shown = path.empty() ? "" : platform::dos::HostPathForUser(path);
  if (saved) {
    WriteNote("Параметры сохранены в " + shown);
  } else if (shown.empty()) {
    WriteNote("Параметры не сохранены: папка программы неизвестна");
  } else {
    WriteNote("Параметры не сохранены: нельзя записать " + shown);
  }
  platform::Delay(kSaveNote_ms);
  WriteText(kNoteColumn, kSettingsNoteRow, kNoteWidth, 1, "", kNoteColour);
  ShowPortDestination(printer);
}
