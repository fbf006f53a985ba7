/*
 * Gathers text in LinePrint.PendingLine until PrintLine ends the line, measures it and sends it.
 * Without a font the bytes go straight to the port; otherwise embedded commands are parsed and the
 * rest is composed. Both ways leave the pending line empty for the next one.
 */
#include "printer/print_line.h"

#include <cstdint>
#include <span>

#include "platform/program_state.h"
#include "printer/composer.h"
#include "printer/font_byte.h"
#include "printer/line_width.h"
#include "printer/printer_output.h"
#include "setting_table/table.h"
#include "settings/print_settings.h"

LinePrintState LinePrint;

namespace {

const platform::StateReset kReset{[] { LinePrint = LinePrintState{}; }};

constexpr std::size_t kPendingLineChars = 255;
constexpr std::uint8_t kFormFeed = 12;

void AppendPending(const std::string& s) {
  std::string& pending = LinePrint.PendingLine;
  if (pending.size() < kPendingLineChars) pending.append(s, 0, kPendingLineChars - pending.size());
}

}  // namespace

void DerivePrintParameters() {
  DeriveMenuFontBytes();
  BuildMarginText();
}

void PrintString(const std::string& s) {
  AppendPending(s);
  std::string& pending = LinePrint.PendingLine;
  // Only a form feed that is the whole pending line goes out here; one after a margin stays in the
  // line.
  if (pending.size() == 1 && static_cast<std::uint8_t>(pending[0]) == kFormFeed) {
    SendPrinterByte(kFormFeed);
    pending.clear();
  }
}

void PrintLine(const std::string& s) {
  AppendPending(s);
  std::string& pending = LinePrint.PendingLine;
  if (PrintSettings.Font == setting::kNoFont) {
    LinePrint.LastLineDots = RawLineDots(pending);
    pending += "\r\n";
    SendPrinterBytes(
        std::span(reinterpret_cast<const std::uint8_t*>(pending.data()), pending.size()));
  } else {
    // Parsing comes first because it sets the CharAttributes that the measuring reads.
    ParseCommands(pending);
    // Measuring may change the pitch it is given, so it works on a copy and PrinterPitchSize is
    // untouched before composing.
    std::uint8_t pitch_size = PrinterPitchSize;
    LinePrint.LastLineDots = ComposedLineDots(pending, pitch_size);
    ComposeLine(pending);
  }
  pending.clear();
}
