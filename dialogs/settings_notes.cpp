#include "dialogs/settings_notes.h"

#include <string>
#include <string_view>

#include "platform/console.h"
#include "platform/cp866.h"
#include "platform/dos.h"
#include "platform/keyboard.h"
#include "platform/printer.h"
#include "screen/screen.h"
#include "settings/print_settings.h"

namespace {

// The whole row under the box; the text starts under the box's interior.
constexpr int kNoteColumn = 1;
constexpr int kNoteWidth = 80;
constexpr const char* kNoteIndent = "    ";
constexpr ColourIndex kNoteColour = 1;
// The note of a save stays this long, or until a key comes.
constexpr int kSaveNote_ms = 2000;
constexpr int kKeyLook_ms = 50;
constexpr const char* kEllipsis = "...";

enum class Cut { kStart, kEnd };

// UTF-8 texts on the note's row: `fixed` whole, then `variable`; when they
// are too long together, `variable` loses its start (a path says most at
// its end) or its end (a command says most at its start).
void WriteNote(const std::string& fixed, const std::string& variable = "", Cut cut = Cut::kStart) {
  const std::string head = kNoteIndent + platform::Utf8ToCp866(fixed);
  std::string tail = platform::Utf8ToCp866(variable);
  constexpr std::size_t kRoom = kNoteWidth - 1;  // a blank stays at the right
  const std::size_t ellipsis = std::char_traits<char>::length(kEllipsis);
  if (head.size() + tail.size() > kRoom && head.size() + ellipsis < kRoom) {
    const std::size_t keep = kRoom - head.size() - ellipsis;
    tail = cut == Cut::kStart ? kEllipsis + tail.substr(tail.size() - keep)
                              : tail.substr(0, keep) + kEllipsis;
  }
  WriteText(kNoteColumn, kSettingsNoteRow, kNoteWidth, 1, (head + tail).substr(0, kRoom),
            kNoteColour);
}

struct Destination {
  std::string kind;  // "команда "
  std::string where;
  Cut cut = Cut::kStart;
};

Destination DestinationOf(const platform::PrinterDestination& destination) {
  switch (destination.kind) {
    case platform::PrinterKind::kVirtual:
      return {"виртуальный принтер, ", destination.where};
    case platform::PrinterKind::kFile:
      return {"файл ", destination.where};
    case platform::PrinterKind::kDevice:
      return {"устройство ", destination.where};
    case platform::PrinterKind::kCommand:
      return {"команда ", destination.where, Cut::kEnd};
    case platform::PrinterKind::kUnknown:
      break;
  }
  return {};
}

// Why the settings were not written, before the file's name.
std::string SaveFailure(int result) {
  switch (result) {
    case platform::dos::kWriteFault:
      return "Параметры не сохранены: нет места для ";
    case platform::dos::kPathNotFound:
      return "Параметры не сохранены: нет папки для ";
    default:
      return "Параметры не сохранены: нельзя записать ";
  }
}

}  // namespace

void ShowPortDestination(int printer) {
  const Destination destination = DestinationOf(platform::PrinterPortDestination(printer));
  if (destination.kind.empty()) return;
  WriteNote("LPT" + std::to_string(printer + 1) + " → " + destination.kind, destination.where,
            destination.cut);
}

void ShowSaveResult(int result, int printer) {
  const std::string path = SettingsFilePath();
  const std::string shown = path.empty() ? "" : platform::dos::HostPathForUser(path);
  if (result == 0) {
    WriteNote("Параметры сохранены в ", shown);
  } else if (result == kNoProgramFolder || shown.empty()) {
    WriteNote("Параметры не сохранены: папка программы неизвестна");
  } else {
    WriteNote(SaveFailure(result), shown);
  }
  // The note stays a while; a key ends it and is taken by the screen.
  for (int waited_ms = 0; waited_ms < kSaveNote_ms && !platform::KeyPressed();
       waited_ms += kKeyLook_ms)
    platform::Delay(kKeyLook_ms);
  WriteText(kNoteColumn, kSettingsNoteRow, kNoteWidth, 1, "", kNoteColour);
  ShowPortDestination(printer);
}
