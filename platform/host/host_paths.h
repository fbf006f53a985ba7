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
// The settings file's name, in the folder SettingsFolder gives.
inline constexpr char kSettingsFileName[] = "Verstak.ini";
// Where a program of ours keeps its settings file, given the host path of
// its executable: beside itself when it runs from its build folder (which
// holds CMakeCache.txt) or from a folder that already holds a Verstak.ini (a
// portable install); else, installed, the user's own $XDG_CONFIG_HOME/verstak
// (~/.config/verstak), made when missing. "" when there is none. The one rule
// for the interactive program and verstak-print alike.
std::string SettingsFolder(const std::string& executable);
// Creates a folder and its parents; true when it exists afterwards.
bool MakeDirectories(const std::string& path);

}  // namespace platform::config
