// An Epson FX 9-pin printer: takes its byte stream in pieces of any size and
// prints dots onto sheets.
//
// The head carries 9 pins, 3/216 inch apart. Text is printed from 11-column
// character matrices (the printer's own characters or the downloaded ones)
// with 12 columns to a character cell; bit images print 8 pins, bit 7 the
// top pin. Where the head cannot fire a pin in two neighbouring columns
// (character matrices, and bit images at double speed: ESC "Y", ESC "Z"),
// the second dot is left out and counted.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "vprinter/print_time.h"
#include "vprinter/sheet.h"

namespace vprinter {

// How the printer takes codes 128..255.
enum class UpperCodes {
  // As a printer whose character table is set to PC866 (code page 866)
  // prints them: every one is a character, whatever ESC "6" and ESC "7" say.
  kPc866Table,
  // As an FX leaves the factory: 128..159 and 255 act as the control codes
  // 0..31 and 127 until ESC "6" makes them printable (and after ESC "7",
  // ESC "@").
  kFactory,
};

struct PrinterOptions {
  // Print the dots the head could not fire in neighbouring columns (they are
  // counted either way, as a real head would leave them out).
  bool print_neighbours = false;
  // The print line of the carriage, in 1/240 inch (8 inches; 13.6 for a wide
  // carriage); the sheet is half an inch wider.
  int carriage_dots = kCarriageWidthDots;
  UpperCodes upper_codes = UpperCodes::kPc866Table;
};

struct JobStats {
  std::uint64_t bytes = 0;
  std::uint64_t sheets = 0;              // finished sheets (form feed or end of paper)
  std::uint64_t line_feeds = 0;          // LF and VT
  std::uint64_t passes = 0;              // head passes that printed dots
  std::uint64_t dots = 0;                // dots asked for: set bits of matrix and image columns
  std::uint64_t neighbour_dots = 0;      // second dots in neighbouring columns
  std::uint64_t unknown_commands = 0;    // ESC sequences the FX does not know
  std::uint64_t ignored_commands = 0;    // FX commands this model does not act on
  std::uint64_t clipped_columns = 0;     // columns beyond the print line (images, characters)
  std::uint64_t wrapped_characters = 0;  // text printed on a line of its own past a full one
  // The sheets (by number in the job) that the paper left at their bottom
  // edge, with no form feed: what was printed on them went on past the fold.
  std::vector<int> overrun_sheets;
  PrintTime time;  // estimated time on a 9-pin FX
};

// An 11-column character matrix as the FX downloads it.
struct CharacterMatrix {
  bool upper_pins = true;                  // pins 1-8 (else 2-9, for descenders)
  std::array<std::uint8_t, 11> columns{};  // bit 7 the top pin of the eight
};

class FxInterpreter {
 public:
  // Receives every finished sheet with its number (1, 2, ...) in the job.
  using SheetDone = std::function<void(const Sheet& sheet, int number)>;

  explicit FxInterpreter(PrinterOptions options = {}, SheetDone sheet_done = nullptr);
  ~FxInterpreter();

  void Feed(const std::uint8_t* bytes, std::size_t count);
  // The paper is torn off at the perforation below the sheet in progress, as
  // an operator does between two jobs: that sheet and the dots hanging onto
  // the following one are gone (write them first), and the head stands at
  // the top of a fresh sheet. Modes and downloaded characters stay.
  void TearOff();

  // The sheet the head is on now, and its number in the job.
  const Sheet& CurrentSheet() const;
  int CurrentSheetNumber() const { return static_cast<int>(stats_.sheets) + 1; }
  // Dots of the last pass that hang below the end of the current sheet.
  const Sheet& FollowingSheet() const { return *next_sheet_; }
  const JobStats& stats() const { return stats_; }
  // The head's position: carriage column (1/240 inch) and top pin row (1/216).
  int head_x() const { return head_x_; }
  int head_y() const { return head_y_; }

 private:
  enum class Parse { kText, kCommand, kParameters, kUntilNul, kImage, kDownload, kSkip };
  struct ImageMode {
    int dots_per_inch;
    bool double_speed;  // no pin fires in two neighbouring columns
  };

  void TakeByte(std::uint8_t byte);
  void Control(std::uint8_t code);
  void BeginCommand(std::uint8_t letter);
  void RunCommand();
  void MasterSelect(std::uint8_t n);
  void Reset();
  void PrintCharacter(std::uint8_t code);
  void DrawMatrix(const CharacterMatrix& matrix, int x, int cell_dots);
  void BeginImage(ImageMode mode, int columns);
  void ImageColumn(std::uint8_t column);
  void DownloadByte(std::uint8_t byte);
  void Dot(int x, int row);
  void CarriageReturn();
  void Feed216(int n216);
  void NextSheet();
  int CellDots() const;
  // The modes as the FX-80 prints them: elite wins over emphasized and over
  // condensed, emphasized over condensed.
  bool EmphasizedPrints() const { return emphasized_ && !elite_; }
  bool CondensedPrints() const { return condensed_ && !elite_ && !emphasized_; }
  ImageMode ModeOfLetter(std::uint8_t letter) const;

  PrinterOptions options_;
  SheetDone sheet_done_;
  JobStats stats_;
  std::unique_ptr<Sheet> sheet_;
  std::unique_ptr<Sheet> next_sheet_;  // dots hanging below the end of this sheet

  // Head and paper.
  int head_x_ = 0;
  int head_y_ = 0;
  bool printed_here_ = false;   // dots printed since the last paper move
  bool image_on_line_ = false;  // a bit image since the last carriage return
  bool wrapped_line_ = false;   // the line was full, and the text goes on below

  // Modes (ESC "@" restores them).
  int line_spacing_n216_ = 36;
  bool elite_ = false;
  bool condensed_ = false;
  bool emphasized_ = false;
  bool double_strike_ = false;
  bool double_width_ = false;
  bool double_width_line_ = false;  // SO: until the end of the line
  bool italic_ = false;
  bool underline_ = false;
  bool upper_controls_printable_ = false;  // ESC "6"
  bool paper_out_sensor_ = true;           // ESC "9" / ESC "8"
  bool downloaded_set_ = false;            // ESC "%" 1 NUL
  int left_margin_x_ = 0;
  int right_margin_x_ = kCarriageWidthDots;
  std::array<std::uint8_t, 4> image_letter_mode_{};  // ESC "?": modes of K L Y Z
  std::array<CharacterMatrix, 256> download_{};

  // Command parsing.
  Parse parse_ = Parse::kText;
  std::uint8_t letter_ = 0;
  std::array<std::uint8_t, 40> parameters_{};
  int parameter_count_ = 0;
  int parameters_needed_ = 0;
  std::size_t skip_left_ = 0;

  // Bit image in progress.
  ImageMode image_mode_{};
  int image_columns_left_ = 0;
  int image_column_ = 0;
  int image_start_x_ = 0;
  std::uint8_t image_last_fired_ = 0;

  // Download in progress.
  int download_code_ = 0;
  int download_last_ = 0;
  int download_byte_ = 0;
};

}  // namespace vprinter
