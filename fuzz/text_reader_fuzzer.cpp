// libFuzzer target: any file, paged through to its end and searched, must
// give pages that fit their buffers and an end that is always reached.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "platform/scripted.h"
#include "reader/text_file.h"
#include "reader/text_reader.h"
#include "screen/screen.h"
#include "settings/file_name.h"
#include "settings/print_settings.h"
#include "settings/run_flags.h"

namespace {

void CheckCurrentPage() {
  const TextReaderState& r = TextReader;
  if (r.LineCount < 1 || r.LineCount > r.LinesPerPage + 1) __builtin_trap();
  for (int i = 1; i < r.LineCount; ++i) {
    const std::string& line = (*r.PageLines)[i];
    if (line.empty() || line.size() > kLineKeptChars) __builtin_trap();
  }
  if (r.EndOfText && (*r.PageLines)[r.LineCount] != BottomBorder()) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte chooses the lines per sheet; the rest is the file.
  const int lines_per_page = 5 + data[0] % 246;
  platform::scripted::Start("");
  const std::string folder = platform::scripted::MountTempDrive('C');
  {
    std::ofstream out(folder + "/F.TXT", std::ios::binary);
    out.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
  }
  ScreenInit();
  PrintSettings.Font = 1;
  PrintSettings.LinesPerSheet = static_cast<std::int16_t>(lines_per_page);
  FileName = "F.TXT";
  const int code = platform::scripted::Run([] {
    OpenTextFile();
    if (RunFlags.AbortFlag) return;
    // Every page holds at least one line of at least one byte read, so the
    // end comes within as many pages as the file has bytes, plus one.
    const std::int64_t most_pages = static_cast<std::int64_t>(TextReader.FileSize) + 1;
    std::int64_t page = 0;
    do {
      LoadPage(++page);
      CheckCurrentPage();
      if (page > most_pages) __builtin_trap();
    } while (!TextReader.EndOfText);

    // Back to the start and forward again with the search.
    LoadPage(1);
    CheckCurrentPage();
    TextReader.KnownPages = 1;
    TextReader.PageTable.resize(2);
    SkipToPage(kSearchPageLimit);
    const std::int64_t found = TextReader.CurrentPage + 1;
    if (found < 1 || found > TextReader.KnownPages) __builtin_trap();
    LoadPage(found);
    CheckCurrentPage();
  });
  if (code != 0) __builtin_trap();
  CloseTextFile();
  return 0;
}
