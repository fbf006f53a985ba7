// How well a text reads as Russian in a single-byte Cyrillic encoding: the
// letters of its upper half read in that encoding and scored, pair by pair,
// by a model of which letter follows which in Russian words. Short texts,
// where a general detector has too little to go on, are told apart by it:
// a Windows-1251 sentence read as KOI8-R or code page 866 is letters in an
// order no Russian word has, capitals inside words, or no letters at all.
#pragma once

#include <string_view>

#include "platform/text_encoding.h"

namespace platform::text {

// The higher, the more the text reads as Russian in `encoding` (code page
// 866, Windows-1251 or KOI8-R); 0 for a text without bytes of the upper
// half. Only the comparison of scores of one text means something.
long RussianScore(std::string_view text, Encoding encoding);

// The run of bytes (a word: letters of the encoding only) reads as a
// Russian word: its letter pairs, the word's edges among them, cost no more
// than a Russian word's do on average. "ПРОТОКОЛ" in Windows-1251 does;
// code page 866 box drawing read as Windows-1251 letters ("┬╠╚┘", "ВМИЩ")
// does not.
bool IsRussianWord(std::string_view word, Encoding encoding);

}  // namespace platform::text
