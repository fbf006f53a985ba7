// The help box behind F1: a topic's box over the current screen until a key.
#include "dialogs/help.h"

#include <string>
#include <vector>

#include "dialogs/help_topics.h"
#include "platform/console.h"
#include "platform/cp866.h"
#include "platform/keyboard.h"
#include "screen/screen.h"

namespace {

constexpr int kBoxColumn = 15;
constexpr int kBoxWidth = 49;
constexpr int kRowsPerBlock = 5;

// 47 fills between the two ends make 49 characters; each takes several bytes here and becomes one
// byte in code page 866.
std::string Line(const char* left, const char* fill, const char* right) {
  std::string row = left;
  for (int i = 0; i < kBoxWidth - 2; ++i) row += fill;
  return row + right;
}

std::string BodyRow(const char* text) {
  std::string row = platform::Utf8ToCp866(text);
  // Padding comes after the conversion, when one byte is one column; it also cuts a text longer
  // than 47.
  row.resize(kBoxWidth - 2, ' ');
  return platform::Utf8ToCp866("║") + row + platform::Utf8ToCp866("║");
}

// The rows of a topic's box from its top line to its bottom line, in code page 866.
std::vector<std::string> BoxRows(const HelpTopic& topic) {
  const HelpLayoutRows rows = RowsOf(topic.layout);
  const std::string top = platform::Utf8ToCp866(Line("╔", "═", "╗"));
  const std::string separator = platform::Utf8ToCp866(Line("╟", "─", "╢"));
  const std::string bottom = platform::Utf8ToCp866(Line("╚", "═", "╝"));
  const std::string footer =
      platform::Utf8ToCp866("║ Для продолжения работы  нажмите любую клавишу ║");

  std::vector<std::string> box;
  box.push_back(top);
  if (rows.title != 0) {
    // The title brings its own borders and must fill all 49 columns, since nothing pads it here.
    box.push_back(platform::Utf8ToCp866(topic.title));
    box.push_back(separator);
  }
  for (int row = rows.first_body; row <= rows.last_body; ++row) {
    const std::size_t index = static_cast<std::size_t>(row - rows.first_body);
    // Layout A has body rows 11 to 16, so a topic of four lines gets two blank rows; lines beyond
    // the sixth would be dropped.
    box.push_back(BodyRow(index < topic.body.size() ? topic.body[index] : ""));
  }
  box.push_back(separator);
  box.push_back(footer);
  box.push_back(bottom);
  return box;
}

void DrawTopic(const HelpTopic& topic) {
  const HelpLayoutRows rows = RowsOf(topic.layout);
  const std::vector<std::string> box = BoxRows(topic);
  // Rows are joined without separators, so each must be exactly 49 bytes. Layout A's 12 rows go
  // out in blocks of 5, 5 and 2, at screen rows 8, 13 and 18.
  for (std::size_t first = 0; first < box.size(); first += kRowsPerBlock) {
    std::string block;
    std::size_t count = 0;
    for (; count < kRowsPerBlock && first + count < box.size(); ++count)
      block += box[first + count];
    WriteText(kBoxColumn, rows.top + static_cast<int>(first), kBoxWidth, static_cast<int>(count),
              block, 9);
  }
  if (rows.title != 0) PaintArea(kBoxColumn + 1, rows.title, kBoxWidth - 2, 1, 15);
  PaintArea(kBoxColumn + 1, rows.footer, kBoxWidth - 2, 1, 15);
}

}  // namespace

void ShowHelp(int topic) {
  const int cursor_column = platform::CursorColumn();
  const int cursor_row = platform::CursorRow();
  platform::SetCursor(1, 1);
  ScreenImageBuffer image;
  SaveScreen(image);
  PushColours();
  // Set after PushColours, so that PopColours brings the caller's entry back.
  Screen.ColourPalette[15] = 0x2E;

  // An unknown topic draws nothing, yet a key is still awaited.
  if (const HelpTopic* entry = FindHelpTopic(topic)) DrawTopic(*entry);

  // Keys still queued after the first are dropped, so that they do not act on the screen
  // underneath.
  platform::ReadKey();
  while (platform::KeyPressed()) platform::ReadKey();

  RestoreScreen(image);
  PopColours();
  platform::SetCursor(cursor_column, cursor_row);
}
