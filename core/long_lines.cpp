/*
 * Records over-wide printed lines under the current FileName in the shared LongLines, from which
 * LongLineSummaries later builds the report through DescribeLongLines.
 */
#include "core/long_lines.h"

#include <algorithm>

#include "platform/program_state.h"
#include "printer/line_width.h"
#include "settings/file_name.h"

LongLinesState LongLines;

namespace {

const platform::StateReset kReset{ResetLongLines};

}  // namespace

void NoteLongLine(std::int64_t line) {
  std::vector<LongLinesOfText>& texts = LongLines.Texts;
  auto text = std::find_if(texts.begin(), texts.end(),
                           [](const LongLinesOfText& t) { return t.File == FileName; });
  // The print width is stored only when a text gets its first entry; a later change of width under
  // the same FileName leaves it as it was.
  if (text == texts.end()) text = texts.insert(texts.end(), {FileName, PrintLineInches(), {}});
  text->Lines.insert(line);
}

// Lines must not be empty, as its smallest number is read here; LongLineSummaries skips such
// texts.
std::string DescribeLongLines(const LongLinesOfText& text) {
  const std::size_t count = text.Lines.size();
  return std::to_string(count) + (count == 1 ? " line" : " lines") + " wider than the " +
         text.LineInches + "-inch line, " + (count == 1 ? "its end is" : "their ends are") +
         " lost (first: line " + std::to_string(*text.Lines.begin()) + ")";
}

std::vector<std::string> LongLineSummaries() {
  std::vector<std::string> lines;
  for (const LongLinesOfText& text : LongLines.Texts)
    if (!text.Lines.empty()) lines.push_back(text.File + ": " + DescribeLongLines(text));
  return lines;
}
