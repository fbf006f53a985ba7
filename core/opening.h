// The opening of a text for printing, as the main menu's "Печать" and the
// printing front ends start it: the print parameters derived from the
// settings, the printer prepared, then the text opened by the reader.
#pragma once

#include <functional>

enum class TextSource {
  kFileName,       // the file FileName names
  kStandardInput,  // standard input, read as it comes
};

// Looks at the opened text before the printer is prepared; false refuses it.
using TextCheck = std::function<bool()>;

// A give-up at the printer's preparation leaves AbortFlag at 1, and the text
// is opened all the same; an opening that fails sets it too. With a check
// the text is opened first and the printer prepared only for a text that is
// opened and accepted, so that nothing reaches the printer for one that is
// refused or empty (the text refused is closed, AbortFlag 1).
void OpenTextToPrint(TextSource source = TextSource::kFileName, const TextCheck& accept = {});
