// libFuzzer target: host file names to code page 866 names and back.
//
// The input is a folder's worth of host names, separated by '/' (which no
// host name holds; a NUL neither). Checked for every name: the shown name
// has no control character and no DOS path separator; an exact conversion
// comes back to the same host name; and the folder's table shows every host
// name under a name of its own and leads from that name back to it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "platform/dos/host_names.h"

namespace {

namespace dos = platform::dos;

void Check(bool condition) {
  if (!condition) std::abort();
}

void CheckShownName(const std::string& shown) {
  for (const char c : shown) {
    const auto code = static_cast<std::uint8_t>(c);
    Check(code >= 0x20 && c != '\\' && c != ':');
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  std::set<std::string> host_names;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= input.size(); ++i) {
    if (i == input.size() || input[i] == '/' || input[i] == '\0') {
      if (i > start) host_names.insert(input.substr(start, i - start));
      start = i + 1;
    }
  }

  for (const std::string& host : host_names) {
    bool exact = false;
    const std::string shown = dos::HostNameToDos(host, exact);
    CheckShownName(shown);
    if (exact) Check(dos::DosNameToHost(shown) == host);
  }

  const dos::FolderNames names =
      dos::BuildFolderNames(std::vector<std::string>(host_names.begin(), host_names.end()));
  Check(names.shown_by_host.size() == host_names.size());
  Check(names.host_by_shown.size() == host_names.size());
  for (const std::string& host : host_names) {
    const auto shown = names.shown_by_host.find(host);
    Check(shown != names.shown_by_host.end());
    CheckShownName(shown->second);
    const auto back = names.host_by_shown.find(shown->second);
    Check(back != names.host_by_shown.end() && back->second == host);
  }
  return 0;
}
