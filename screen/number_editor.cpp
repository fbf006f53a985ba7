#include "screen/number_editor.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/console.h"
#include "platform/keyboard.h"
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

// Checks ordinary decimal notation: leading blanks, an optional minus,
// digits, an optional point followed by digits. Gives the 1-based position of
// the first character that does not fit, or length + 1 when the text ends too
// early; nothing when the text is a number.
std::optional<std::size_t> NumberErrorPosition(const std::string& text) {
  std::size_t i = 0;
  const std::size_t n = text.size();
  const auto digits = [&]() -> std::optional<std::size_t> {
    if (i == n) return n + 1;
    if (text[i] < '0' || text[i] > '9') return i + 1;
    while (i < n && text[i] >= '0' && text[i] <= '9') ++i;
    return std::nullopt;
  };
  while (i < n && text[i] == ' ') ++i;
  if (i < n && text[i] == '-') ++i;
  if (const auto error = digits()) return error;
  if (i < n && text[i] == '.') {
    ++i;
    if (const auto error = digits()) return error;
  }
  if (i < n) return i + 1;
  return std::nullopt;
}

double ParseNumber(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  double value = 0;
  std::from_chars(text.data() + first, text.data() + text.size(), value);
  return value;
}

// Fixed-point with the given decimals, rounded half away from zero,
// right-aligned in width characters (longer when the number needs more).
std::string FormatFixed(double value, int width, int decimals) {
  std::string digits;
  const double scaled = std::round(value * std::pow(10.0, decimals));
  if (std::fabs(scaled) < 1e18) {
    long long whole = static_cast<long long>(scaled);
    const bool negative = whole < 0;
    digits = std::to_string(negative ? -whole : whole);
    if (decimals > 0) {
      if (digits.size() <= static_cast<std::size_t>(decimals)) {
        digits.insert(0, static_cast<std::size_t>(decimals) + 1 - digits.size(), '0');
      }
      digits.insert(digits.size() - static_cast<std::size_t>(decimals), ".");
    }
    if (negative) digits.insert(0, "-");
  } else {
    char buffer[400];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    digits.assign(buffer, result.ptr);
  }
  if (digits.size() < static_cast<std::size_t>(width)) {
    digits.insert(0, static_cast<std::size_t>(width) - digits.size(), ' ');
  }
  return digits;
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
  std::string& buffer = field.buffer();
  exit_code = EditExit::kDone;
  int pos = 0;
  int previous = 0;
  bool insert = false;

  for (;;) {
    PaintAreaRaw(x + previous, y, 1, 1, text_attribute);
    PaintAreaRaw(x + pos, y, 1, 1, insert ? insert_attribute : cursor_attribute);
    if (!Screen.IsColour) platform::SetCursor(x + pos, y);
    previous = pos;

    bool check = false;
    const std::uint8_t key = ReadAcceptedKey();
    switch (key) {
      case platform::kBackspace:
        if (pos > 0) {
          field.DeleteFieldChar(pos);
          --pos;
        }
        break;
      case platform::kScanDel:
        field.DeleteFieldChar(pos + 1);
        break;
      case platform::kCtrlY:
        for (int i = pos; i < width; ++i) field.Put(i, ' ');
        break;
      case platform::kScanIns:
        insert = !insert;
        break;
      case platform::kScanHome:
        pos = 0;
        break;
      case platform::kScanEnd: {
        const auto first = buffer.find_first_not_of(' ');
        if (first == std::string::npos) {
          pos = 0;
        } else {
          const auto blank = buffer.find(' ', first);
          pos = blank == std::string::npos ? width - 1 : static_cast<int>(blank);
        }
        break;
      }
      case platform::kScanLeft:
        if (--pos < 0) {
          exit_code = EditExit::kBack;
          check = true;
        }
        break;
      case platform::kScanRight:
        if (++pos >= width) {
          exit_code = EditExit::kDone;
          check = true;
        }
        break;
      case platform::kScanUp:
        exit_code = EditExit::kUp;
        check = true;
        break;
      case platform::kScanDown:
        exit_code = EditExit::kDown;
        check = true;
        break;
      case platform::kScanPgUp:
        exit_code = EditExit::kPgUp;
        check = true;
        break;
      case platform::kScanPgDn:
        exit_code = EditExit::kPgDn;
        check = true;
        break;
      case platform::kEnter:
        exit_code = EditExit::kDone;
        check = true;
        break;
      case platform::kEsc:
        exit_code = EditExit::kCancelled;
        field.AlignNumberField(std::string(buffer));
        return;
      default:  // blank, minus, point or digit
        if (insert && pos + 2 <= width) {
          for (int i = width - 1; i > pos; --i) {
            field.Put(i, buffer[static_cast<std::size_t>(i - 1)]);
          }
        }
        field.Put(pos, static_cast<char>(key));
        if (++pos >= width) {
          exit_code = EditExit::kDone;
          check = true;
        }
        break;
    }
    if (!check) continue;

    // Check the entry: only its first run of non-blanks counts.
    std::string entry = buffer;
    const auto first = entry.find_first_not_of(' ');
    if (first == std::string::npos) {
      entry.clear();
    } else {
      const auto blank = entry.find(' ', first);
      if (blank != std::string::npos) entry.resize(blank);
    }
    if (entry.empty()) {
      text.clear();
      field.AlignNumberField(text);
      return;
    }
    if (const auto error = NumberErrorPosition(entry)) {
      pos = std::min(static_cast<int>(*error) - 1, width - 1);
      PaintAreaRaw(x + pos, y, 1, 1, error_attribute);
      platform::Bell();
      platform::Delay(kErrorPause_ms);
      PaintAreaRaw(x, y, width, 1, text_attribute);
      // What follows the first run is not part of the entry any more; the
      // field shows the buffer as it now is.
      entry.resize(static_cast<std::size_t>(width), ' ');
      buffer = entry;
      field.RedrawCharacters();
      continue;
    }
    std::string result =
        FormatFixed(ParseNumber(entry), width, decimals).substr(0, static_cast<std::size_t>(width));
    if (decimals > 0) {
      for (int dropped = 0; dropped < decimals && !result.empty() && result.back() == '0';
           ++dropped) {
        result.pop_back();
      }
    }
    if (!result.empty() && result.back() == '.') result.pop_back();
    result.erase(0, result.find_first_not_of(' '));
    text = result;
    field.AlignNumberField(text);
    return;
  }
}
