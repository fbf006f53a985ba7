// Opening and closing the text file to print (the reader and page index are
// declared in text_reader.h).
#pragma once

void OpenTextFile();
void CloseTextFile();
