// A field editor (EditText, EditNumber) run on a fresh scripted machine: the
// exit code it gave, the text it left, and where its cursor mark is.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "platform/scripted.h"
#include "screen/edit_exit.h"
#include "tests/support/screen_fixture.h"

class EditorTest : public ScreenTest {
 protected:
  struct Result {
    int run;  // platform::scripted::kScriptExhausted when the editor still waited
    EditExit code;
    std::string text;
  };
  // A value no editor gives, so that a test sees whether the code was set.
  static constexpr EditExit kNotSet = static_cast<EditExit>(99);

  // Starts the machine with the keys and runs the editor on the text.
  Result RunEditor(const std::string& text, const std::string& keys, bool monochrome,
                   const std::function<void(std::string&, EditExit&)>& editor) {
    Start(keys, monochrome);
    Result result{0, kNotSet, text};
    result.run = platform::scripted::Run([&] { editor(result.text, result.code); });
    return result;
  }

  // The first cell of the area, row by row, with the attribute `mark`, as
  // (column, row) inside the area; (-1, -1) when there is none.
  static std::pair<int, int> MarkedCell(int x, int y, int width, int height, std::uint8_t mark) {
    for (int row = 0; row < height; ++row) {
      for (int col = 0; col < width; ++col) {
        if (Attr(x + col, y + row) == mark) return {col, row};
      }
    }
    return {-1, -1};
  }
};
