// Opening a host text file for the reader as the program does, on a machine
// whose drive C is the file's folder.
#pragma once

#include <cstdint>
#include <string>

namespace bench {

// Mounts the folder of host_path as drive C, makes it current, opens the
// file through DOS and hands it to the reader with 63 lines a sheet. False
// with a message on standard error when the file cannot be opened.
bool OpenForReading(const std::string& host_path);
// The same through the machine's text service, as the program opens a text:
// a file in another encoding is recognised and converted to code page 866.
bool OpenTextForReading(const std::string& host_path);

}  // namespace bench
