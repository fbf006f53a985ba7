/*
 * Turns a font, size and strike choice plus a text into the byte stream the program's composer
 * sends to its printer port, kept in memory instead of printed. The choice becomes global print
 * settings, port 0 is bound to a sink that appends to the result, and one shared loop prints
 * whatever lines a callback supplies. One entry point wraps UTF-8 text in that callback, the other
 * passes ready lines through. Settings, port and abort flag are global, so each print starts by
 * resetting them and two prints cannot overlap.
 */
#include "tools/legibility_print.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string_view>
#include <utility>

#include "platform/cp866.h"
#include "platform/machine.h"
#include "platform/printer_ports.h"
#include "platform/program_state.h"
#include "printer/composer.h"
#include "printer/line_width.h"
#include "printer/preparation.h"
#include "printer/print_line.h"
#include "settings/print_settings.h"
#include "settings/run_flags.h"

namespace legibility {
namespace {

constexpr const char* kFonts[] = {"fast", "beautiful", "typewriter", "handwritten"};
constexpr int kFirstMenuFont = 2;  // the menu's fonts 2..5, in the order above

struct Size {
  const char* cpi;
  int menu_size;  // the menu's sizes: 1 standard, 2 dense, 3 small, 4 large
};
constexpr Size kSizes[] = {{"10", 1}, {"12", 2}, {"17", 3}, {"5", 4}};

// The paper advance before the first line, in 1/216 inch.
constexpr int kTopAdvance_n216 = 30;

// The print settings of the choice, derived as the main menu derives them.
bool Choose(const PrintChoice& choice, std::string& error) {
  // 0 can stand for "not found" because menu fonts start at 2: "typewriter", at index 2, becomes
  // 4.
  int font = 0;
  for (int i = 0; i < 4; ++i) {
    if (choice.font == kFonts[i]) font = i + kFirstMenuFont;
  }
  if (font == 0) {
    error = "no font " + choice.font;
    return false;
  }
  const Size* size = nullptr;
  for (const Size& s : kSizes) {
    if (choice.size == s.cpi) size = &s;
  }
  if (size == nullptr) {
    error = "size 10, 12, 17 or 5, not " + choice.size;
    return false;
  }
  // Both names are checked before this point, so a wrong choice leaves the program's state as it
  // was.
  platform::ResetProgramState();
  platform::ResetMachine();
  PrintSettings.PrinterPort = 0;
  PrintSettings.PrinterType = choice.graphic ? 1 : 0;  // Epson FX: the fast font downloaded
  PrintSettings.Font = static_cast<std::int16_t>(font);
  // Size and strike share one number: 12 cpi is 2 in single strike and 4 + 2 = 6 in double.
  PrintSettings.FontVariant =
      static_cast<std::int16_t>(4 * (choice.double_strike ? 1 : 0) + size->menu_size);
  DerivePrintParameters();
  return true;
}

// The port's printer: keeps every byte.
class StreamSink : public platform::PrinterSink {
 public:
  // Keeps a reference, so the string must outlive the sink's use by the port.
  explicit StreamSink(std::string& stream) : stream_(stream) {}
  std::size_t Accept(const std::uint8_t* bytes, std::size_t count) override {
    stream_.append(reinterpret_cast<const char*>(bytes), count);
    return count;
  }

 private:
  std::string& stream_;
};

// Prints the lines that next_line gives (false when there are no more).
template <typename NextLine>
bool Print(const PrintChoice& choice, PrintedText& printed, std::string& error,
           NextLine next_line) {
  printed = PrintedText{};
  if (!Choose(choice, error)) return false;
  platform::BindPrinterPort(0, std::make_unique<StreamSink>(printed.stream));
  PreparePrinter();
  if (RunFlags.AbortFlag != 0) {
    error = "the printer could not be prepared";
    return false;
  }
  AdvancePaper(kTopAdvance_n216);
  PrintedWidths widths;
  for (std::string line; next_line(widths, line);) {
    // Taken before the margin is printed, so a line's bytes include its margin.
    const std::size_t offset = printed.stream.size();
    PrintString(PrintSettings.MarginText);
    PrintLine(line);
    printed.lines.push_back({line, LinePrint.LastLineDots, offset});
  }
  printed.end_offset = printed.stream.size();
  PrintString("\f");
  platform::FinishPrinterPorts();
  if (RunFlags.AbortFlag != 0) {
    error = "printing gave up";
    return false;
  }
  return true;
}

}  // namespace

bool PrintText(const PrintChoice& choice, const std::string& utf8_text, PrintedText& printed,
               std::string& error) {
  std::istringstream text(platform::Utf8ToCp866(utf8_text));
  std::string line;
  std::string_view rest;
  bool in_line = false;
  return Print(choice, printed, error, [&](PrintedWidths& widths, std::string& next) {
    if (!in_line) {
      if (!std::getline(text, line)) return false;
      // A view into line, which may be refilled only once rest is used up. If 80 of 100 characters
      // fit, this call gives 80 and the next the other 20; an empty line still gives one empty
      // print line.
      rest = line;
      in_line = true;
    }
    const std::size_t fits = widths.Fit(PrintSettings.MarginText, rest, PrintLineDots());
    next.assign(rest.substr(0, fits));
    // substr clamps a count past the end, but remove_prefix does not, hence the min.
    rest.remove_prefix(std::min(fits, rest.size()));
    in_line = !rest.empty();
    return true;
  });
}

bool PrintLines(const PrintChoice& choice, const std::vector<std::string>& lines,
                PrintedText& printed, std::string& error) {
  std::size_t i = 0;
  return Print(choice, printed, error, [&](PrintedWidths&, std::string& next) {
    if (i == lines.size()) return false;
    next = lines[i++];
    return true;
  });
}

bool WriteStream(const PrintedText& printed, const std::string& path, std::string& error) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(printed.stream.data(), static_cast<std::streamsize>(printed.stream.size()));
  out.close();
  // Tested after close, so a failed open, write or final flush all end up here.
  if (!out) {
    error = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace legibility
