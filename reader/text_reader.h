// The text file reader and its page index: the open file read in 4096-byte
// records, cut into lines and grouped into sheets; the start of every sheet
// reached so far; the lines of the current sheet for the page view.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos.h"

inline constexpr std::uint16_t kBlockBytes = 4096;
// Line slots of a page buffer (1-based); a sheet has at most
// setting::kLines.high lines plus the closing line.
inline constexpr int kPageLineSlots = 255;
// The "+" search goes no further than this sheet.
inline constexpr std::int64_t kSearchPageLimit = 16000;
// A line is cut after this many characters are kept...
inline constexpr std::size_t kLineKeptChars = 255;
// ...and split after this many are read without a line end.
inline constexpr int kLineReadChars = 600;

inline constexpr std::uint8_t kTab = 9;
inline constexpr std::size_t kTabColumns = 8;
inline constexpr std::uint8_t kFormFeed = 12;
inline constexpr std::uint8_t kEndOfFileMark = 26;

// File byte Block * 4096 + Offset - 1; Offset is 1..4096 (4097 and more only
// for a moment inside a move). Blocks are 64-bit so that files beyond 4 GB
// page to their end.
struct TextPosition {
  std::uint64_t Block = 0;
  std::uint16_t Offset = 1;
  friend bool operator==(const TextPosition&, const TextPosition&) = default;
};

// Set while long lines are wrapped: Fit tells how many bytes (at least one)
// of `text`, the rest of a line of the file (at most kLineKeptChars of it),
// make the next printed line, measuring lines in the order they are read.
// Its state is kept with every sheet start and line start, so that a sheet
// read again is cut the same way.
struct LineWrapping {
  std::function<std::size_t(std::string_view text)> Fit;
  std::function<std::uint64_t()> State;
  std::function<void(std::uint64_t)> SetState;
};
// Where wrapping stood at a sheet or line start: the measure's state, and
// whether the position lies inside a line of the file.
struct WrapPoint {
  std::uint64_t Measure = 0;
  bool MidLine = false;
};

// Slot i (1..255) holds line i of the current page; slot 0 is unused.
using PageLineSlots = std::array<std::string, kPageLineSlots + 1>;

struct TextReaderState {
  platform::dos::Handle TextFile = platform::dos::kNoHandle;
  std::uint64_t FileSize = 0;
  std::uint64_t LastBlock = 0;       // FileSize div 4096
  std::uint16_t LastBlockBytes = 0;  // FileSize mod 4096

  // The text position and the block it reads from.
  std::uint64_t ReadBlock = 0;
  std::uint16_t ReadOffset = 1;
  std::array<std::uint8_t, kBlockBytes> BlockBuffer{};
  bool BufferHeld = false;  // BlockBuffer holds block HeldBlock
  std::uint64_t HeldBlock = 0;
  TextPosition LineStart;  // where the last ReadTextLine began
  // The number of the file's line at the text position (its line ends
  // before it, plus one), and of the line ReadTextLine read last.
  std::int64_t LineNumber = 1;
  std::int64_t LineStartNumber = 1;
  // While wrapping: the line ReadTextLine read last goes on from the one
  // before it; the position lies inside a line; where wrapping stood at the
  // start of the line read last.
  LineWrapping Wrap;
  bool LineContinued = false;
  bool MidLine = false;
  WrapPoint LineStartWrap;

  std::uint8_t EndOfText = 0;
  std::string CurrentLine;
  int LinesPerPage = 63;
  bool NumberingActive = false;

  // Entry n (1..KnownPages) is where page n starts; entry 0 is unused. The
  // table grows with the pages reached, without a fixed limit.
  std::vector<TextPosition> PageTable;
  // Beside each entry: the LineNumber there, and where wrapping stood.
  struct PageStartContext {
    std::int64_t FirstLine = 1;
    WrapPoint Wrap;
  };
  std::vector<PageStartContext> PageContexts;
  std::int64_t KnownPages = 0;
  std::int64_t CurrentPage = 0;
  std::unique_ptr<PageLineSlots> PageLines;
  int LineCount = 1;  // lines of the current page plus 1
  // Slot i of PageLines holds (a piece of) this line of the file.
  std::array<std::int64_t, kPageLineSlots + 1> SlotLineNumbers{};
};
extern TextReaderState TextReader;

// Closes the file and gives back the page buffers (end of work, tests).
void ResetTextReader();
void ReleasePageBuffers();

// "╚", 77 x "═", "╝": the end of the text in PageLines and the closing
// frame line of the last page.
const std::string& BottomBorder();
bool IsPageBreakChar(std::uint8_t byte);  // form feed or "+"
// The line as it is shown and composed: a tab goes on to the next column that
// is a multiple of 8, counted from the line's start; at most 255 characters.
std::string WithTabsExpanded(const std::string& line);

void ReadTextLine();
void StepBack();
// 1 <= page <= KnownPages + 1.
void LoadPage(std::int64_t page);
// KnownPages < target <= kSearchPageLimit; leaves CurrentPage one below the
// page to load next.
void SkipToPage(std::int64_t target);

// For OpenTextFile: the size taken, the buffers made, block 0 read.
void StartReading(platform::dos::Handle file, std::uint64_t size);

// The part of an open text looked at to tell a text from a file that is none
// (a program, an image, an archive).
inline constexpr std::uint64_t kTextSampleBytes = 64 * 1024;
// What shows that the open text is no text: a zero byte in its first
// kTextSampleBytes (at `zero_offset`, counted from 0), else control codes
// other than those of texts (tab, line ends, form feed, backspace, escape,
// the end mark) in more than half of them.
struct NotTextSign {
  bool zero_byte = false;
  std::uint64_t zero_offset = 0;
};
// Looks at the start of the open text (in code page 866, as it is read);
// the text position and the block held stay as they are.
std::optional<NotTextSign> FindNotTextSign();
