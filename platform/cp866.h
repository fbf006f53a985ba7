// Code page 866 and Unicode.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The character a PC screen shows for a code: codes 1..31 and 127 are the
// PC's pictographs (24..27 the arrows), 0 shows as a blank.
char32_t Cp866ToUnicode(std::uint8_t code);

// The code page 866 code of a character, if the code page has it. Besides the
// printable characters this knows the pictographs of codes 1..31 and 127.
std::optional<std::uint8_t> UnicodeToCp866(char32_t ch);

// UTF-8 helpers.
void AppendUtf8(std::string& out, char32_t ch);
// Decodes one character at pos and moves pos past it; an invalid sequence
// yields nothing and moves pos by one byte.
std::optional<char32_t> DecodeUtf8(std::string_view text, std::size_t& pos);

// A whole code page 866 string shown as UTF-8 (pictographs for control codes).
std::string Cp866ToUtf8(std::string_view text);

// UTF-8 text (such as the program's own Russian texts, written in UTF-8 in the
// sources) in code page 866. Characters the code page lacks become '?'.
std::string Utf8ToCp866(std::string_view text);

// The text with control codes and bytes that are not UTF-8 as \xNN, so that
// a message quoting a file or a program cannot steer the terminal it is shown
// on.
std::string EscapeControls(const std::string& text);

}  // namespace platform
