#include "cli/print_run.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "cli/output_sink.h"
#include "cli/print_options.h"
#include "core/long_lines.h"
#include "core/opening.h"
#include "core/page_print.h"
#include "core/print_job.h"
#include "core/startup.h"
#include "platform/console/front_end.h"
#include "platform/cp866.h"
#include "platform/dos.h"
#include "platform/machine.h"
#include "platform/text_encoding.h"
#include "printer/font_byte.h"
#include "printer/printer_port.h"
#include "reader/text_file.h"
#include "reader/text_reader.h"
#include "setting_table/table.h"
#include "settings/file_name.h"
#include "settings/print_settings.h"
#include "settings/run_flags.h"
#include "vprinter/pdf_sink.h"
#include "vprinter/virtual_sink.h"

namespace cli {
namespace {

constexpr std::uint8_t kFormFeed = 12;

struct Run {
  const PrintRequest& request;
  std::string program;
  std::string notice_program;
  std::string info_program;
  // How the user of this front end prints long lines whole ("... prints"
  // them or it "whole"), and sets the lines per sheet.
  std::string wrap_hint;
  std::string lines_hint;
  // How the user of this front end prints a file that is no text; "" when
  // it is no front end's business to tell of applied commands.
  std::string binary_hint;
  bool print_service = false;
  // The inputs whose applied commands were told of.
  std::set<std::string> told_commands;
  bool failed = false;  // exit status 1
  bool show_progress = false;
  // Each input's name as shown, by the host path it was read from, so that
  // what is said of its reading names it as the user gave it.
  std::map<std::string, std::string> shown_names;
  // The lines of each input (by its name as shown) wider than the print line.
  std::vector<std::pair<std::string, LongLinesOfText>> long_lines;
};

void Complain(const Run& run, const std::string& line) {
  std::fprintf(stderr, "%s: %s\n", run.program.c_str(), line.c_str());
}

void Notice(const Run& run, const std::string& line) {
  std::fprintf(stderr, "%s: %s\n", run.notice_program.c_str(), line.c_str());
}

// Gathers the long lines the program noted while it printed an input; every
// copy of it counts the same lines once.
void KeepLongLines(Run& run, const std::string& shown) {
  std::vector<LongLinesOfText>& texts = LongLines.Texts;
  if (texts.empty() || texts.back().File != FileName) return;
  LongLinesOfText& printed = texts.back();
  auto kept = std::find_if(run.long_lines.begin(), run.long_lines.end(),
                           [&](const auto& entry) { return entry.first == shown; });
  if (kept == run.long_lines.end()) {
    run.long_lines.emplace_back(shown, std::move(printed));
  } else {
    kept->second.Lines.merge(printed.Lines);
  }
  texts.pop_back();
}

// At most this many characters of a text line are quoted on standard error.
constexpr std::size_t kQuotedLineChars = 60;

// Code page 866 text as UTF-8 for standard error, control codes shown as
// \xNN, cut to `most` characters.
std::string Quoted(const std::string& cp866, std::size_t most) {
  std::string text = cp866.size() > most ? cp866.substr(0, most) + "..." : cp866;
  return "\"" + platform::EscapeControls(platform::Cp866ToUtf8(text)) + "\"";
}

// Why an input that is no text was not printed, and how to print it.
std::string NotTextWords(const Run& run, const NotTextSign& sign) {
  const std::string why = sign.zero_byte
                              ? "a NUL byte at offset " + std::to_string(sign.zero_offset)
                              : "mostly control codes";
  return "is no text (" + why + " in its first 64 KiB), not printed; " + run.binary_hint;
}

// The embedded commands an input applied, the first of them with its line,
// once for each input: verstak-print keeps the saved control character, and
// a text not written for the program may hold it by chance. A control
// character given on the command line needs no word.
void TellAppliedCommands(Run& run, const std::string& shown) {
  if (run.print_service || run.request.settings.control_char || FontBytes.AppliedCommands == 0)
    return;
  if (!run.told_commands.insert(shown).second) return;
  std::string line = FontBytes.FirstCommandLine;
  if (line.starts_with(PrintSettings.MarginText)) line.erase(0, PrintSettings.MarginText.size());
  const std::uint64_t count = FontBytes.AppliedCommands;
  const std::int64_t number = FontBytes.FirstCommandLineNumber;
  Notice(run, shown + ": " + std::to_string(count) + " embedded command" +
                  (count == 1 ? " was" : "s were") + " applied, the first " +
                  Quoted(FontBytes.FirstCommand, 4) + " in " +
                  (number > 0 ? "line " + std::to_string(number) : "a sheet's number line") + " (" +
                  Quoted(line, kQuotedLineChars) +
                  "); --control-char ' ' prints the text as it is");
}

void ReportLongLines(const Run& run) {
  for (const auto& [shown, text] : run.long_lines)
    Notice(run, shown + ": " + DescribeLongLines(text) + "; " + run.wrap_hint +
                    (text.Lines.size() == 1 ? " it whole" : " them whole"));
}

// Lines per sheet that were not asked for and run over the fold of a 12-inch
// sheet in the font and interval asked for become the number the main menu
// advises for them, and the user is told.
void FoldToAdvice(const Run& run) {
  PrintSettingsState& p = PrintSettings;
  DerivePrintParameters();
  if (SheetPaper_n216(p.LinesPerSheet) <= kSheetPaper_n216) return;
  const int advice = LinesAdviceFor(p.Font, p.LineInterval);
  if (advice <= 0 || advice >= p.LinesPerSheet) return;
  char interval[16];
  std::snprintf(interval, sizeof interval, "%.1f", p.LineInterval);
  Notice(run, std::to_string(p.LinesPerSheet) + " lines run over a 12-inch sheet in the " +
                  setting::ValueText(setting::kFont, p.Font) + " font at interval " + interval +
                  ": printing " + std::to_string(advice) + " a sheet, as the menu advises (" +
                  run.lines_hint + " sets the number)");
  p.LinesPerSheet = static_cast<std::int16_t>(advice);
}

// The settings of the request over the saved ones (or the defaults), and
// what the main menu derives from them when it is left for printing.
void ApplySettings(const Run& run) {
  const PrintRequest& request = run.request;
  if (!request.saved_settings) ResetPrintSettings();
  const SettingOverrides& s = request.settings;
  PrintSettingsState& p = PrintSettings;
  if (s.font) p.Font = *s.font;
  const int size = s.size.value_or((p.FontVariant - 1) % 4 + 1);
  const bool double_strike = s.double_strike.value_or(p.FontVariant > 4);
  p.FontVariant = static_cast<std::int16_t>(size + (double_strike ? 4 : 0));
  if (s.interval_tenths) p.LineInterval = *s.interval_tenths / 10.0;
  if (s.lines) p.LinesPerSheet = *s.lines;
  if (!s.lines && s.default_lines) p.LinesPerSheet = *s.default_lines;
  if (s.margin) p.LeftMargin = *s.margin;
  if (s.first_number) {
    p.PageNumbering = 2;
    p.PageNumberOffset = *s.first_number - 1;
  }
  if (s.no_numbers) p.PageNumbering = 1;
  if (s.printer_type) p.PrinterType = *s.printer_type;
  if (s.control_char) p.ControlChar = *s.control_char;
  if (!s.lines) FoldToAdvice(run);
}

// One line, rewritten in place, while standard error is a terminal.
SheetProgress ProgressOf(const Run& run, const std::string& input) {
  if (!run.show_progress) return {};
  return [&run, input](std::int64_t printed, std::int64_t of) {
    std::string count = "sheet " + std::to_string(printed);
    if (of != 0) count += " of " + std::to_string(of);
    std::fprintf(stderr, "\r%s: %s: %s", run.program.c_str(), input.c_str(), count.c_str());
    std::fflush(stderr);
  };
}

// Says what the host says of a file that cannot be read; true when it can.
bool Readable(Run& run, const std::string& input, const std::string& shown, std::string& absolute) {
  const int fd = ::open(input.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  struct stat info {};
  std::string problem;
  if (fd < 0) {
    problem = std::strerror(errno);
  } else if (::fstat(fd, &info) != 0) {
    problem = std::strerror(errno);
  } else if (S_ISDIR(info.st_mode)) {
    problem = "is a folder";
  } else if (!S_ISREG(info.st_mode)) {
    problem = "is not a regular file (give it on standard input with -)";
  }
  if (fd >= 0) ::close(fd);
  char resolved[PATH_MAX];
  if (problem.empty() && ::realpath(input.c_str(), resolved) == nullptr)
    problem = std::strerror(errno);
  if (!problem.empty()) {
    Complain(run, shown + ": " + problem);
    run.failed = true;
    return false;
  }
  absolute = resolved;
  return true;
}

// The sheets asked for that the text did not have, in one line: "five.txt:
// has 5 sheets: sheets 6-8 and 10- are not there". The sheets of a range
// that are there were printed; a range of which none is there fails the run.
void ReportShortfall(Run& run, const std::string& shown, const SheetsShortfall& shortfall) {
  std::vector<SheetRange> absent;
  for (const SheetRange& cut : shortfall.cut) absent.push_back({shortfall.sheets + 1, cut.Last});
  absent.insert(absent.end(), shortfall.missing.begin(), shortfall.missing.end());
  if (absent.empty()) return;
  std::sort(absent.begin(), absent.end(),
            [](const SheetRange& x, const SheetRange& y) { return x.First < y.First; });
  std::string list;
  for (std::size_t i = 0; i < absent.size(); ++i) {
    if (i > 0) list += i + 1 == absent.size() ? " and " : ", ";
    list += SheetRangeText(absent[i]);
  }
  const bool one_sheet = absent.size() == 1 && absent[0].First == absent[0].Last;
  const std::int64_t sheets = shortfall.sheets;
  const std::string line =
      shown + ": has " + std::to_string(sheets) + (sheets == 1 ? " sheet: " : " sheets: ") +
      (one_sheet ? "sheet " + list + " is" : "sheets " + list + " are") + " not there";
  if (shortfall.missing.empty()) {
    Notice(run, line);
    return;
  }
  Complain(run, line);
  run.failed = true;
}

// Prints one input; true when the sheets ended without a form feed (the
// next input then needs one to start on a new sheet).
bool PrintInput(Run& run, const std::string& input) {
  const bool standard_input = input == "-";
  const std::string shown = !run.request.title.empty() ? run.request.title
                            : standard_input           ? "standard input"
                                                       : input;
  if (!standard_input) {
    std::string absolute;
    if (!Readable(run, input, shown, absolute)) return false;
    run.shown_names.emplace(absolute, shown);
    if (platform::dos::DosNameOfHostPath(absolute, FileName) != 0) {
      Complain(run, shown + ": no drive of the machine holds it");
      run.failed = true;
      return false;
    }
  }
  if (standard_input) {
    if (run.request.rewind_standard_input) ::lseek(STDIN_FILENO, 0, SEEK_SET);
    FileName = "-";  // what the opening's message would name
  }
  // A file that is no text is refused before the printer hears of it.
  bool refused = false;
  OpenTextToPrint(standard_input ? TextSource::kStandardInput : TextSource::kFileName, [&] {
    if (run.request.binary) return true;
    const auto sign = FindNotTextSign();
    if (!sign) return true;
    Complain(run, shown + ": " + NotTextWords(run, *sign));
    refused = true;
    return false;
  });
  if (refused) {
    run.failed = true;
    return false;
  }
  // The opening forgets the name of a file it could not open.
  const bool open_failed = FileName.empty();
  FontBytes.AppliedCommands = 0;
  FontBytes.FirstCommandLineNumber = 0;
  SheetsShortfall shortfall;
  const SheetsOutcome outcome =
      PrintOpenedText(run.request.sheets, run.show_progress && !standard_input,
                      ProgressOf(run, shown), shortfall, run.request.wrap);
  CloseTextFile();
  if (run.show_progress) std::fputc('\n', stderr);
  TellAppliedCommands(run, shown);
  KeepLongLines(run, shown);
  ReportShortfall(run, shown, shortfall);
  switch (outcome) {
    case SheetsOutcome::kEndOfText:
      return true;
    case SheetsOutcome::kRangeEnd:
      return false;
    case SheetsOutcome::kNoSheets:
      return false;
    case SheetsOutcome::kNotOpened:
      // An empty text: the program opens none, and there is nothing to print.
      if (!open_failed) return false;
      Complain(run, shown + ": could not be opened");
      run.failed = true;
      return false;
    case SheetsOutcome::kGaveUp:
      Complain(run, "printing was given up");
      run.failed = true;
      return false;
  }
  return false;
}

// The whole run on the machine: start-up as the program's, then every input
// (as many times as copies asks), a form feed between two of them.
void PrintAll(Run& run, std::unique_ptr<platform::PrinterSink>& sink) {
  StartUp();
  ApplySettings(run);
  if (run.request.output == Output::kPort) {
    PrintSettings.PrinterPort = static_cast<std::int16_t>(run.request.port);
  } else {
    platform::BindPrinterPort(PrintSettings.PrinterPort, std::move(sink));
  }
  bool needs_form_feed = false;
  for (int copy = 0; copy < run.request.copies; ++copy) {
    for (const std::string& input : run.request.inputs) {
      if (needs_form_feed) {
        SendPrinterByte(kFormFeed);
        needs_form_feed = false;
      }
      needs_form_feed = PrintInput(run, input);
    }
  }
  ReportLongLines(run);
}

std::optional<platform::text::Encoding> TextEncodingOf(Encoding encoding) {
  switch (encoding) {
    case Encoding::kAuto:
      return std::nullopt;
    case Encoding::kCp866:
      return platform::text::Encoding::kCp866;
    case Encoding::kUtf8:
      return platform::text::Encoding::kUtf8;
    case Encoding::kWindows1251:
      return platform::text::Encoding::kWindows1251;
    case Encoding::kKoi8r:
      return platform::text::Encoding::kKoi8r;
  }
  return std::nullopt;
}

// The machine: drives, ports, the virtual printer's maker.
bool SetUpMachine(const Run& run, MachineKind kind) {
  if (kind == MachineKind::kBare) {
    platform::ResetMachine();
    platform::MountDrive({'C', "/", false});
    platform::EnterHostDirectory("/");
    platform::SetProgramPath("");
    return true;
  }
  platform::SetVirtualSinkFactory(vprinter::MakeVirtualPrinterSink);
  platform::MachineConfig config;
  std::string error;
  if (!platform::LoadMachineConfig(config, error)) {
    Complain(run, error);
    return false;
  }
  // Files are named by their host paths: the host's root must be on a drive.
  bool root_mounted = false;
  char free_letter = 0;
  for (const auto& drive : config.drives) root_mounted |= drive.host_directory == "/";
  for (char letter = 'Z'; letter >= 'D' && free_letter == 0; --letter) {
    bool used = false;
    for (const auto& drive : config.drives) used |= (drive.letter & ~0x20) == letter;
    if (!used) free_letter = letter;
  }
  if (!root_mounted && free_letter != 0) config.drives.push_back({free_letter, "/", false});
  if (!platform::BootMachine(config, error)) {
    Complain(run, error);
    return false;
  }
  return true;
}

// "FILE.pdf" in any case: a preview into one PDF rather than a folder.
bool IsPdfPath(const std::string& path) {
  return path.size() > 4 && setting::Lower(path.substr(path.size() - 4)) == ".pdf";
}

// Whether the file at `path` could be opened for writing (created in its
// folder when missing), without touching it.
bool CouldWrite(const std::string& path, std::string& problem) {
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0) {
    if (S_ISDIR(info.st_mode)) {
      problem = "is a folder";
      return false;
    }
    if (::access(path.c_str(), W_OK) != 0) {
      problem = std::strerror(errno);
      return false;
    }
    return true;
  }
  if (errno != ENOENT) {
    problem = std::strerror(errno);
    return false;
  }
  const std::size_t slash = path.find_last_of('/');
  const std::string folder =
      slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
  if (::access(folder.c_str(), W_OK | X_OK) != 0) {
    problem = std::strerror(errno);
    return false;
  }
  return true;
}

// Whether the virtual printer could write its files into the folder at
// `path`, made with its parents when missing, without making it: the folder,
// or the nearest of its parents that is there, must be a folder it may write.
bool CouldHoldSheets(const std::string& path, std::string& problem) {
  std::filesystem::path folder = path;
  std::error_code error;
  while (!std::filesystem::exists(folder, error)) {
    if (error) break;
    // A relative name's first part is made in the current folder.
    if (!folder.has_parent_path()) {
      folder = ".";
      break;
    }
    if (folder.parent_path() == folder) break;
    folder = folder.parent_path();
  }
  const bool given = folder == std::filesystem::path(path);
  if (!std::filesystem::is_directory(folder, error)) {
    problem = given ? "is not a folder" : folder.string() + " is not a folder";
    return false;
  }
  if (::access(folder.c_str(), W_OK | X_OK) != 0) {
    problem = given ? std::strerror(errno) : folder.string() + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

// The output is one of the inputs (the same file, by device and inode):
// printing would destroy what it reads. The input's name, "" when none is.
std::string InputThatIsOutput(const PrintRequest& request) {
  struct stat output {};
  if (request.output == Output::kFile ||
      (request.output == Output::kPreview && IsPdfPath(request.path))) {
    if (::stat(request.path.c_str(), &output) != 0) return "";
  } else if (request.output == Output::kStandardOutput) {
    if (::fstat(STDOUT_FILENO, &output) != 0 || !S_ISREG(output.st_mode)) return "";
  } else {
    return "";
  }
  for (const std::string& input : request.inputs) {
    struct stat info {};
    const bool known =
        input == "-" ? ::fstat(STDIN_FILENO, &info) == 0 : ::stat(input.c_str(), &info) == 0;
    if (known && info.st_dev == output.st_dev && info.st_ino == output.st_ino)
      return input == "-" ? "standard input" : input;
  }
  return "";
}

// The sink of -o, standard output or --preview; null with a message when it
// cannot be made.
std::unique_ptr<platform::PrinterSink> MakeRequestedSink(const Run& run) {
  const PrintRequest& request = run.request;
  switch (request.output) {
    case Output::kStandardOutput:
      if (::isatty(STDOUT_FILENO) != 0) {
        Complain(run,
                 "standard output is a terminal: printer bytes go to a pipe (| lp -o raw), "
                 "-o FILE, --port or --preview");
        return nullptr;
      }
      return MakeOutputSink(STDOUT_FILENO, "standard output");
    case Output::kFile: {
      // Only a look now: the file is created, or emptied, at the first byte
      // printed, so that a run that prints nothing leaves it as it was.
      std::string problem;
      if (!CouldWrite(request.path, problem)) {
        Complain(run, request.path + ": " + problem);
        return nullptr;
      }
      return MakeOutputFileSink(request.path);
    }
    case Output::kPreview: {
      // A place the virtual printer could never write is a mistake of the
      // command line, not a printer that is not ready yet.
      const bool pdf = IsPdfPath(request.path);
      std::string problem;
      if (!(pdf ? CouldWrite(request.path, problem) : CouldHoldSheets(request.path, problem))) {
        Complain(run, "--preview " + request.path + ": " + problem);
        return nullptr;
      }
      const int port = 0;  // rebound to the settings' port in PrintAll
      if (pdf) return vprinter::MakeVirtualPdfSink(request.path, port);
      return vprinter::MakeVirtualPrinterSink(request.path, port);
    }
    case Output::kPort:
      return nullptr;
  }
  return nullptr;
}

}  // namespace

int RunPrintRequest(const PrintRequest& request, const std::string& program, MachineKind kind,
                    const std::string& notice_program, const std::string& info_program) {
  const bool print_service = kind == MachineKind::kBare;
  Run run{request,
          program,
          notice_program,
          info_program,
          print_service ? "VerstakWrap=wrap prints" : "--wrap prints",
          print_service ? "the lines option" : "--lines",
          print_service ? "a raw queue prints it as it is" : "--binary prints it anyway",
          print_service};
  run.show_progress = ::isatty(STDERR_FILENO) != 0;
  // A reader that goes away, or a file past the size limit, gives a failed
  // write, not the end of the process.
  platform::IgnoreWriteSignals();
  if (!SetUpMachine(run, kind)) return 2;
  if (const std::string input = InputThatIsOutput(request); !input.empty()) {
    Complain(run, (request.output == Output::kStandardOutput ? "standard output" : request.path) +
                      " is the input " + input + ", which printing into it would destroy");
    return 2;
  }
  std::unique_ptr<platform::PrinterSink> sink;
  if (request.output != Output::kPort) {
    sink = MakeRequestedSink(run);
    if (!sink) return request.output == Output::kStandardOutput ? 2 : 1;
  }
  if (request.encoding_given) platform::SetTextEncoding(TextEncodingOf(request.encoding));

  platform::console::StartConsoleWithoutScreen(program);
  // A crash keeps what the ports and their sinks hold, by write(2), and
  // sends nothing: a byte half way to the output is never sent again.
  platform::console::AddShutdownHook(platform::KeepPrinterBytesNow);
  const int code = platform::RunOnMachine([&] { PrintAll(run, sink); });
  platform::console::StopConsoleWithoutScreen();
  if (run.show_progress) std::fflush(stderr);

  const int signal_number = platform::console::PendingSignal();
  if (signal_number != 0) {
    Complain(run, std::string("stopped by ") + (signal_number == SIGINT ? "Ctrl+C" : "a signal") +
                      "; what the printer did not take is kept");
  } else if (code != 0) {
    Complain(run, platform::LastExitWasRunTimeError()
                      ? "Runtime error " + std::to_string(code)
                      : "the program ended with exit code " + std::to_string(code));
  }
  platform::FinishPrinterPorts();
  bool undelivered = false;
  for (const platform::PortOutcome& outcome : platform::PrinterPortOutcomes()) {
    // The print service reads only the lines that begin with its prefixes.
    const std::string& prefix = outcome.undelivered > 0 ? program : info_program;
    for (const std::string& line : platform::DescribePortOutcome(outcome)) {
      if (run.print_service)
        std::fprintf(stderr, "%s: %s\n", prefix.c_str(), line.c_str());
      else
        std::fprintf(stderr, "%s\n", line.c_str());
    }
    undelivered |= outcome.undelivered > 0 || outcome.output_lost;
  }
  // Every text read in another encoding is named with the encoding it was
  // read in, whether or not characters were lost to "?".
  for (platform::TextOutcome outcome : platform::TextOutcomes()) {
    if (!request.title.empty()) {
      outcome.host_path = request.title;
    } else if (const auto shown = run.shown_names.find(outcome.host_path);
               shown != run.shown_names.end()) {
      outcome.host_path = shown->second;
    }
    const bool lost = outcome.unmatched > 0 || !outcome.failure.empty();
    std::fprintf(stderr, "%s: %s\n", (lost ? notice_program : info_program).c_str(),
                 platform::DescribeTextOutcome(outcome).c_str());
  }
  if (signal_number != 0 || code != 0 || run.failed || undelivered || OutputWasCutShort()) return 1;
  return 0;
}

}  // namespace cli
