#include "vprinter/fx_interpreter.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

#include "vprinter/own_characters.h"

namespace vprinter {

namespace {

constexpr std::uint8_t kEsc = 27;
constexpr int kPinPitchRows = 3;  // rows of 1/216 inch between two pins
// Emphasized prints each dot again one dot position of the character matrix
// to the right: 1/120 inch, the matrix column at pica.
constexpr int kEmphasisDots = 2;
constexpr int kUntilNul = -2;
constexpr int kUnknown = -1;

// Bytes that follow ESC and the command letter (bit-image and download data
// not counted); kUntilNul for lists closed by NUL. Letters of no group are no
// FX command.
struct CommandGroup {
  std::string_view letters;
  int parameters;
};
constexpr CommandGroup kCommandGroups[] = {
    {"012", 0},                 // line spacing 1/8, 7/72, 1/6 inch
    {"45", 0},                  // italic on, off
    {"67", 0},                  // codes 128-159 printable, control codes
    {"89", 0},                  // paper-out sensor off, on
    {"<", 0},                   // one line unidirectional
    {"#=>", 0},                 // bit 8 as sent, 0, 1
    {"@", 0},                   // reset
    {"EF", 0},                  // emphasized on, off
    {"GH", 0},                  // double strike on, off
    {"MP", 0},                  // elite, pica
    {"O", 0},                   // no skip over perforation
    {"T", 0},                   // super/subscript off
    {"\x0E\x0F", 0},            // ESC SO, ESC SI
    {"!", 1},                   // master select
    {"-", 1},                   // underline
    {"/", 1},                   // vertical tab channel
    {"3AJj", 1},                // spacing n/216, n/72; feed, reverse feed
    {"C", 1},                   // page length (one more byte after 0)
    {"NQl", 1},                 // perforation skip, right and left margin
    {"RSUWaikmprstxI\x19", 1},  // the other settings of one byte
    {"%", 2},                   // character set
    {"?", 2},                   // reassign bit-image mode
    {"$\\", 2},                 // absolute, relative position
    {"ef", 2},                  // tab unit, skip
    {"KLYZ", 2},                // bit images: count follows
    {":", 3},                   // copy own characters
    {"&", 3},                   // define characters
    {"*", 3},                   // bit image in mode m
    {"^", 3},                   // 9-pin bit image
    {"BDb", kUntilNul},         // vertical tabs, horizontal tabs, VFU channel
};

// kCommandGroups by letter; kUnknown for a letter of no group.
constexpr std::array<std::int8_t, 256> kParameterCounts = [] {
  std::array<std::int8_t, 256> counts{};
  counts.fill(kUnknown);
  for (const CommandGroup& group : kCommandGroups) {
    for (const char letter : group.letters) {
      const auto index = static_cast<std::uint8_t>(letter);
      if (counts[index] != kUnknown) throw "a letter in two command groups";
      counts[index] = static_cast<std::int8_t>(group.parameters);
    }
  }
  return counts;
}();

int ParameterCount(std::uint8_t letter) {
  return kParameterCounts[letter];
}

// Bit-image modes by ESC "*" m.
constexpr int kImageDotsPerInch[8] = {60, 120, 120, 240, 80, 72, 90, 144};

int Column16(std::uint8_t lo, std::uint8_t hi) {
  return lo + 256 * hi;
}

bool OnOff(std::uint8_t n) {
  return n == 1 || n == '1';
}

}  // namespace

FxInterpreter::FxInterpreter(PrinterOptions options, SheetDone sheet_done)
    : options_(options),
      sheet_done_(std::move(sheet_done)),
      sheet_(std::make_unique<Sheet>(options_.carriage_dots)),
      next_sheet_(std::make_unique<Sheet>(options_.carriage_dots)) {
  Reset();
}

FxInterpreter::~FxInterpreter() = default;

const Sheet& FxInterpreter::CurrentSheet() const {
  return *sheet_;
}

void FxInterpreter::Feed(const std::uint8_t* bytes, std::size_t count) {
  stats_.bytes += count;
  for (std::size_t i = 0; i < count; ++i) {
    if (parse_ == Parse::kSkip) {
      const std::size_t n = std::min(skip_left_, count - i);
      skip_left_ -= n;
      i += n - 1;
      if (skip_left_ == 0) parse_ = Parse::kText;
      continue;
    }
    TakeByte(bytes[i]);
  }
}

void FxInterpreter::TakeByte(std::uint8_t byte) {
  switch (parse_) {
    case Parse::kText:
      if (byte < 32 || byte == 127) {
        Control(byte);
      } else if (options_.upper_codes == UpperCodes::kFactory && !upper_controls_printable_ &&
                 ((byte >= 128 && byte < 160) || byte == 255)) {
        Control(byte & 0x7F);
      } else {
        PrintCharacter(byte);
      }
      return;
    case Parse::kCommand:
      BeginCommand(byte);
      return;
    case Parse::kParameters:
      parameters_[static_cast<std::size_t>(parameter_count_++)] = byte;
      if (letter_ == 'C' && parameter_count_ == 1 && byte == 0) parameters_needed_ = 2;
      if (parameter_count_ >= parameters_needed_) RunCommand();
      return;
    case Parse::kUntilNul: {
      const bool list_byte = !(letter_ == 'b' && parameter_count_ == 0);
      if (list_byte && byte == 0) {
        RunCommand();
        return;
      }
      parameters_[static_cast<std::size_t>(parameter_count_++)] = byte;
      // The FX takes at most 32 horizontal or 16 vertical tab stops.
      const int limit = letter_ == 'D' ? 32 : (letter_ == 'b' ? 17 : 16);
      if (parameter_count_ >= limit) RunCommand();
      return;
    }
    case Parse::kImage:
      ImageColumn(byte);
      return;
    case Parse::kDownload:
      DownloadByte(byte);
      return;
    case Parse::kSkip:
      return;
  }
}

void FxInterpreter::Control(std::uint8_t code) {
  switch (code) {
    case 8:  // BS
      head_x_ = std::max(left_margin_x_, head_x_ - CellDots());
      break;
    case 9: {  // HT: every 8 characters of the current pitch
      const int step = 8 * CellDots();
      const int next = left_margin_x_ + ((head_x_ - left_margin_x_) / step + 1) * step;
      if (next < right_margin_x_) head_x_ = next;
      break;
    }
    case 10:  // LF
    case 11:  // VT, with no vertical tabs set
      ++stats_.line_feeds;
      CarriageReturn();
      Feed216(line_spacing_n216_);
      break;
    case 12:  // FF
      CarriageReturn();
      stats_.time.feed_seconds += PrintTimeModel::FeedSeconds(kSheetHeightRows - head_y_);
      NextSheet();
      head_y_ = 0;
      break;
    case 13:  // CR
      CarriageReturn();
      break;
    case 14:  // SO: double width to the end of the line
      double_width_line_ = true;
      break;
    case 15:  // SI: condensed
      condensed_ = true;
      break;
    case 18:  // DC2: condensed off
      condensed_ = false;
      break;
    case 20:  // DC4: SO off
      double_width_line_ = false;
      break;
    case kEsc:
      parse_ = Parse::kCommand;
      break;
    default:  // NUL, BEL, DC1, DC3, CAN, DEL and the rest: nothing to print
      break;
  }
}

void FxInterpreter::BeginCommand(std::uint8_t letter) {
  letter_ = letter;
  parameter_count_ = 0;
  const int count = ParameterCount(letter);
  if (count == kUnknown) {
    ++stats_.unknown_commands;
    parse_ = Parse::kText;
  } else if (count == kUntilNul) {
    parse_ = Parse::kUntilNul;
  } else if (count == 0) {
    RunCommand();
  } else {
    parameters_needed_ = count;
    parse_ = Parse::kParameters;
  }
}

void FxInterpreter::RunCommand() {
  parse_ = Parse::kText;
  const std::uint8_t* p = parameters_.data();
  switch (letter_) {
    case '@':
      Reset();
      break;
    case '0':
      line_spacing_n216_ = 27;
      break;
    case '1':
      line_spacing_n216_ = 21;
      break;
    case '2':
      line_spacing_n216_ = 36;
      break;
    case '3':
      line_spacing_n216_ = p[0];
      break;
    case 'A':
      line_spacing_n216_ = 3 * (p[0] & 0x7F);
      break;
    case 'J':  // feed now, no carriage return
      Feed216(p[0]);
      break;
    case 'j':
      stats_.time.feed_seconds += PrintTimeModel::FeedSeconds(std::min<int>(head_y_, p[0]));
      head_y_ = std::max(0, head_y_ - p[0]);
      printed_here_ = false;
      break;
    case '4':
    case '5':
      italic_ = letter_ == '4';
      break;
    case '6':
    case '7':
      upper_controls_printable_ = letter_ == '6';
      break;
    case '8':
    case '9':
      paper_out_sensor_ = letter_ == '9';
      break;
    case 'E':
    case 'F':
      emphasized_ = letter_ == 'E';
      break;
    case 'G':
    case 'H':
      double_strike_ = letter_ == 'G';
      break;
    case 'M':
    case 'P':
      elite_ = letter_ == 'M';
      break;
    case 14:
      double_width_line_ = true;
      break;
    case 15:
      condensed_ = true;
      break;
    case 'W':
      double_width_ = OnOff(p[0]);
      if (!double_width_) double_width_line_ = false;
      break;
    case '-':
      underline_ = OnOff(p[0]);
      break;
    case '!':
      MasterSelect(p[0]);
      break;
    case '%':
      downloaded_set_ = (p[0] & 1) != 0;
      break;
    case ':':
      for (int code = 0; code < 256; ++code) {
        download_[static_cast<std::size_t>(code)] = OwnCharacter(static_cast<std::uint8_t>(code));
      }
      break;
    case '&':
      download_code_ = p[1];
      download_last_ = p[2];
      download_byte_ = 0;
      if (download_code_ <= download_last_) parse_ = Parse::kDownload;
      break;
    case 'K':
    case 'L':
    case 'Y':
    case 'Z':
      BeginImage(ModeOfLetter(letter_), Column16(p[0], p[1]));
      break;
    case '*':
      if (p[0] >= 8) ++stats_.ignored_commands;
      BeginImage({kImageDotsPerInch[p[0] & 7], p[0] == 2 || p[0] == 3}, Column16(p[1], p[2]));
      break;
    case '?': {
      const int index = p[0] == 'K' ? 0 : p[0] == 'L' ? 1 : p[0] == 'Y' ? 2 : p[0] == 'Z' ? 3 : -1;
      if (index >= 0 && p[1] < 8) {
        image_letter_mode_[static_cast<std::size_t>(index)] = p[1];
      } else {
        ++stats_.ignored_commands;
      }
      break;
    }
    case '^':  // two bytes a column; this model does not print them
      ++stats_.ignored_commands;
      skip_left_ = 2 * static_cast<std::size_t>(Column16(p[1], p[2]));
      if (skip_left_ > 0) parse_ = Parse::kSkip;
      break;
    case 'l': {
      const int x = p[0] * CellDots();
      if (x < right_margin_x_) left_margin_x_ = x;
      head_x_ = std::max(head_x_, left_margin_x_);
      break;
    }
    case 'Q': {
      const int x = std::min(p[0] * CellDots(), options_.carriage_dots);
      if (x > left_margin_x_) right_margin_x_ = x;
      break;
    }
    case '$': {
      const int x = left_margin_x_ + 4 * Column16(p[0], p[1]);
      if (x < right_margin_x_) head_x_ = x;
      break;
    }
    case '\\': {
      const int offset = static_cast<std::int16_t>(Column16(p[0], p[1]));
      const int x = head_x_ + 2 * offset;
      if (x >= left_margin_x_ && x < right_margin_x_) head_x_ = x;
      break;
    }
    default:  // known FX commands without a visible effect in this model
      ++stats_.ignored_commands;
      break;
  }
}

void FxInterpreter::MasterSelect(std::uint8_t n) {
  elite_ = (n & 1) != 0;
  condensed_ = (n & 4) != 0;
  emphasized_ = (n & 8) != 0;
  double_strike_ = (n & 16) != 0;
  double_width_ = (n & 32) != 0;
  italic_ = (n & 64) != 0;
  underline_ = (n & 128) != 0;
}

void FxInterpreter::Reset() {
  line_spacing_n216_ = 36;
  elite_ = condensed_ = emphasized_ = double_strike_ = false;
  double_width_ = double_width_line_ = italic_ = underline_ = false;
  upper_controls_printable_ = false;
  paper_out_sensor_ = true;
  downloaded_set_ = false;
  left_margin_x_ = 0;
  right_margin_x_ = options_.carriage_dots;
  wrapped_line_ = false;
  image_letter_mode_ = {0, 1, 2, 3};
  download_.fill(CharacterMatrix{});
  head_x_ = 0;
}

int FxInterpreter::CellDots() const {
  int dots = elite_ ? 20 : 24;       // 12 or 10 characters per inch
  if (CondensedPrints()) dots = 14;  // 17.1 characters per inch
  if (double_width_ || double_width_line_) dots *= 2;
  return dots;
}

FxInterpreter::ImageMode FxInterpreter::ModeOfLetter(std::uint8_t letter) const {
  const std::size_t index = letter == 'K' ? 0 : letter == 'L' ? 1 : letter == 'Y' ? 2 : 3;
  const int m = image_letter_mode_[index];
  return {kImageDotsPerInch[m], m == 2 || m == 3};
}

void FxInterpreter::PrintCharacter(std::uint8_t code) {
  const int cell = CellDots();
  if (left_margin_x_ + cell > right_margin_x_) {
    // Not even a line of its own holds the character (margins set in a
    // narrower pitch): it cannot be printed, and the head stays.
    stats_.clipped_columns += static_cast<std::uint64_t>(cell);
    return;
  }
  if (head_x_ + cell > right_margin_x_) {  // the line is full: the FX starts a new one
    ++stats_.line_feeds;
    CarriageReturn();
    Feed216(line_spacing_n216_);
    wrapped_line_ = true;
  }
  if (wrapped_line_) ++stats_.wrapped_characters;
  const CharacterMatrix& matrix = downloaded_set_ ? download_[code] : OwnCharacter(code);
  DrawMatrix(matrix, head_x_, cell);
  head_x_ += cell;
  double per_second = PrintTimeModel::kCharactersPerSecond;
  if (EmphasizedPrints()) per_second *= PrintTimeModel::kEmphasizedFactor;
  if (double_width_ || double_width_line_) per_second *= PrintTimeModel::kDoubleWidthFactor;
  stats_.time.text_seconds +=
      (double_strike_ ? PrintTimeModel::kDoubleStrikePasses : 1.0) / per_second;
}

void FxInterpreter::DrawMatrix(const CharacterMatrix& matrix, int x, int cell_dots) {
  const int first_pin = matrix.upper_pins ? 0 : 1;
  const bool wide = double_width_ || double_width_line_;
  const bool emphasized = EmphasizedPrints();
  // One dot of matrix column c (0..11) on a row, with every mode in force.
  // Double width spreads the matrix over the doubled cell and prints each
  // dot again one column of that wide matrix to the right (1/60 inch at
  // pica): the head keeps its speed, so the pin fires again two column times
  // later, as soon as it can. Emphasized slows the head to half speed and
  // prints each dot again 1/120 inch further.
  const auto strike = [&](int c, int row) {
    for (int copy = 0; copy < (wide ? 2 : 1); ++copy) {
      const int dot_x = x + (c + copy) * cell_dots / 12;
      for (int strike_row = row; strike_row <= row + (double_strike_ ? 1 : 0); ++strike_row) {
        Dot(dot_x, strike_row);
        if (emphasized) Dot(dot_x + kEmphasisDots, strike_row);
      }
    }
  };
  std::uint8_t fired = 0;  // pins fired in the previous column
  for (int c = 0; c < 11; ++c) {
    const std::uint8_t column = matrix.columns[static_cast<std::size_t>(c)];
    // The character generator never fires a pin in two neighbouring matrix
    // columns, at any pitch or speed, double width and emphasized included.
    const std::uint8_t neighbours = column & fired;
    stats_.dots += static_cast<std::uint64_t>(__builtin_popcount(column));
    stats_.neighbour_dots += static_cast<std::uint64_t>(__builtin_popcount(neighbours));
    fired = column & static_cast<std::uint8_t>(~neighbours);  // what a real head fires
    const std::uint8_t fire = options_.print_neighbours ? column : fired;
    for (int bit = 0; fire != 0 && bit < 8; ++bit) {
      if ((fire & (0x80 >> bit)) != 0) strike(c, head_y_ + (first_pin + bit) * kPinPitchRows);
    }
  }
  if (underline_) {
    const int row = head_y_ + 8 * kPinPitchRows;
    for (int c = 0; c < 12; c += 2) strike(c, row);
  }
}

void FxInterpreter::BeginImage(ImageMode mode, int columns) {
  image_mode_ = mode;
  image_columns_left_ = columns;
  image_column_ = 0;
  image_start_x_ = head_x_;
  image_last_fired_ = 0;
  if (columns > 0) parse_ = Parse::kImage;
}

void FxInterpreter::ImageColumn(std::uint8_t column) {
  const int x = image_start_x_ + image_column_ * kDotsPerInchX / image_mode_.dots_per_inch;
  ++image_column_;
  if (x >= right_margin_x_) {
    ++stats_.clipped_columns;
  } else {
    image_on_line_ = true;
    stats_.time.image_seconds +=
        1.0 / (image_mode_.dots_per_inch *
               PrintTimeModel::ImageHeadSpeed(image_mode_.dots_per_inch, image_mode_.double_speed));
    std::uint8_t fire = column;
    stats_.dots += static_cast<std::uint64_t>(__builtin_popcount(column));
    if (image_mode_.double_speed) {
      const std::uint8_t neighbours = column & image_last_fired_;
      stats_.neighbour_dots += static_cast<std::uint64_t>(__builtin_popcount(neighbours));
      image_last_fired_ = column & static_cast<std::uint8_t>(~neighbours);
      if (!options_.print_neighbours) fire = image_last_fired_;
    }
    for (int bit = 0; fire != 0 && bit < 8; ++bit) {
      if (fire & (0x80 >> bit)) Dot(x, head_y_ + bit * kPinPitchRows);
    }
  }
  if (--image_columns_left_ == 0) {
    parse_ = Parse::kText;
    head_x_ = std::min(image_start_x_ + image_column_ * kDotsPerInchX / image_mode_.dots_per_inch,
                       right_margin_x_);
  }
}

void FxInterpreter::DownloadByte(std::uint8_t byte) {
  CharacterMatrix& matrix = download_[static_cast<std::size_t>(download_code_)];
  if (download_byte_ == 0) {
    matrix.upper_pins = (byte & 0x80) != 0;
  } else {
    matrix.columns[static_cast<std::size_t>(download_byte_ - 1)] = byte;
  }
  if (++download_byte_ == 12) {
    download_byte_ = 0;
    if (download_code_ == download_last_) {
      parse_ = Parse::kText;
    } else {
      ++download_code_;
    }
  }
}

void FxInterpreter::Dot(int x, int row) {
  if (!printed_here_) {
    printed_here_ = true;
    ++stats_.passes;
  }
  if (row < kSheetHeightRows) {
    sheet_->Plot(x, row);
  } else {
    next_sheet_->Plot(x, row - kSheetHeightRows);
  }
}

void FxInterpreter::CarriageReturn() {
  if (image_on_line_) {  // bit images print left to right only: the head returns
    stats_.time.return_seconds += std::max(0, head_x_ - left_margin_x_) /
                                  static_cast<double>(kDotsPerInchX) /
                                  PrintTimeModel::kReturnInchesPerSecond;
    image_on_line_ = false;
  }
  head_x_ = left_margin_x_;
  double_width_line_ = false;
  wrapped_line_ = false;
}

void FxInterpreter::Feed216(int n216) {
  if (n216 == 0) return;
  stats_.time.feed_seconds += PrintTimeModel::FeedSeconds(n216);
  printed_here_ = false;
  head_y_ += n216;
  if (head_y_ >= kSheetHeightRows) {
    stats_.overrun_sheets.push_back(CurrentSheetNumber());
    NextSheet();
    head_y_ -= kSheetHeightRows;
  }
}

void FxInterpreter::TearOff() {
  if (!sheet_->Empty() || head_y_ != 0) ++stats_.sheets;
  if (!next_sheet_->Empty()) ++stats_.sheets;
  sheet_->Clear();
  next_sheet_->Clear();
  head_y_ = 0;
  printed_here_ = false;
  CarriageReturn();
}

void FxInterpreter::NextSheet() {
  ++stats_.sheets;
  printed_here_ = false;
  if (sheet_done_) sheet_done_(*sheet_, static_cast<int>(stats_.sheets));
  sheet_->Clear();
  std::swap(sheet_, next_sheet_);
}

}  // namespace vprinter
