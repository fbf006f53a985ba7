// Opening and closing the text file to print (the reader and page index are
// declared in text_reader.h).
#pragma once

#include <string>

extern std::string FileName;

void OpenTextFile();
// The same opening for standard input in place of the file FileName names.
void OpenStandardInputText();
void CloseTextFile();
