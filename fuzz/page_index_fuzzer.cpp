// libFuzzer target: the text file reader's page index over any file.
//
// Input: byte 0 the lines per sheet, byte 1 the sheet the "+" search looks
// for, byte 2 the file's size (padded to a number of 4096-byte blocks plus or
// minus a few bytes, so that lines, line ends and the end mark straddle the
// block borders), byte 3 flags; the rest is the file's text, repeated to the
// chosen size. The file is opened as the main cycle opens it, paged forward to
// its end and back to its first sheet, and then searched with "+".
//
// Checked: every page position lies inside the file, sheet starts only move
// forward, a sheet has at least one line and at most the lines per sheet, no
// line is longer than a line is kept, paging always reaches the end, and a
// sheet loaded again from the index shows the same lines as the first time,
// and the "+" search finds the sheets that paging finds.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/machine.h"
#include "platform/program_state.h"
#include "platform/scripted.h"
#include "printer/composer.h"
#include "printer/printer_port.h"
#include "reader/text_file.h"
#include "reader/text_reader.h"
#include "screen/screen.h"
#include "setting_table/table.h"
#include "settings/file_name.h"
#include "settings/print_settings.h"
#include "settings/run_flags.h"

namespace {

namespace scripted = platform::scripted;

constexpr char kFileName[] = "FUZZ.TXT";

// Lines per sheet outside the usual 5..244: what a damaged settings file
// could hold.
constexpr std::int16_t kOddLineCounts[] = {0,      1,     4,   5,   250, 251, 255, -1,
                                           -32768, 32767, 245, 246, 247, 248, 249, 3};

void Check(bool condition) {
  if (!condition) std::abort();
}

std::int16_t LinesPerSheetFrom(std::uint8_t byte) {
  if (byte < 240) return static_cast<std::int16_t>(5 + byte);
  return kOddLineCounts[byte - 240];
}

// The file: the text repeated (or cut) to the size byte 2 asks for.
std::string FileBytes(std::uint8_t size_byte, const std::uint8_t* text, std::size_t text_size) {
  std::string file(reinterpret_cast<const char*>(text), text_size);
  if (size_byte < 128 || text_size == 0) return file;
  const int blocks = (size_byte >> 3) & 0x07;  // 0..7 blocks
  const int delta = (size_byte & 0x07) - 4;    // -4..3 bytes
  const long target = std::max(0L, static_cast<long>(blocks) * kBlockBytes + delta);
  std::string sized;
  sized.reserve(static_cast<std::size_t>(target));
  while (sized.size() < static_cast<std::size_t>(target))
    sized.append(file, 0, static_cast<std::size_t>(target) - sized.size());
  return sized;
}

struct Machine {
  std::string folder;
  Machine() {
    scripted::Start("");
    folder = scripted::MountTempDrive('C');
    // The index over the file's own bytes: none is taken for another
    // encoding and converted (fuzz_text_encoding covers that).
    platform::SetTextEncoding(platform::text::Encoding::kCp866);
  }
};

void ResetProgram(std::int16_t lines_per_sheet, bool numbered) {
  platform::ResetProgramState();
  BuildMarginText();
  ScreenInit();
  PrintSettings.Font = 1;  // raw text: the printer needs no preparation
  PrintSettings.PrinterType = 1;
  PrintSettings.LinesPerSheet = lines_per_sheet;
  PrintSettings.PageNumbering = numbered ? 2 : 1;
  FileName = kFileName;
}

std::uint64_t FileOffset(const TextPosition& position) {
  return position.Block * kBlockBytes + position.Offset - 1;
}

// A line end is stepped over as a pair, so a lone CR or LF as the file's
// last byte leaves the position one beyond the end.
void CheckPosition(const TextPosition& position, std::uint64_t file_size) {
  Check(position.Offset >= 1 && position.Offset <= kBlockBytes);
  Check(FileOffset(position) <= file_size + 1);
}

// The lines of the sheet LoadPage has just loaded, with the closing line
// when it is the last.
std::vector<std::string> LoadedLines() {
  const PageLineSlots& slots = *TextReader.PageLines;
  Check(TextReader.LineCount >= 2 && TextReader.LineCount <= TextReader.LinesPerPage + 1);
  std::vector<std::string> lines;
  for (int i = 1; i < TextReader.LineCount; ++i) {
    Check(!slots[i].empty() && slots[i].size() <= kLineKeptChars);
    lines.push_back(slots[i]);
  }
  if (TextReader.EndOfText) {
    Check(slots[TextReader.LineCount] == BottomBorder());
    lines.push_back(slots[TextReader.LineCount]);
  }
  return lines;
}

// No run of kLineReadChars bytes without a line end.
bool CountsLikePaging(const std::string& file) {
  int run = 0;
  for (const char c : file) {
    run = (c == '\r' || c == '\n') ? 0 : run + 1;
    if (run >= kLineReadChars) return false;
  }
  return true;
}

bool OpenFile() {
  const int result = scripted::Run([] { OpenTextFile(); });
  Check(result == 0);
  return RunFlags.AbortFlag == 0;
}

void Run(const std::function<void()>& step) {
  Check(scripted::Run(step) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Machine machine;
  if (size < 4) return 0;
  const std::int16_t lines_per_sheet = LinesPerSheetFrom(data[0]);
  const std::int64_t search_ahead = data[1];
  const bool numbered = (data[3] & 1) != 0;
  const std::string file = FileBytes(data[2], data + 4, size - 4);
  {
    std::ofstream out(machine.folder + "/" + kFileName, std::ios::binary | std::ios::trunc);
    out.write(file.data(), static_cast<std::streamsize>(file.size()));
  }

  ResetProgram(lines_per_sheet, numbered);
  if (!OpenFile()) {
    Check(file.size() < 2);
    return 0;
  }
  Check(TextReader.FileSize == file.size());
  Check(setting::Clamp(setting::kLines, TextReader.LinesPerPage) == TextReader.LinesPerPage);

  // The look at the start for a file that is no text finds the first zero
  // byte of the sample, and leaves the reading where it was.
  Run([&] {
    const auto sign = FindNotTextSign();
    const std::size_t zero = file.find('\0');
    if (zero < kTextSampleBytes) {
      Check(sign && sign->zero_byte && sign->zero_offset == zero);
    } else {
      Check(!sign || !sign->zero_byte);
    }
    Check(TextReader.ReadBlock == 0 && TextReader.ReadOffset == 1);
  });

  // Forward to the end: every sheet takes at least one byte, so there are
  // never more sheets than bytes.
  std::vector<std::vector<std::string>> sheets;
  Run([&] {
    LoadPage(1);
    sheets.push_back(LoadedLines());
    while (!TextReader.EndOfText) {
      Check(sheets.size() <= file.size());
      LoadPage(TextReader.CurrentPage + 1);
      sheets.push_back(LoadedLines());
    }
  });
  Check(TextReader.KnownPages == static_cast<std::int64_t>(sheets.size()));
  const std::vector<TextPosition> sheet_starts = TextReader.PageTable;
  for (std::int64_t page = 1; page <= TextReader.KnownPages; ++page) {
    const TextPosition& start = TextReader.PageTable[static_cast<std::size_t>(page)];
    CheckPosition(start, file.size());
    if (page > 1)
      Check(FileOffset(start) >
            FileOffset(TextReader.PageTable[static_cast<std::size_t>(page - 1)]));
  }

  // Back to the first sheet, every sheet as it was.
  Run([&] {
    for (std::int64_t page = TextReader.KnownPages; page >= 1; --page) {
      LoadPage(page);
      Check(LoadedLines() == sheets[static_cast<std::size_t>(page - 1)]);
    }
  });

  // The "+" search from the first sheet of a fresh opening, then paging on
  // from where it stopped to the end.
  ResetProgram(lines_per_sheet, numbered);
  Check(OpenFile());
  Run([&] {
    LoadPage(1);
    const std::int64_t target = std::min<std::int64_t>(2 + search_ahead, kSearchPageLimit);
    if (!TextReader.EndOfText) {
      SkipToPage(target);
      Check(TextReader.CurrentPage >= 0 && TextReader.CurrentPage < target);
      Check(TextReader.KnownPages <= target);
      for (std::int64_t page = 1; page <= TextReader.KnownPages; ++page)
        CheckPosition(TextReader.PageTable[static_cast<std::size_t>(page)], file.size());
      // The search counts line ends only; where no line is split for length
      // it finds the sheets paging finds, and it ends on the same sheet.
      if (CountsLikePaging(file)) {
        const auto common =
            std::min<std::size_t>(static_cast<std::size_t>(TextReader.KnownPages), sheets.size());
        for (std::size_t page = 1; page <= common; ++page)
          Check(TextReader.PageTable[page] == sheet_starts[page]);
        if (TextReader.CurrentPage + 1 < target)
          Check(TextReader.CurrentPage + 1 == static_cast<std::int64_t>(sheets.size()));
      }
    }
    Check(TextReader.CurrentPage + 1 <= TextReader.KnownPages + 1);
    std::size_t loaded = 0;
    LoadPage(TextReader.CurrentPage + 1);
    LoadedLines();
    while (!TextReader.EndOfText) {
      Check(++loaded <= file.size());
      LoadPage(TextReader.CurrentPage + 1);
      LoadedLines();
    }
  });
  return 0;
}
