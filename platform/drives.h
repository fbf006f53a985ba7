// The machine's drives: host folders mounted as DOS drives, the file the
// program was started with, and the encoding text files are read in. The
// DOS services over them are platform/dos.h.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/text_encoding.h"

namespace platform {

struct DriveMapping {
  char letter;
  std::string host_directory;
  bool removable = false;
};

void MountDrive(const DriveMapping& drive);
// Makes the drive holding host_directory current, with that directory as its
// current directory; false when no mapped drive holds it.
bool EnterHostDirectory(const std::string& host_directory);
// The encoding text files are read in (platform::dos::OpenText); empty:
// recognised for each file.
void SetTextEncoding(std::optional<text::Encoding> encoding);
// A text file that was read in another encoding: what became of it.
struct TextOutcome {
  std::string host_path;
  text::Encoding from = text::Encoding::kCp866;
  std::uint64_t unmatched = 0;             // characters that became "?"
  std::string failure;                     // why it could not be converted, if it could not
  std::uint64_t first_unmatched_line = 0;  // the line of the first of them (from 1)
};
// One per text file read in another encoding, in the order they were opened.
const std::vector<TextOutcome>& TextOutcomes();
// The outcome in a sentence without the program's name: "NAME was read as
// UTF-8; 2 characters with no code page 866 equivalent became "?", the first
// on line 7", "NAME is
// in KOI8-R and could not be read: REASON".
std::string DescribeTextOutcome(const TextOutcome& outcome);
// The lines of the interactive program for standard error after it ends:
// "verstak: " and each outcome's sentence.
std::vector<std::string> TextSummaries();

// The file the user named when starting the program: its drive, which the
// machine made current with the file's folder as that drive's current
// directory, and its name there (code page 866, as the folder lists it).
struct StartFile {
  char drive = 0;  // 'A'..'Z'
  std::string name;
};
// Empty when the program was started without a file.
const std::optional<StartFile>& NamedStartFile();

// Starts the program with a host file chosen (`verstak FILE`): the drive it
// lies on becomes current, its folder that drive's current directory, and
// the program finds it as NamedStartFile. False with a message naming the
// file when it does not exist, is not a regular file or lies on no drive.
bool ChooseStartFile(const std::string& host_path, std::string& error);

}  // namespace platform
