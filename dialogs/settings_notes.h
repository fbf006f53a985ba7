// The row under the settings screen's box: where the highlighted printer
// port's bytes go, and after F9 where the settings were saved.
#pragma once

// The row of the note: the first row below the box.
inline constexpr int kSettingsNoteRow = 19;

// "LPT1 → виртуальный принтер, ~/.local/share/verstak/printout"; nothing when
// the machine does not know where the port goes.
void ShowPortDestination(int printer);
// Where the settings file was written, or why it was not (SaveSettings'
// result), for two seconds or until a key comes; then the port line comes
// back.
void ShowSaveResult(int result, int printer);
