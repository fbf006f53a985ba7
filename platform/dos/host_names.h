// Host file names (UTF-8, or any bytes) as code page 866 names and back.
//
// Every name shown to the application is unique within its folder, and the
// folder's table remembers which host name it stands for, so that a listed
// name always reaches its own host file even when it could not be converted
// exactly (characters code page 866 lacks, bytes that are not UTF-8).
#pragma once

#include <map>
#include <string>
#include <vector>

namespace platform::dos {

// Shown in place of a character that code page 866 lacks, an invalid UTF-8
// byte, a control character, or a DOS path separator ('\\', ':').
inline constexpr char kNameSubstitute = '_';

// The code page 866 form of a host name; exact is false when something had to
// be substituted.
std::string HostNameToDos(const std::string& host_name, bool& exact);
// The host name for a code page 866 name nobody has listed (a new file).
std::string DosNameToHost(const std::string& dos_name);

// The names of one host folder, both ways.
struct FolderNames {
  std::map<std::string, std::string> host_by_shown;
  std::map<std::string, std::string> shown_by_host;
};

// Builds the table for the given host names: exact conversions keep their
// name; the others get "~2", "~3", ... before the extension when taken.
FolderNames BuildFolderNames(std::vector<std::string> host_names);

}  // namespace platform::dos
