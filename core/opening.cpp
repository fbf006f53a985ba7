#include "core/opening.h"

#include "printer/preparation.h"
#include "printer/print_line.h"
#include "reader/text_file.h"
#include "screen/window.h"
#include "settings/run_flags.h"

void OpenTextToPrint(TextSource source) {
  DerivePrintParameters();
  RunFlags.AbortFlag = 0;
  LinePrint.PendingLine.clear();
  DrawWindow(1, 1, 80, 25, 0, "");
  PreparePrinter();
  const bool gave_up = RunFlags.AbortFlag != 0;
  if (source == TextSource::kStandardInput) {
    OpenStandardInputText();
  } else {
    OpenTextFile();
  }
  if (gave_up) RunFlags.AbortFlag = 1;
}
