// The opening of a text for printing, as the main menu's "Печать" and the
// printing front ends start it: the print parameters derived from the
// settings, the printer prepared, then the text opened by the reader.
#pragma once

enum class TextSource {
  kFileName,       // the file FileName names
  kStandardInput,  // standard input, read as it comes
};

// A give-up at the printer's preparation leaves AbortFlag at 1, and the text
// is opened all the same; an opening that fails sets it too.
void OpenTextToPrint(TextSource source = TextSource::kFileName);
