/*
 * Works out host folders from the environment and the password database, and creates missing ones.
 * Configuration and data lie under the home folder unless an absolute XDG variable says otherwise;
 * SettingsFolder tries the executable's folder before the configuration folder. No result is
 * cached, so a changed variable counts from the next call.
 */
#include "platform/host/host_paths.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace platform::config {
namespace {

// An empty HOME counts as unset; the root folder is the last resort.
std::string HomeDirectory() {
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return home;
  if (const passwd* entry = ::getpwuid(::getuid()); entry != nullptr && entry->pw_dir != nullptr) {
    return entry->pw_dir;
  }
  return "/";
}

std::string XdgDirectory(const char* variable, const char* fallback) {
  const char* value = std::getenv(variable);
  // The XDG rules ignore a relative value.
  if (value != nullptr && value[0] == '/') return std::string(value) + "/verstak";
  return HomeDirectory() + fallback + "/verstak";
}

}  // namespace

std::string ExpandHome(const std::string& path) {
  if (path == "~") return HomeDirectory();
  if (path.starts_with("~/")) return HomeDirectory() + path.substr(1);
  return path;
}

std::string ContractHome(const std::string& path) {
  const std::string home = HomeDirectory();
  // With "/" as the home folder every absolute path would match, so nothing is shortened.
  if (home.size() <= 1 || !path.starts_with(home)) return path;
  if (path.size() == home.size()) return "~";
  // A shared prefix is not enough: with home /home/user, /home/user2/x stays as it is.
  if (path[home.size()] != '/') return path;
  return "~" + path.substr(home.size());
}

std::string ConfigDirectory() {
  return XdgDirectory("XDG_CONFIG_HOME", "/.config");
}
std::string DataDirectory() {
  return XdgDirectory("XDG_DATA_HOME", "/.local/share");
}

std::string SettingsFolder(const std::string& executable) {
  // What marks a build folder: CMake's own cache beside the programs.
  constexpr char kBuildMark[] = "CMakeCache.txt";
  const auto slash = executable.rfind('/');
  if (slash != std::string::npos) {
    const std::string folder = slash == 0 ? "/" : executable.substr(0, slash);
    const std::string beside = folder == "/" ? "/" : folder + "/";
    struct stat info {};
    for (const char* mark : {kSettingsFileName, kBuildMark}) {
      if (::stat((beside + mark).c_str(), &info) == 0) return folder;
    }
  }
  const std::string own = ConfigDirectory();
  return MakeDirectories(own) ? own : "";
}

bool MakeDirectories(const std::string& path) {
  struct stat info {};
  if (path.empty() || ::stat(path.c_str(), &info) == 0)
    return !path.empty() && S_ISDIR(info.st_mode);
  const auto slash = path.find_last_of('/');
  // Parents come first, since mkdir makes one level only; the recursion ends at an existing path,
  // the root or a name without a slash.
  if (slash != std::string::npos && slash > 0 && !MakeDirectories(path.substr(0, slash))) {
    return false;
  }
  // EEXIST counts as success: for "a/b/" the recursion has already made "a/b", and another process
  // may create the folder after the stat above.
  return ::mkdir(path.c_str(), 0777) == 0 || errno == EEXIST;
}

}  // namespace platform::config
