// The machine configuration file: [drives], [printers], [screen].
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/config/host_paths.h"
#include "platform/machine.h"
#include "platform/ports/sinks.h"

namespace platform {
namespace {

// The largest configuration file read; anything bigger is surely not one.
constexpr std::size_t kMaxConfigBytes = 1 << 20;

std::string Trim(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return "";
  const auto last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

// A comment starts with ';' or '#' at the start of the line or after a blank,
// so that a path may still hold those characters.
std::string WithoutComment(const std::string& line) {
  for (std::size_t i = 0; i < line.size(); ++i) {
    if ((line[i] == ';' || line[i] == '#') &&
        (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) {
      return line.substr(0, i);
    }
  }
  return line;
}

std::string Lower(std::string text) {
  for (char& ch : text) {
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
  }
  return text;
}

bool ValidPrinterSpec(const std::string& spec, std::string& problem) {
  const auto colon = spec.find(':');
  const std::string kind = spec.substr(0, colon);
  if (colon == std::string::npos ||
      (kind != "virtual" && kind != "file" && kind != "device" && kind != "command")) {
    problem =
        "\"" + spec +
        "\" is not a printer: use virtual:DIR, file:PATH, device:PATH or command:PROGRAM ARGS...";
    return false;
  }
  const std::string rest = Trim(spec.substr(colon + 1));
  if (rest.empty() || (kind == "command" && ports::SplitWords(rest).empty())) {
    problem = "\"" + spec + "\" names no " + (kind == "command" ? "program" : "path");
    return false;
  }
  return true;
}

}  // namespace

bool ParseMachineConfig(const std::string& text, const std::string& file_name,
                        MachineConfig& config, std::string& error) {
  config = MachineConfig{};  // the built-in printers until the file names others
  std::vector<DriveMapping> drives;
  std::string section;
  int line_number = 0;
  std::size_t pos = 0;
  const auto fail = [&](const std::string& problem) {
    error = file_name + ":" + std::to_string(line_number) + ": " + problem;
    return false;
  };
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    const std::string raw = text.substr(pos, end - pos);
    pos = end + 1;
    ++line_number;
    const std::string line = Trim(WithoutComment(raw));
    if (line.empty()) continue;
    if (line.front() == '[') {
      if (line.back() != ']') return fail("a section name must end with ']'");
      section = Lower(Trim(line.substr(1, line.size() - 2)));
      if (section != "drives" && section != "printers" && section != "screen" &&
          section != "text") {
        return fail("unknown section [" + section + "] (drives, printers, screen or text)");
      }
      continue;
    }
    const auto equals = line.find('=');
    if (equals == std::string::npos) return fail("expected NAME = VALUE, found \"" + line + "\"");
    const std::string key = Trim(line.substr(0, equals));
    const std::string value = Trim(line.substr(equals + 1));
    if (section.empty()) return fail("\"" + key + "\" stands before any [section]");
    if (key.empty()) return fail("a name is missing before '='");
    if (value.empty()) return fail("\"" + key + "\" has no value");

    if (section == "drives") {
      const char letter = key.size() == 1 ? Lower(key)[0] : 0;
      if (letter < 'a' || letter > 'z') return fail("\"" + key + "\" is not a drive letter A..Z");
      DriveMapping drive{static_cast<char>(letter - 'a' + 'A'), value, false};
      for (const auto& other : drives) {
        if (other.letter == drive.letter)
          return fail(std::string("drive ") + drive.letter + " is given twice");
      }
      if (value.starts_with("removable:")) {
        drive.removable = true;
        drive.host_directory = Trim(value.substr(10));
      } else if (value.starts_with("fixed:")) {
        drive.host_directory = Trim(value.substr(6));
      }
      drive.host_directory = config::ExpandHome(drive.host_directory);
      if (drive.host_directory.empty()) return fail("drive " + key + " names no folder");
      if (!drive.host_directory.starts_with('/')) {
        return fail("drive " + key + ": \"" + drive.host_directory +
                    "\" is not an absolute folder");
      }
      drives.push_back(drive);
    } else if (section == "printers") {
      const std::string port = Lower(key);
      if (port != "lpt1" && port != "lpt2" && port != "lpt3") {
        return fail("unknown printer port \"" + key + "\" (LPT1, LPT2 or LPT3)");
      }
      std::string problem;
      if (!ValidPrinterSpec(value, problem)) return fail(key + ": " + problem);
      config.printer_specs[port[3] - '1'] = value;
    } else if (section == "text") {
      if (Lower(key) != "encoding")
        return fail("unknown setting \"" + key + "\" in [text] (encoding)");
      if (Lower(value) == "auto") {
        config.text_encoding.reset();
      } else if (const auto encoding = text::EncodingOfName(value)) {
        config.text_encoding = encoding;
      } else {
        return fail("encoding \"" + value + "\" is not auto, cp866, utf-8, windows-1251 or koi8-r");
      }
    } else {
      if (Lower(key) != "adapter")
        return fail("unknown setting \"" + key + "\" in [screen] (adapter)");
      const std::string adapter = Lower(value);
      if (adapter == "auto") {
        config.adapter = Adapter::kAuto;
      } else if (adapter == "colour" || adapter == "color") {
        config.adapter = Adapter::kColour;
      } else if (adapter == "mono") {
        config.adapter = Adapter::kMono;
      } else {
        return fail("adapter \"" + value + "\" is not auto, colour or mono");
      }
    }
  }
  // Drives given in the file replace the built-in ones as a whole.
  if (drives.empty()) {
    drives = {{'C', "/", false}, {'A', "/media/floppy", true}};
  }
  config.drives = std::move(drives);
  error.clear();
  return true;
}

bool LoadMachineConfig(MachineConfig& config, std::string& error) {
  const char* chosen = std::getenv("VERSTAK_MACHINE");
  const bool named = chosen != nullptr && *chosen != '\0';
  const std::string path = named ? std::string(chosen) : config::ConfigDirectory() + "/machine.ini";
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    if (errno == ENOENT && !named) return ParseMachineConfig("", "(built-in)", config, error);
    error = path + ": cannot read the machine configuration: " + std::strerror(errno);
    return false;
  }
  std::string text;
  char buffer[4096];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      error = path + ": cannot read the machine configuration: " + std::strerror(errno);
      ::close(fd);
      return false;
    }
    if (got == 0) break;
    text.append(buffer, static_cast<std::size_t>(got));
    if (text.size() > kMaxConfigBytes) {
      ::close(fd);
      error = path + ": too large for a machine configuration";
      return false;
    }
  }
  ::close(fd);
  return ParseMachineConfig(text, path, config, error);
}

}  // namespace platform
