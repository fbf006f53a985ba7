#include "reader/text_reader.h"

#include <algorithm>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <new>
#include <span>

#include "platform/cp866.h"
#include "platform/program.h"
#include "platform/program_state.h"
#include "screen/screen.h"
#include "screen/window.h"
#include "settings/print_settings.h"

TextReaderState TextReader;

namespace {

const platform::StateReset kReset{ResetTextReader};

constexpr std::uint8_t kCarriageReturn = 13;
constexpr std::uint8_t kLineFeed = 10;
constexpr int kRuntimeHeapOverflow = 203;

TextReaderState& R() {
  return TextReader;
}

[[noreturn]] void OutOfPageMemory() {
  platform::RunTimeError(kRuntimeHeapOverflow);
}

// Reads block `block` into BlockBuffer: one seek and one read of a whole
// record (a short last record fills the buffer in part).
void ReadRecord(std::uint64_t block) {
  TextReaderState& r = R();
  r.BufferHeld = false;
  const std::uint64_t start = block * kBlockBytes;
  if (int error = platform::dos::Seek(r.TextFile, start); error != 0) platform::RunTimeError(error);
  std::size_t got = 0;
  if (int error = platform::dos::Read(r.TextFile, r.BlockBuffer, got); error != 0)
    platform::RunTimeError(error);
  const std::uint64_t expected = std::min<std::uint64_t>(kBlockBytes, r.FileSize - start);
  if (got < expected) {
    // The file became shorter while it was open: its text ends where its
    // bytes now end, so nothing stale is shown as text.
    r.FileSize = start + got;
    r.LastBlock = r.FileSize / kBlockBytes;
    r.LastBlockBytes = static_cast<std::uint16_t>(r.FileSize % kBlockBytes);
  }
  r.HeldBlock = block;
  r.BufferHeld = true;
}

// Makes BlockBuffer hold `block` when the block has bytes of the file.
void HoldBlock(std::uint64_t block) {
  TextReaderState& r = R();
  if (block * kBlockBytes >= r.FileSize) return;
  if (r.BufferHeld && r.HeldBlock == block) return;
  ReadRecord(block);
}

void SetPosition(const TextPosition& position) {
  HoldBlock(position.Block);
  R().ReadBlock = position.Block;
  R().ReadOffset = position.Offset;
}

WrapPoint WrapHere() {
  const TextReaderState& r = R();
  return {r.Wrap.State ? r.Wrap.State() : 0, r.MidLine};
}

void WrapFrom(const WrapPoint& point) {
  TextReaderState& r = R();
  if (r.Wrap.SetState) r.Wrap.SetState(point.Measure);
  r.MidLine = point.MidLine;
}

// The text position at the start of a page the table holds.
void GoToPageStart(std::int64_t page) {
  const auto entry = static_cast<std::size_t>(page);
  SetPosition(R().PageTable[entry]);
  R().LineNumber = R().PageContexts[entry].FirstLine;
  WrapFrom(R().PageContexts[entry].Wrap);
}

TextPosition Position() {
  return {R().ReadBlock, R().ReadOffset};
}

std::uint8_t ByteAtPosition() {
  return R().BlockBuffer[R().ReadOffset - 1];
}

// Moves the text position k bytes on (1 inside a line, 2 over a line end).
// True when the move went past the file's last block: nothing is read then.
bool MoveForward(int k) {
  TextReaderState& r = R();
  r.ReadOffset = static_cast<std::uint16_t>(r.ReadOffset + k);
  if (r.ReadOffset <= kBlockBytes) return false;
  r.ReadOffset = static_cast<std::uint16_t>(r.ReadOffset - kBlockBytes);
  r.ReadBlock += 1;
  if (r.ReadBlock * kBlockBytes >= r.FileSize) return true;
  ReadRecord(r.ReadBlock);
  return false;
}

// The text ends at the position: past the file's last byte, or at byte 26
// in the last block.
bool AtEndOfText() {
  const TextReaderState& r = R();
  if (r.ReadBlock < r.LastBlock) return false;
  // Beyond the last block only when the file shrank after it was opened.
  if (r.ReadBlock > r.LastBlock) return true;
  return r.ReadOffset > r.LastBlockBytes || ByteAtPosition() == kEndOfFileMark;
}

// A control code that texts do not hold: not a tab, line end, form feed,
// backspace (overstrike), escape (printer commands) or the end mark.
bool IsControlOfNoText(std::uint8_t byte) {
  constexpr std::uint8_t kBackspace = 8;
  constexpr std::uint8_t kEscape = 27;
  constexpr std::uint8_t kDelete = 127;
  if (byte == kDelete) return true;
  if (byte >= ' ') return false;
  return byte != kTab && byte != kLineFeed && byte != kCarriageReturn && byte != kFormFeed &&
         byte != kBackspace && byte != kEscape && byte != kEndOfFileMark;
}

bool IsLineEnd(std::uint8_t byte) {
  return byte == kCarriageReturn || byte == kLineFeed;
}

// The byte that makes one line end with a CR or an LF: CR LF and LF CR are
// each one line end.
std::uint8_t PartnerOf(std::uint8_t line_end) {
  return line_end == kCarriageReturn ? kLineFeed : kCarriageReturn;
}

// Moves over the line end at the position: a CR LF or LF CR pair, else the
// lone CR or LF. True when the move went past the file's last block.
bool MoveOverLineEnd() {
  const std::uint8_t first = ByteAtPosition();
  if (MoveForward(1)) return true;
  if (AtEndOfText() || ByteAtPosition() != PartnerOf(first)) return false;
  return MoveForward(1);
}

// Records the position as the start of `page`, growing the table as needed.
void RecordPageStart(std::int64_t page, const TextPosition& position) {
  TextReaderState& r = R();
  try {
    const auto entries = static_cast<std::size_t>(page) + 1;
    if (r.PageTable.size() < entries) r.PageTable.resize(entries);
    if (r.PageContexts.size() < entries) r.PageContexts.resize(entries);
  } catch (const std::bad_alloc&) {
    OutOfPageMemory();
  }
  r.PageTable[static_cast<std::size_t>(page)] = position;
  r.PageContexts[static_cast<std::size_t>(page)] = {r.LineNumber, WrapHere()};
  r.KnownPages = page;
}

void ClearSlots(int last) {
  PageLineSlots& slots = *R().PageLines;
  for (int i = 1; i <= last && i <= kPageLineSlots; ++i) slots[i].clear();
}

// Right-aligned in `places` characters, wider when the number needs more.
std::string RightAligned(std::int64_t number, std::size_t places) {
  std::string digits = std::to_string(number);
  if (digits.size() < places) digits.insert(0, places - digits.size(), ' ');
  return digits;
}

// The first CR or LF in [from, to), or `to` when there is none; sixteen bytes
// at a time where the processor can compare them at once.
const std::uint8_t* FindLineEnd(const std::uint8_t* from, const std::uint8_t* to) {
#if defined(__SSE2__)
  const __m128i carriage_returns = _mm_set1_epi8(static_cast<char>(kCarriageReturn));
  const __m128i line_feeds = _mm_set1_epi8(static_cast<char>(kLineFeed));
  while (to - from >= 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
    const int hits = _mm_movemask_epi8(
        _mm_or_si128(_mm_cmpeq_epi8(bytes, carriage_returns), _mm_cmpeq_epi8(bytes, line_feeds)));
    if (hits != 0) return from + __builtin_ctz(static_cast<unsigned>(hits));
    from += 16;
  }
#endif
  while (from < to && *from != kCarriageReturn && *from != kLineFeed) ++from;
  return from;
}

// Bit k set where from[k] is a CR or LF, for the `count` (at most 64) bytes
// from `from`.
std::uint64_t LineEndBits(const std::uint8_t* from, std::size_t count) {
  std::uint64_t bits = 0;
#if defined(__SSE2__)
  if (count == 64) {
    const __m128i carriage_returns = _mm_set1_epi8(static_cast<char>(kCarriageReturn));
    const __m128i line_feeds = _mm_set1_epi8(static_cast<char>(kLineFeed));
    for (int i = 0; i < 4; ++i) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + 16 * i));
      const int hits = _mm_movemask_epi8(
          _mm_or_si128(_mm_cmpeq_epi8(bytes, carriage_returns), _mm_cmpeq_epi8(bytes, line_feeds)));
      bits |= static_cast<std::uint64_t>(static_cast<unsigned>(hits)) << (16 * i);
    }
    return bits;
  }
#endif
  for (std::size_t k = 0; k < count; ++k) {
    if (IsLineEnd(from[k])) bits |= std::uint64_t{1} << k;
  }
  return bits;
}

// Counts the lines of a whole block before the last from the text position
// on, 64 bytes at a time: the line ends of a stretch are found together and
// then taken in turn, each with its partner byte. Done when the page is full
// or the next line opens a page; otherwise the position is left on the
// block's next block, or on a line end whose partner or next line lies in
// the next block, for the byte-wise walk to take.
enum class BlockScan { kPageDone, kNextBlock, kLineEndAtBorder };

BlockScan ScanBlock(int& lines) {
  TextReaderState& r = R();
  const std::uint8_t* data = r.BlockBuffer.data();
  std::size_t pos = r.ReadOffset - 1u;  // index of the byte at the position
  while (pos < kBlockBytes) {
    const std::size_t count = std::min<std::size_t>(64, kBlockBytes - pos);
    std::uint64_t ends = LineEndBits(data + pos, count);
    std::size_t resume = pos + count;
    while (ends != 0) {
      const auto k = static_cast<std::size_t>(__builtin_ctzll(ends));
      const std::size_t line_end = pos + k;
      if (line_end + 1 >= kBlockBytes) {
        r.ReadOffset = static_cast<std::uint16_t>(line_end + 1);
        return BlockScan::kLineEndAtBorder;
      }
      const bool pair = data[line_end + 1] == PartnerOf(data[line_end]);
      const std::size_t next_line = line_end + (pair ? 2 : 1);
      if (next_line >= kBlockBytes) {
        r.ReadOffset = static_cast<std::uint16_t>(line_end + 1);
        return BlockScan::kLineEndAtBorder;
      }
      if (++lines > r.LinesPerPage || IsPageBreakChar(data[next_line])) {
        r.ReadOffset = static_cast<std::uint16_t>(next_line + 1);
        return BlockScan::kPageDone;
      }
      const std::size_t step = next_line - pos;
      if (step >= 64) {
        resume = next_line;
        break;
      }
      ends &= ~std::uint64_t{0} << step;  // a pair's partner is not a line end of its own
    }
    pos = resume;
  }
  r.ReadOffset = static_cast<std::uint16_t>(pos + 1);
  return BlockScan::kNextBlock;
}

// Skips the page that starts at the text position, counting lines by their
// ends only (`lines` goes one up for each). False when the text ended inside
// it, or with its last line: the empty record after a text's last line end
// opens no page of its own.
bool SkipPageLines(int& lines) {
  TextReaderState& r = R();
  for (;;) {
    if (r.ReadBlock < r.LastBlock) {
      // A block before the last is whole and holds no end of the text: its
      // bytes need no test of their own.
      const BlockScan scan = ScanBlock(lines);
      if (scan == BlockScan::kPageDone) return true;
      if (scan == BlockScan::kNextBlock) {
        // The position lies just past the block: on to the next one.
        if (MoveForward(0)) return false;
        continue;
      }
    }
    // A zero byte is text, as it is for paging.
    if (AtEndOfText()) {
      r.EndOfText = 1;
      return false;
    }
    if (IsLineEnd(ByteAtPosition())) {
      if (MoveOverLineEnd()) return false;
      ++lines;
      if (AtEndOfText()) return false;
      if (lines > r.LinesPerPage) return true;
      if (IsPageBreakChar(ByteAtPosition())) return true;
    } else if (MoveForward(1)) {
      return false;
    }
  }
}

bool SkipOnePage() {
  TextReaderState& r = R();
  if (r.Wrap.Fit) {
    // How many lines a sheet holds depends on how wide they print: the sheet
    // is read as its showing reads it, from the start just recorded.
    const std::int64_t current = r.CurrentPage;
    LoadPage(current - 1);
    r.CurrentPage = current;
    return r.EndOfText == 0;
  }
  int lines = 1;
  const bool skipped = SkipPageLines(lines);
  R().LineNumber += lines - 1;
  return skipped;
}

}  // namespace

const std::string& BottomBorder() {
  static const std::string border =
      std::string(1, '\xC8') + std::string(77, '\xCD') + std::string(1, '\xBC');
  return border;
}

bool IsPageBreakChar(std::uint8_t byte) {
  return byte == kFormFeed || byte == '+';
}

std::string WithTabsExpanded(const std::string& line) {
  if (line.find(kTab) == std::string::npos) return line;
  std::string expanded;
  expanded.reserve(line.size() + 8);
  for (const char ch : line) {
    if (static_cast<std::uint8_t>(ch) == kTab)
      expanded.append(kTabColumns - expanded.size() % kTabColumns, ' ');
    else
      expanded += ch;
    if (expanded.size() >= kLineKeptChars) break;
  }
  expanded.resize(std::min(expanded.size(), kLineKeptChars));
  return expanded;
}

void ReleasePageBuffers() {
  TextReader.PageTable = {};
  TextReader.PageContexts = {};
  TextReader.PageLines.reset();
}

void ResetTextReader() {
  if (TextReader.TextFile != platform::dos::kNoHandle) platform::dos::Close(TextReader.TextFile);
  TextReader = TextReaderState{};
}

void StartReading(platform::dos::Handle file, std::uint64_t size) {
  TextReaderState& r = R();
  r.TextFile = file;
  r.FileSize = size;
  r.LastBlock = size / kBlockBytes;
  r.LastBlockBytes = static_cast<std::uint16_t>(size % kBlockBytes);
  r.ReadBlock = 0;
  r.ReadOffset = 1;
  r.LineStart = {};
  r.LineNumber = 1;
  r.LineStartNumber = 1;
  r.LineContinued = false;
  r.MidLine = false;
  r.BufferHeld = false;
  r.EndOfText = 0;

  ReleasePageBuffers();
  r.PageLines.reset(new (std::nothrow) PageLineSlots);
  if (!r.PageLines) OutOfPageMemory();
  try {
    // Room for the pages the "+" search can reach; paging grows it further.
    r.PageTable.reserve(static_cast<std::size_t>(kSearchPageLimit) + 1);
    r.PageTable.resize(1);
    r.PageContexts.reserve(static_cast<std::size_t>(kSearchPageLimit) + 1);
    r.PageContexts.resize(1);
  } catch (const std::bad_alloc&) {
    OutOfPageMemory();
  }
  r.CurrentPage = 0;
  r.KnownPages = 0;

  ReadRecord(0);
  ClearSlots(kPageLineSlots);
}

namespace {

// ReadTextLine while wrapping: as much of the line as the next printed line
// holds, the rest left for the next call.
void ReadPrintedLine() {
  TextReaderState& r = R();
  r.LineContinued = r.MidLine;
  std::string ahead;
  bool line_end = false;
  bool at_end = false;
  while (ahead.size() < kLineKeptChars) {
    if (AtEndOfText()) {
      at_end = true;
      break;
    }
    if (IsLineEnd(ByteAtPosition())) {
      line_end = true;
      break;
    }
    ahead.push_back(static_cast<char>(ByteAtPosition()));
    if (MoveForward(1)) {
      at_end = true;  // the end of a file whose size is a multiple of 4096
      break;
    }
  }
  if (ahead.empty() && at_end) {
    r.EndOfText = 1;
    r.MidLine = false;
    return;
  }
  const std::size_t taken = ahead.empty() ? 0 : std::min(r.Wrap.Fit(ahead), ahead.size());
  r.CurrentLine.assign(ahead, 0, taken);
  if (taken < ahead.size()) {
    // The rest of the line goes on in the next printed line.
    SetPosition(r.LineStart);
    MoveForward(static_cast<int>(taken));
    r.MidLine = true;
    return;
  }
  r.MidLine = !line_end && !at_end;
  if (line_end) {
    MoveOverLineEnd();
    ++r.LineNumber;
  } else if (at_end) {
    r.EndOfText = 1;
  }
}

}  // namespace

std::optional<NotTextSign> FindNotTextSign() {
  TextReaderState& r = R();
  std::array<std::uint8_t, kBlockBytes> block{};
  std::uint64_t looked_at = 0;
  std::uint64_t controls = 0;
  while (looked_at < kTextSampleBytes) {
    if (int error = platform::dos::Seek(r.TextFile, looked_at); error != 0)
      platform::RunTimeError(error);
    std::size_t got = 0;
    const std::size_t wanted = static_cast<std::size_t>(
        std::min<std::uint64_t>(kBlockBytes, kTextSampleBytes - looked_at));
    if (int error = platform::dos::Read(r.TextFile, std::span(block.data(), wanted), got);
        error != 0)
      platform::RunTimeError(error);
    if (got == 0) break;
    for (std::size_t i = 0; i < got; ++i) {
      const std::uint8_t byte = block[i];
      if (byte == 0) return NotTextSign{true, looked_at + i};
      controls += IsControlOfNoText(byte) ? 1 : 0;
    }
    looked_at += got;
  }
  if (looked_at > 0 && controls * 2 > looked_at) return NotTextSign{};
  return std::nullopt;
}

void ReadTextLine() {
  TextReaderState& r = R();
  r.LineStart = Position();
  r.LineStartNumber = r.LineNumber;
  r.LineStartWrap = WrapHere();
  r.CurrentLine.clear();
  if (r.Wrap.Fit) {
    ReadPrintedLine();
    return;
  }
  int count = 0;
  while (count < kLineReadChars) {
    if (AtEndOfText()) {
      r.EndOfText = 1;
      return;
    }
    if (IsLineEnd(ByteAtPosition())) {
      MoveOverLineEnd();
      ++r.LineNumber;
      return;
    }
    // The run of text bytes from here to the next line end, the end of the
    // block's text or the end of the line's count, whichever comes first,
    // taken at once. In the last block the end mark stops the run too, so
    // the test above sees it.
    const bool last_block = r.ReadBlock >= r.LastBlock;
    const int block_text = last_block ? r.LastBlockBytes : static_cast<int>(kBlockBytes);
    const int room = std::min(block_text - r.ReadOffset + 1, kLineReadChars - count);
    const std::uint8_t* here = r.BlockBuffer.data() + r.ReadOffset - 1;
    const std::uint8_t* stop = FindLineEnd(here, here + room);
    if (last_block) stop = std::find(here, stop, kEndOfFileMark);
    const int run = static_cast<int>(stop - here);
    const std::size_t kept =
        std::min<std::size_t>(static_cast<std::size_t>(run),
                              kLineKeptChars - std::min(kLineKeptChars, r.CurrentLine.size()));
    r.CurrentLine.append(reinterpret_cast<const char*>(here), kept);
    count += run;
    if (MoveForward(run)) {
      // The text ran into the end of a file whose size is a multiple of
      // 4096: it ends with this line, as it would in any other file.
      r.EndOfText = 1;
      return;
    }
  }
}

void StepBack() {
  SetPosition(R().LineStart);
  R().LineNumber = R().LineStartNumber;
  WrapFrom(R().LineStartWrap);
  R().EndOfText = 0;
}

void LoadPage(std::int64_t page) {
  TextReaderState& r = R();
  r.EndOfText = 0;
  if (page > r.KnownPages)
    RecordPageStart(page, Position());
  else
    GoToPageStart(page);

  r.CurrentPage = page;
  ClearSlots(r.LinesPerPage + 1);
  PageLineSlots& slots = *r.PageLines;
  r.LineCount = 1;
  for (int i = 1; i <= r.LinesPerPage; ++i) {
    ReadTextLine();
    if (r.CurrentLine.empty()) r.CurrentLine = " ";
    // A line that goes on from the one before is no sheet's first.
    if (!r.LineContinued && IsPageBreakChar(static_cast<std::uint8_t>(r.CurrentLine[0]))) {
      if (r.LineCount != 1) {
        StepBack();  // this line opens the next page
        return;
      }
      r.CurrentLine[0] = ' ';
    }
    slots[i] = r.CurrentLine;
    r.SlotLineNumbers[static_cast<std::size_t>(i)] = r.LineStartNumber;
    r.LineCount += 1;
    // A full page that the text ends with is the last: the empty record
    // after the last line end does not open a page of its own (on a page
    // with room it stays, as the blank line it is).
    if (i == r.LinesPerPage && !r.EndOfText && AtEndOfText()) r.EndOfText = 1;
    if (r.EndOfText) {
      slots[i + 1] = BottomBorder();
      return;
    }
  }
}

void SkipToPage(std::int64_t target) {
  TextReaderState& r = R();
  r.CurrentPage = r.KnownPages;
  GoToPageStart(r.KnownPages);

  DrawWindow(1, 1, 80, 25, 0, "");
  WriteText(23, 12, 40, 1, platform::Utf8ToCp866("П О Д О Ж Д И Т Е   Н Е М Н О Г О . . ."), 0);
  const std::string sheet = platform::Utf8ToCp866("Лист ");
  for (;;) {
    RecordPageStart(r.CurrentPage, Position());
    r.CurrentPage += 1;
    if (r.CurrentPage > target) break;
    WriteText(71, 12, 10, 1,
              sheet + RightAligned(r.CurrentPage + PrintSettings.PageNumberOffset, 4), 0);
    if (!SkipOnePage()) break;
  }
  r.CurrentPage = std::max<std::int64_t>(r.CurrentPage - 2, 0);
  r.EndOfText = 0;
}
