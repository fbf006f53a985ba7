// The machine configuration file: [drives], [printers], [screen].
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/cp866.h"
#include "platform/host/host_paths.h"
#include "platform/machine.h"
#include "platform/ports/sinks.h"
#include "setting_table/port_value.h"
#include "setting_table/table.h"

namespace platform {
namespace {

// The largest configuration file read; anything bigger is surely not one.
constexpr std::size_t kMaxConfigBytes = 1 << 20;
// A UTF-8 byte-order mark, which some editors write at the start of a file.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Carriage returns go with the blanks, so a file with CR LF line ends reads like one with LF. A
// text of nothing else gives "".
std::string Trim(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return "";
  const auto last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

// Where the words of a command begin in a line "NAME = command:...", or npos
// when the line's value is no command.
std::size_t CommandStart(const std::string& line) {
  // In "LPT1 = command: lp" the '=' is at 5, the word starts at 7 and the colon is at 14, so the
  // answer is 15. The section isn't known here, so the shape of the line alone decides.
  const std::size_t equals = line.find('=');
  if (equals == std::string::npos) return std::string::npos;
  const std::size_t value = line.find_first_not_of(" \t", equals + 1);
  constexpr std::string_view kCommand = "command";
  // The length is tested first because the loop below indexes the line without looking for its
  // end.
  if (value == std::string::npos || line.size() - value < kCommand.size()) return std::string::npos;
  for (std::size_t i = 0; i < kCommand.size(); ++i) {
    const char ch = line[value + i];
    if ((ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch) != kCommand[i])
      return std::string::npos;
  }
  const std::size_t colon = line.find_first_not_of(" \t", value + kCommand.size());
  return colon != std::string::npos && line[colon] == ':' ? colon + 1 : std::string::npos;
}

// A comment starts with ';' or '#' at the start of the line or after a blank,
// so that a path may still hold those characters. In a command the quotes
// and backslashes are read as its words are: a ';' or '#' they hold is the
// command's own, and the command is taken whole.
std::string WithoutComment(const std::string& line) {
  // A line that is wholly a comment may look like a command too, but its ';' or '#' comes before
  // the command's start and still cuts it.
  const std::size_t command = CommandStart(line);
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char ch = line[i];
    if (command != std::string::npos && i >= command) {
      // The character after a backslash is passed over, so an escaped quote opens no quoted part.
      if (ch == '\\') {
        ++i;
        continue;
      }
      if (ch == '\'' || ch == '"') {
        std::size_t close = i + 1;
        // A backslash hides the next character in double quotes only; in single quotes it is an
        // ordinary one. After a backslash at the very end, close may pass the line's size, hence
        // the >= below.
        while (close < line.size() && line[close] != ch) {
          if (ch == '"' && line[close] == '\\') ++close;
          ++close;
        }
        if (close >= line.size()) return line;  // never closed: the command's words say so
        i = close;
        continue;
      }
    }
    // "C = /a#b ; disk" is cut at the ';' and keeps "/a#b", since that '#' follows a letter. The
    // blank left at the end is for the caller to trim.
    if ((ch == ';' || ch == '#') && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t'))
      return line.substr(0, i);
  }
  return line;
}

// Only ASCII letters change, whatever the locale; the bytes of UTF-8 letters stay as they are.
std::string Lower(std::string text) {
  for (char& ch : text) {
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
  }
  return text;
}

// A printer's value as it is used: its kind, a colon, and what follows
// trimmed ("file: ~/x.prn" is the file ~/x.prn).
bool ReadPrinterSpec(const std::string& value, std::string& spec, std::string& problem) {
  setting::PortSpec port;
  if (!setting::ParsePortSpec(value, port, problem)) return false;
  // The words are split just to test the command while its line number is still at hand; they are
  // then dropped, and the spec keeps the command as text.
  std::vector<std::string> words;
  if (port.kind == PrinterKind::kCommand) {
    if (!ports::SplitCommandWords(port.rest, words, problem)) {
      problem = "\"" + value + "\": " + problem;
      return false;
    }
    if (words.empty() || words[0].empty()) {
      problem = "\"" + value + "\" names no program";
      return false;
    }
  }
  // The spec is written only here, so a refused value leaves the caller's one untouched.
  spec = setting::PortSpecText(port);
  return true;
}

// "13.6" as inches of a carriage, when it is a number in the range.
bool ParseCarriage(const std::string& value, double& inches) {
  const char* first = value.data();
  const char* last = value.data() + value.size();
  // The whole value must be used up: "13.6in" stops at the 'i' and "1e1" at the 'e', so both are
  // refused. A "nan" parses but fails the range comparisons. A number out of range has already
  // been stored in inches when the answer is false.
  const auto [end, error] = std::from_chars(first, last, inches, std::chars_format::fixed);
  return error == std::errc() && end == last && inches >= kNarrowCarriageInches &&
         inches <= kWidestCarriageInches;
}

// 0 when the path is a folder, else why not (an errno value).
int FolderError(const std::string& path) {
  // stat follows symbolic links, so a link to a folder counts as a folder.
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return errno;
  return S_ISDIR(info.st_mode) ? 0 : ENOTDIR;
}

}  // namespace

// Reads the text in one pass and stops at the first problem, which goes to error with the file's
// name and line. The config is filled along the way, so after a false answer it holds a part of
// the file and must not be used.
bool ParseMachineConfig(const std::string& text, const std::string& file_name,
                        MachineConfig& config, std::string& error) {
  config = MachineConfig{};  // the built-in printers until the file names others
  std::vector<DriveMapping> drives;
  // The config already holds built-in values, so it can't show whether the file has set one; these
  // flags can. They outlast a section, so a repeat under a second [printers] is caught as well.
  bool printer_given[3] = {false, false, false};
  bool carriage_given[3] = {false, false, false};
  bool characters_given[3] = {false, false, false};
  bool pdf_given[3] = {false, false, false};
  std::string section;
  int line_number = 0;
  std::size_t pos = text.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0;
  // Returns false so that a check can report and leave in one statement. It sees line_number by
  // reference and so names the line being read.
  const auto fail = [&](const std::string& problem) {
    error = EscapeControls(file_name + ":" + std::to_string(line_number) + ": " + problem);
    return false;
  };
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    // A last line without '\n' still counts; pos then passes the end of the text and the loop
    // stops.
    if (end == std::string::npos) end = text.size();
    const std::string raw = text.substr(pos, end - pos);
    pos = end + 1;
    ++line_number;
    // Tested before the comment is cut, so a NUL inside a comment is refused too. In a path it
    // would end the name early for the system calls.
    if (raw.find('\0') != std::string::npos) return fail("the line holds a NUL byte");
    const std::string line = Trim(WithoutComment(raw));
    if (line.empty()) continue;
    if (line.front() == '[') {
      // A lone "[" fails here, so the line has at least two characters and the size - 2 below
      // can't wrap round.
      if (line.back() != ']') return fail("a section name must end with ']'");
      section = Lower(Trim(line.substr(1, line.size() - 2)));
      if (section != "drives" && section != "printers" && section != "screen" &&
          section != "text") {
        return fail("unknown section [" + section + "] (drives, printers, screen or text)");
      }
      continue;
    }
    // The first '=' divides the line, so a value may hold more of them.
    const auto equals = line.find('=');
    if (equals == std::string::npos) return fail("expected NAME = VALUE, found \"" + line + "\"");
    const std::string key = Trim(line.substr(0, equals));
    const std::string value = Trim(line.substr(equals + 1));
    if (section.empty()) return fail("\"" + key + "\" stands before any [section]");
    if (key.empty()) return fail("a name is missing before '='");
    if (value.empty()) return fail("\"" + key + "\" has no value");

    if (section == "drives") {
      // A name of any other length becomes 0, which the range test below refuses.
      const char letter = key.size() == 1 ? Lower(key)[0] : 0;
      if (letter < 'a' || letter > 'z') return fail("\"" + key + "\" is not a drive letter A..Z");
      // Without a prefix the whole value is the folder of a fixed drive.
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
      // Catches a prefix with nothing after it, such as "removable:".
      if (drive.host_directory.empty()) return fail("drive " + key + " names no folder");
      if (!drive.host_directory.starts_with('/')) {
        return fail("drive " + key + ": \"" + drive.host_directory +
                    "\" is not an absolute folder");
      }
      // A removable drive's folder comes and goes with its medium; a fixed
      // drive's must be there.
      if (const int problem = drive.removable ? 0 : FolderError(drive.host_directory)) {
        return fail("drive " + key + ": \"" + drive.host_directory +
                    "\": " + std::strerror(problem));
      }
      drives.push_back(drive);
    } else if (section == "printers") {
      const std::string name = Lower(key);
      const std::string port = name.substr(0, 4);
      // substr throws when its start is past the end, so a name shorter than four characters needs
      // the min. "LPT1.pdf" gives "lpt1" and ".pdf"; "LPT12" leaves "2", which is refused.
      const std::string part = Trim(name.substr(std::min<std::size_t>(4, name.size())));
      const bool carriage = part == ".carriage";
      const bool characters = part == ".characters";
      const bool pdf = part == ".pdf";
      if ((port != "lpt1" && port != "lpt2" && port != "lpt3") ||
          (!part.empty() && !carriage && !characters && !pdf)) {
        return fail("unknown printer setting \"" + key +
                    "\" (LPT1, LPT2, LPT3, LPTn.carriage, LPTn.characters or LPTn.pdf)");
      }
      // The port was checked above, so this is 0 to 2 and fits the arrays.
      const int printer = port[3] - '1';
      if (pdf) {
        if (pdf_given[printer]) return fail(key + " is given twice");
        pdf_given[printer] = true;
        long long yes = 0;
        // The parser's own message is dropped; the one below lists the choices and names the port.
        std::string ignored;
        if (!setting::Parse(setting::kJobPdf, value, yes, ignored)) {
          return fail(key + ": \"" + value + "\" is not " + setting::ChoicesText(setting::kJobPdf));
        }
        config.job_pdf[printer] = yes != 0;
        continue;
      }
      if (characters) {
        if (characters_given[printer]) return fail(key + " is given twice");
        characters_given[printer] = true;
        long long code = 0;
        std::string ignored;
        if (!setting::Parse(setting::kPrinterCharacters, value, code, ignored)) {
          return fail(key + ": \"" + value + "\" is not " +
                      setting::ChoicesText(setting::kPrinterCharacters));
        }
        config.characters[printer] = code == setting::kFactoryCharacters
                                         ? PrinterCharacters::kFactory
                                         : PrinterCharacters::kPc866;
        continue;
      }
      if (carriage) {
        if (carriage_given[printer]) return fail(key + " is given twice");
        carriage_given[printer] = true;
        if (!ParseCarriage(value, config.carriage_inches[printer])) {
          return fail(key + ": \"" + value + "\" is not a print line in inches from 8 to 13.6");
        }
        continue;
      }
      // Each of the parts above ends in continue, so only a plain LPTn gets here.
      if (printer_given[printer]) return fail("printer " + key + " is given twice");
      printer_given[printer] = true;
      std::string problem;
      if (!ReadPrinterSpec(value, config.printer_specs[printer], problem))
        return fail(key + ": " + problem);
    } else if (section == "text") {
      if (Lower(key) != "encoding")
        return fail("unknown setting \"" + key + "\" in [text] (encoding)");
      long long encoding = 0;
      std::string ignored;
      if (!setting::Parse(setting::kEncoding, value, encoding, ignored)) {
        return fail("encoding \"" + value + "\" is not " +
                    setting::ChoicesText(setting::kEncoding));
      }
      // A second encoding line replaces the first without an error, and so does a second adapter.
      config.text_encoding = text::EncodingOfCode(static_cast<int>(encoding));
    } else {
      // Only [screen] is left, as the header check admits no other name. A section added there
      // needs a branch of its own before this one.
      if (Lower(key) != "adapter")
        return fail("unknown setting \"" + key + "\" in [screen] (adapter)");
      long long adapter = 0;
      std::string ignored;
      if (!setting::Parse(setting::kAdapter, value, adapter, ignored))
        return fail("adapter \"" + value + "\" is not " + setting::ChoicesText(setting::kAdapter));
      // The parsed number is cast as it is, so the codes in setting::kAdapter must agree with the
      // values of Adapter.
      config.adapter = static_cast<Adapter>(adapter);
    }
  }
  // Drives given in the file replace the built-in ones as a whole.
  if (drives.empty()) {
    // These two skip the folder checks made on drives from the file.
    drives = {{'C', "/", false}, {'A', "/media/floppy", true}};
  }
  config.drives = std::move(drives);
  error.clear();
  return true;
}

// Finds the file, reads it whole and leaves its meaning to ParseMachineConfig. A false answer
// comes with the reason in error.
bool LoadMachineConfig(MachineConfig& config, std::string& error) {
  const char* chosen = std::getenv("VERSTAK_MACHINE");
  // A variable set to nothing counts as not set.
  const bool named = chosen != nullptr && *chosen != '\0';
  const std::string path = named ? std::string(chosen) : config::ConfigDirectory() + "/machine.ini";
  // Without O_NONBLOCK, opening a FIFO that has no writer would wait here and never reach the
  // check for a regular file.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    // A missing default file is normal: the empty text yields the built-in machine. A missing file
    // that was asked for by name is an error.
    if (errno == ENOENT && !named) return ParseMachineConfig("", "(built-in)", config, error);
    error =
        EscapeControls(path + ": cannot read the machine configuration: " + std::strerror(errno));
    return false;
  }
  // A FIFO or a device would be read as whatever it gives, an empty file
  // without a word: only a regular file is a configuration.
  struct stat info {};
  // The open descriptor is examined, not the path, so what is checked is what gets read.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    error = EscapeControls(path + ": the machine configuration is not a regular file");
    return false;
  }
  std::string text;
  char buffer[4096];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    // A signal broke into the read before any bytes came, so it is tried again.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      // The message is made before the close, which may change errno.
      error =
          EscapeControls(path + ": cannot read the machine configuration: " + std::strerror(errno));
      ::close(fd);
      return false;
    }
    if (got == 0) break;
    text.append(buffer, static_cast<std::size_t>(got));
    // Counted while reading, so a file that grows meanwhile is stopped too. Exactly 1048576 bytes
    // still pass.
    if (text.size() > kMaxConfigBytes) {
      ::close(fd);
      error = EscapeControls(path + ": too large for a machine configuration");
      return false;
    }
  }
  ::close(fd);
  return ParseMachineConfig(text, path, config, error);
}

}  // namespace platform
