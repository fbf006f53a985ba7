// Host folders of the machine: the home folder, configuration and data.
#pragma once

#include <string>

namespace platform::config {

// "~" and "~/..." at the start become the home folder ($HOME).
std::string ExpandHome(const std::string& path);
// The other way: a path in the home folder is shown as "~/...".
std::string ContractHome(const std::string& path);
// $XDG_CONFIG_HOME/verstak, else ~/.config/verstak.
std::string ConfigDirectory();
// $XDG_DATA_HOME/verstak, else ~/.local/share/verstak.
std::string DataDirectory();
// Creates a folder and its parents; true when it exists afterwards.
bool MakeDirectories(const std::string& path);

}  // namespace platform::config
