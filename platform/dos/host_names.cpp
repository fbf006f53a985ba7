/*
 * Gives each host name in a folder a distinct code page 866 name and keeps the mapping in both
 * directions. BuildFolderNames converts the names through HostNameToDos and adds a suffix where
 * two would collide.
 */
#include "platform/dos/host_names.h"

#include <algorithm>

#include "platform/cp866.h"

namespace platform::dos {

std::string HostNameToDos(const std::string& host_name, bool& exact) {
  exact = true;
  std::string shown;
  std::size_t pos = 0;
  // The loop has no step of its own and relies on DecodeUtf8 to move pos forward.
  while (pos < host_name.size()) {
    const auto ch = DecodeUtf8(host_name, pos);
    const auto code = ch ? UnicodeToCp866(*ch) : std::nullopt;
    if (!code || *code < 0x20 || *code == '\\' || *code == ':') {
      shown += kNameSubstitute;
      exact = false;
    } else {
      shown += static_cast<char>(*code);
    }
  }
  return shown;
}

std::string DosNameToHost(const std::string& dos_name) {
  return Cp866ToUtf8(dos_name);
}

namespace {

std::string WithSuffix(const std::string& name, int n) {
  const std::string suffix = "~" + std::to_string(n);
  const auto dot = name.rfind('.');
  // A leading dot starts no extension: ".rc" becomes ".rc~2", while "a.txt" becomes "a~2.txt".
  if (dot == std::string::npos || dot == 0) return name + suffix;
  return name.substr(0, dot) + suffix + name.substr(dot);
}

}  // namespace

FolderNames BuildFolderNames(std::vector<std::string> host_names) {
  // Sorted, so that the same folder always gets the same suffixes.
  std::sort(host_names.begin(), host_names.end());
  FolderNames names;
  std::vector<std::pair<std::string, std::string>> inexact;  // host, shown
  for (const auto& host : host_names) {
    bool exact = false;
    std::string shown = HostNameToDos(host, exact);
    // Exact names are settled first, so a substituted name can never take the name of a file that
    // really bears it.
    if (exact && !names.host_by_shown.contains(shown)) {
      names.host_by_shown[shown] = host;
      names.shown_by_host[host] = shown;
    } else {
      inexact.emplace_back(host, std::move(shown));
    }
  }
  for (auto& [host, shown] : inexact) {
    std::string unique = shown;
    // The suffix is put on the original shown name each time, giving "a_~2" then "a_~3", never
    // "a_~2~3".
    for (int n = 2; names.host_by_shown.contains(unique); ++n) unique = WithSuffix(shown, n);
    names.host_by_shown[unique] = host;
    names.shown_by_host[host] = unique;
  }
  return names;
}

}  // namespace platform::dos
