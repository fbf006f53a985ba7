/*
 * Opens a text and prepares the printer, in an order that depends on whether a check was passed.
 * Both paths first derive the print parameters and clear AbortFlag and the pending line; the
 * outcome is left in AbortFlag and TextReader.TextFile.
 */
#include "core/opening.h"

#include "platform/dos.h"
#include "printer/preparation.h"
#include "printer/print_line.h"
#include "reader/text_file.h"
#include "reader/text_reader.h"
#include "screen/window.h"
#include "settings/run_flags.h"

namespace {

void OpenText(TextSource source) {
  if (source == TextSource::kStandardInput) {
    OpenStandardInputText();
  } else {
    OpenTextFile();
  }
}

}  // namespace

void OpenTextToPrint(TextSource source, const TextCheck& accept) {
  DerivePrintParameters();
  RunFlags.AbortFlag = 0;
  LinePrint.PendingLine.clear();
  DrawWindow(1, 1, 80, 25, 0, "");
  if (accept) {
    OpenText(source);
    if (RunFlags.AbortFlag != 0 || TextReader.TextFile == platform::dos::kNoHandle) return;
    if (!accept()) {
      CloseTextFile();
      RunFlags.AbortFlag = 1;
      return;
    }
    PreparePrinter();  // a give-up leaves AbortFlag at 1
    return;
  }
  PreparePrinter();
  const bool gave_up = RunFlags.AbortFlag != 0;
  OpenText(source);
  // Puts the give-up back, whatever the opening left in the flag.
  if (gave_up) RunFlags.AbortFlag = 1;
}
