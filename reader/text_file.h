// Opening and closing the text file to print (the reader and page index are
// declared in text_reader.h). The opening for printing, with the printer's
// preparation before it, is core's OpenTextToPrint.
#pragma once

void OpenTextFile();
// The same opening for standard input in place of the file FileName names.
void OpenStandardInputText();
void CloseTextFile();
