#include "screen/text_editor.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/console.h"
#include "platform/keyboard.h"
#include "screen/video_cells.h"

namespace {

// The cells that separate words: blank and punctuation, and the last sixteen
// code page 866 characters (Ё to the no-break space).
bool IsWordDelimiter(std::uint8_t code) {
  return (code >= 32 && code <= 47) || (code >= 58 && code <= 64) || (code >= 91 && code <= 96) ||
         (code >= 123 && code <= 127) || code >= 240;
}

// The edit works on the screen cells themselves. Cells of the area that lie
// off the screen read as blanks and take no writes.
class Area {
 public:
  Area(int x, int y, int width, int height)
      : x_(x), y_(y), width_(std::min(width, 80)), height_(height) {}

  int width() const { return width_; }
  int height() const { return height_; }
  int cells() const { return width_ * height_; }

  std::uint8_t Char(int index) const {
    const int cell = ScreenCell(index);
    return screen_detail::OnScreen(cell) ? screen_detail::Video()[cell * 2] : ' ';
  }
  void SetChar(int index, std::uint8_t ch) {
    const int cell = ScreenCell(index);
    if (screen_detail::OnScreen(cell)) screen_detail::Video()[cell * 2] = ch;
  }
  void Mark(int row, int col, std::uint8_t attribute) {
    PaintAreaRaw(x_ + col, y_ + row, 1, 1, attribute);
  }
  void MoveHardwareCursor(int row, int col) { platform::SetCursor(x_ + col, y_ + row); }

 private:
  int ScreenCell(int index) const {
    return screen_detail::CellNumber(x_ + index % width_, y_ + index / width_);
  }
  int x_, y_, width_, height_;
};

class TextEditor {
 public:
  TextEditor(Area& area, std::uint8_t text_attribute, std::uint8_t cursor_attribute,
             std::uint8_t insert_attribute)
      : area_(area),
        text_attribute_(text_attribute),
        cursor_attribute_(cursor_attribute),
        insert_attribute_(insert_attribute) {}

  // Runs the key loop and returns the exit code.
  EditExit Run() {
    for (;;) {
      if (const auto code = Wrap()) return *code;
      area_.Mark(previous_row_, previous_col_, text_attribute_);
      area_.Mark(row_, col_, insert_ ? insert_attribute_ : cursor_attribute_);
      previous_row_ = row_;
      previous_col_ = col_;
      if (!Screen.IsColour) area_.MoveHardwareCursor(row_, col_);
      if (const auto code = ActOnKey()) return *code;
    }
  }

  void UnmarkCursor() { area_.Mark(previous_row_, previous_col_, text_attribute_); }

 private:
  using MaybeExit = std::optional<EditExit>;

  int last_col() const { return area_.width() - 1; }
  int last_row() const { return area_.height() - 1; }
  int Index() const { return row_ * area_.width() + col_; }

  MaybeExit Wrap() {
    if (col_ < 0) {
      if (row_ <= 0) return EditExit::kBack;
      --row_;
      col_ = last_col();
    } else if (col_ > last_col()) {
      if (row_ >= last_row()) return EditExit::kDone;
      ++row_;
      col_ = 0;
    }
    if (row_ < 0) return EditExit::kUp;
    if (row_ > last_row()) return EditExit::kDown;
    return std::nullopt;
  }

  MaybeExit ActOnKey() {
    const platform::BiosKey key = platform::ReadBiosKey();
    if (!key.extended()) {
      switch (key.character) {
        case platform::kEnter:
          return EditExit::kDone;
        case platform::kEsc:
          return EditExit::kCancelled;
        case platform::kBackspace:
          --col_;
          Delete();
          return std::nullopt;
        case platform::kTab:
          WordRight();
          return std::nullopt;
        case platform::kCtrlY:
          ClearToEnd();
          return std::nullopt;
        default:
          Type(key.character);
          return std::nullopt;
      }
    }
    switch (key.scan) {
      case platform::kScanUp:
        --row_;
        break;
      case platform::kScanDown:
        ++row_;
        break;
      case platform::kScanLeft:
        --col_;
        break;
      case platform::kScanRight:
        ++col_;
        break;
      case platform::kScanHome:
        col_ = 0;
        break;
      case platform::kScanEnd:
        EndOfLine();
        break;
      case platform::kScanIns:
        insert_ = !insert_;
        break;
      case platform::kScanDel:
        Delete();
        break;
      case platform::kScanCtrlRight:
        WordRight();
        break;
      case platform::kScanCtrlLeft:
      case platform::kScanShiftTab:
        WordLeft();
        break;
      case platform::kScanPgUp:
        return EditExit::kPgUp;
      case platform::kScanPgDn:
        return EditExit::kPgDn;
      default:
        break;
    }
    return std::nullopt;
  }

  void Type(std::uint8_t ch) {
    if (insert_) {
      for (int i = area_.cells() - 1; i > Index(); --i) area_.SetChar(i, area_.Char(i - 1));
    }
    area_.SetChar(Index(), ch);
    ++col_;
  }

  // Pulls the rest of the area back by one cell. Backspace in column 0 comes
  // here with col -1 and deletes the first character of the row.
  void Delete() {
    const int from = row_ * area_.width() + std::max(col_, 0);
    for (int i = from; i < area_.cells() - 1; ++i) area_.SetChar(i, area_.Char(i + 1));
    area_.SetChar(area_.cells() - 1, ' ');
  }

  void ClearToEnd() {
    for (int i = Index(); i < area_.cells(); ++i) area_.SetChar(i, ' ');
  }

  void WordRight() { MoveByWord(+1); }
  void WordLeft() { MoveByWord(-1); }

  // Moves the cursor cell by cell in the direction given (+1 or -1), over the
  // delimiters it starts on, through a word, and stops on the first delimiter
  // after it; at the area's first or last cell it stops there.
  void MoveByWord(int direction) {
    enum class State { kFirst, kSkipping, kInWord } state = State::kFirst;
    for (;;) {
      col_ += direction;
      if (col_ > last_col()) {
        col_ = 0;
        ++row_;
      } else if (col_ < 0) {
        col_ = last_col();
        --row_;
      }
      if (row_ > last_row() || row_ < 0) {
        row_ = direction > 0 ? last_row() : 0;
        col_ = direction > 0 ? last_col() : 0;
        return;
      }
      const bool delimiter = IsWordDelimiter(area_.Char(Index()));
      if (state == State::kFirst) {
        state = delimiter ? State::kSkipping : State::kInWord;
      } else if (state == State::kSkipping) {
        if (!delimiter) state = State::kInWord;
      } else if (delimiter) {
        return;
      }
    }
  }

  // The cell after the last non-blank, looking back from the cell before the
  // row's last column.
  void EndOfLine() {
    int row = row_;
    int col = last_col();
    for (;;) {
      if (--col < 0) {
        col = last_col();
        --row;
      }
      if (row < 0) {
        row_ = 0;
        col_ = 0;
        return;
      }
      if (area_.Char(row * area_.width() + col) != ' ') {
        row_ = row;
        col_ = col + 1;
        if (col_ > last_col()) {
          col_ = 0;
          ++row_;
        }
        return;
      }
    }
  }

  Area& area_;
  std::uint8_t text_attribute_, cursor_attribute_, insert_attribute_;
  int row_ = 0, col_ = 0;
  int previous_row_ = 0, previous_col_ = 0;
  bool insert_ = false;
};

// At most 254 cells are read, and the text ends at the last non-blank among
// the first 253.
std::string ReadBack(const Area& area) {
  constexpr int kReadCells = 254;
  constexpr int kTextCells = 253;
  std::string text;
  const int cells = std::min(area.cells(), kReadCells);
  for (int i = 0; i < cells; ++i) text.push_back(static_cast<char>(area.Char(i)));
  text.resize(static_cast<std::size_t>(std::min(cells, kTextCells)));
  const auto last = text.find_last_not_of(' ');
  text.resize(last == std::string::npos ? 0 : last + 1);
  return text;
}

}  // namespace

void EditText(int x, int y, int width, int height, std::string& text, EditExit& exit_code,
              ColourIndex text_colour, ColourIndex cursor_colour,
              ColourIndex insert_cursor_colour) {
  if (width < 1 || height < 1) {  // no cell to edit: as if left with Enter
    exit_code = EditExit::kDone;
    return;
  }
  WriteText(x, y, width, height, text, text_colour);
  Area area(x, y, width, height);
  TextEditor editor(area, AttributeOf(text_colour), AttributeOf(cursor_colour),
                    AttributeOf(insert_cursor_colour));
  exit_code = editor.Run();
  if (exit_code != EditExit::kCancelled) text = ReadBack(area);
  editor.UnmarkCursor();
}
