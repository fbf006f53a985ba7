#include "screen/number_editor.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/console.h"
#include "platform/keyboard.h"
#include "screen/number_entry.h"
#include "screen/video_cells.h"

namespace {

constexpr ColourIndex kErrorColour = 10;
constexpr int kErrorPause_ms = 500;

bool IsNumberChar(std::uint8_t code) {
  return code == ' ' || code == '-' || code == '.' || (code >= '0' && code <= '9');
}

bool IsAcceptedChar(std::uint8_t code) {
  return IsNumberChar(code) || code == platform::kBackspace || code == platform::kEnter ||
         code == platform::kCtrlY || code == platform::kEsc;
}

bool IsAcceptedExtended(std::uint8_t code) {
  switch (code) {
    case platform::kScanHome:
    case platform::kScanUp:
    case platform::kScanPgUp:
    case platform::kScanLeft:
    case platform::kScanRight:
    case platform::kScanEnd:
    case platform::kScanDown:
    case platform::kScanPgDn:
    case platform::kScanIns:
    case platform::kScanDel:
      return true;
    default:
      return false;
  }
}

// Typed characters and extended scan codes share one code space: an extended
// key whose scan code is an accepted character's code acts as that character.
std::uint8_t ReadAcceptedKey() {
  for (;;) {
    const platform::BiosKey key = platform::ReadBiosKey();
    if (!key.extended()) {
      const std::uint8_t typed = key.character == ',' ? '.' : key.character;
      if (IsAcceptedChar(typed)) return typed;
      continue;
    }
    if (IsAcceptedChar(key.scan) || IsAcceptedExtended(key.scan)) return key.scan;
  }
}

class NumberField {
 public:
  NumberField(int x, int y, int width, int decimals, std::uint8_t text_attribute)
      : x_(x), y_(y), width_(width), decimals_(decimals), text_attribute_(text_attribute) {}

  int width() const { return width_; }
  std::string& buffer() { return buffer_; }

  // Shows the text aligned on its decimal point: with no decimals a number is
  // right-aligned, otherwise the point lands in column width - decimals.
  void AlignNumberField(const std::string& text) {
    buffer_ = text;
    const auto point = buffer_.find('.');
    int p = point == std::string::npos ? static_cast<int>(buffer_.size()) + 1
                                       : static_cast<int>(point) + 1;
    if (point == std::string::npos && decimals_ == 0) p = static_cast<int>(buffer_.size());
    const int lead = width_ - decimals_ - p;
    if (lead > 0) buffer_.insert(0, static_cast<std::size_t>(lead), ' ');
    buffer_.resize(static_cast<std::size_t>(width_), ' ');
    for (int i = 0; i < width_; ++i) {
      SetChar(i, static_cast<std::uint8_t>(buffer_[static_cast<std::size_t>(i)]));
      SetAttribute(i, text_attribute_);
    }
  }

  // Removes the character at the 1-based position p; the rest moves left.
  void DeleteFieldChar(int p) {
    for (int i = p; i <= width_; ++i) {
      Put(i - 1, i < width_ ? buffer_[static_cast<std::size_t>(i)] : ' ');
    }
  }

  // Sets a buffer character and draws it (characters only).
  void Put(int index, char ch) {
    if (index < 0 || index >= width_) return;
    buffer_[static_cast<std::size_t>(index)] = ch;
    SetChar(index, static_cast<std::uint8_t>(ch));
  }

  void RedrawCharacters() {
    for (int i = 0; i < width_; ++i) {
      SetChar(i, static_cast<std::uint8_t>(buffer_[static_cast<std::size_t>(i)]));
    }
  }

 private:
  int Cell(int index) const { return screen_detail::CellNumber(x_ + index, y_); }
  void SetChar(int index, std::uint8_t ch) {
    if (screen_detail::OnScreen(Cell(index))) screen_detail::Video()[Cell(index) * 2] = ch;
  }
  void SetAttribute(int index, std::uint8_t attribute) {
    if (screen_detail::OnScreen(Cell(index))) {
      screen_detail::Video()[Cell(index) * 2 + 1] = attribute;
    }
  }

  int x_, y_, width_, decimals_;
  std::uint8_t text_attribute_;
  std::string buffer_;
};

// The key handling of the field: the cursor, the insert mode and the edits
// each key makes. Handle says when a key leaves the field, and with which
// exit code; all but Esc leave only once the entry passes its check.
class FieldKeys {
 public:
  explicit FieldKeys(NumberField& field) : field_(field), width_(field.width()) {}

  int pos() const { return pos_; }
  bool insert() const { return insert_; }
  void MoveTo(int pos) { pos_ = pos; }

  std::optional<EditExit> Handle(std::uint8_t key) {
    std::string& buffer = field_.buffer();
    switch (key) {
      case platform::kBackspace:
        if (pos_ > 0) {
          field_.DeleteFieldChar(pos_);
          --pos_;
        }
        return std::nullopt;
      case platform::kScanDel:
        field_.DeleteFieldChar(pos_ + 1);
        return std::nullopt;
      case platform::kCtrlY:
        for (int i = pos_; i < width_; ++i) field_.Put(i, ' ');
        return std::nullopt;
      case platform::kScanIns:
        insert_ = !insert_;
        return std::nullopt;
      case platform::kScanHome:
        pos_ = 0;
        return std::nullopt;
      case platform::kScanEnd: {
        const auto first = buffer.find_first_not_of(' ');
        if (first == std::string::npos) {
          pos_ = 0;
        } else {
          const auto blank = buffer.find(' ', first);
          pos_ = blank == std::string::npos ? width_ - 1 : static_cast<int>(blank);
        }
        return std::nullopt;
      }
      case platform::kScanLeft:
        if (--pos_ < 0) return EditExit::kBack;
        return std::nullopt;
      case platform::kScanRight:
        if (++pos_ >= width_) return EditExit::kDone;
        return std::nullopt;
      case platform::kScanUp:
        return EditExit::kUp;
      case platform::kScanDown:
        return EditExit::kDown;
      case platform::kScanPgUp:
        return EditExit::kPgUp;
      case platform::kScanPgDn:
        return EditExit::kPgDn;
      case platform::kEnter:
        return EditExit::kDone;
      case platform::kEsc:
        return EditExit::kCancelled;
      default:  // blank, minus, point or digit
        if (insert_ && pos_ + 2 <= width_) {
          for (int i = width_ - 1; i > pos_; --i) {
            field_.Put(i, buffer[static_cast<std::size_t>(i - 1)]);
          }
        }
        field_.Put(pos_, static_cast<char>(key));
        if (++pos_ >= width_) return EditExit::kDone;
        return std::nullopt;
    }
  }

 private:
  NumberField& field_;
  int width_;
  int pos_ = 0;
  bool insert_ = false;
};

}  // namespace

void EditNumber(int x, int y, int width, std::string& text, EditExit& exit_code,
                ColourIndex text_colour, ColourIndex cursor_colour,
                ColourIndex insert_cursor_colour, int decimals) {
  width = std::min(width, 80);
  if (width < 1) {  // no cell to edit: as if left with Enter
    exit_code = EditExit::kDone;
    return;
  }
  decimals = std::clamp(decimals, 0, width);
  const std::uint8_t text_attribute = AttributeOf(text_colour);
  const std::uint8_t cursor_attribute = AttributeOf(cursor_colour);
  const std::uint8_t insert_attribute = AttributeOf(insert_cursor_colour);
  const std::uint8_t error_attribute = AttributeOf(kErrorColour);

  NumberField field(x, y, width, decimals, text_attribute);
  field.AlignNumberField(text);
  FieldKeys keys(field);
  exit_code = EditExit::kDone;
  int previous = 0;

  for (;;) {
    PaintAreaRaw(x + previous, y, 1, 1, text_attribute);
    PaintAreaRaw(x + keys.pos(), y, 1, 1, keys.insert() ? insert_attribute : cursor_attribute);
    if (!Screen.IsColour) platform::SetCursor(x + keys.pos(), y);
    previous = keys.pos();

    const std::optional<EditExit> leaving = keys.Handle(ReadAcceptedKey());
    if (!leaving) continue;
    exit_code = *leaving;
    if (exit_code == EditExit::kCancelled) {
      field.AlignNumberField(std::string(field.buffer()));
      return;
    }

    // The entry is checked before the field is left.
    std::string entry = FirstRunOf(field.buffer());
    if (entry.empty()) {
      text.clear();
      field.AlignNumberField(text);
      return;
    }
    if (const auto error = NumberErrorPosition(entry)) {
      keys.MoveTo(std::min(static_cast<int>(*error) - 1, width - 1));
      PaintAreaRaw(x + keys.pos(), y, 1, 1, error_attribute);
      platform::Bell();
      platform::Delay(kErrorPause_ms);
      PaintAreaRaw(x, y, width, 1, text_attribute);
      // What follows the first run is not part of the entry any more; the
      // field shows the buffer as it now is.
      entry.resize(static_cast<std::size_t>(width), ' ');
      field.buffer() = entry;
      field.RedrawCharacters();
      continue;
    }
    text = NormalNumberText(entry, width, decimals);
    field.AlignNumberField(text);
    return;
  }
}
