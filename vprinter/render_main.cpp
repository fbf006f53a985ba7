// verstak-render: prints a captured printer stream on the virtual printer and
// writes the sheets as numbered PNG images, or as the pages of one PDF.
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "vprinter/fx_interpreter.h"
#include "vprinter/job_summary.h"
#include "vprinter/new_file.h"
#include "vprinter/sheet_pdf.h"
#include "vprinter/sheet_png.h"

namespace {

constexpr char kUsage[] =
    "Usage: verstak-render [OPTIONS] FILE.prn OUTDIR\n"
    "       verstak-render [OPTIONS] --pdf FILE.pdf FILE.prn\n"
    "Prints an Epson FX byte stream on the virtual 9-pin printer and writes each\n"
    "sheet (12 inches high) as OUTDIR/<name>-001.png, -002.png, ..., or the\n"
    "sheets as the pages of one PDF (240 dots an inch). An image already there is\n"
    "kept: the sheet takes <name>-001-2.png, -001-3.png, ...\n"
    "\n"
    "Options:\n"
    "  --dpi-scale F        image scale, 1 = 240 pixels per inch (0.25 to 4)\n"
    "  --carriage INCHES    the printer's print line, 8 (default) to 13.6 inches;\n"
    "                       the sheet is half an inch wider\n"
    "  --characters pc866|factory\n"
    "                       codes 128..255 as a printer with its character table\n"
    "                       set to PC866 prints them (default), or as an FX leaves\n"
    "                       the factory (128..159 control codes until ESC \"6\")\n"
    "  --print-neighbours   print the dots a real head leaves out in neighbouring\n"
    "                       columns (they are counted either way)\n"
    "  --name NAME          file names NAME-001.png ... (default: the stream's name)\n"
    "  --pdf FILE.pdf       the sheets as the pages of FILE.pdf instead of PNG images\n"
    "  --help               this text\n";

// Gives back 2, the exit status for every error, so that main can report and leave in one return
// statement.
int Fail(const std::string& message) {
  std::fprintf(stderr, "verstak-render: %s\n", message.c_str());
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  double scale = 1.0;
  vprinter::PrinterOptions options;
  std::string name;
  std::string pdf_path;
  std::vector<std::string> paths;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (arg == "--print-neighbours") {
      options.print_neighbours = true;
    } else if (arg == "--dpi-scale" || arg == "--name" || arg == "--carriage" || arg == "--pdf" ||
               arg == "--characters") {
      // The next argument is taken as the value whatever it looks like, even when it begins with a
      // dash.
      if (i + 1 >= argc) return Fail(arg + " needs a value");
      const std::string value = argv[++i];
      if (arg == "--characters") {
        if (value != "pc866" && value != "factory")
          return Fail("--characters takes pc866 or factory, not \"" + value + "\"");
        options.upper_codes =
            value == "factory" ? vprinter::UpperCodes::kFactory : vprinter::UpperCodes::kPc866Table;
      } else if (arg == "--pdf") {
        if (value.empty()) return Fail("--pdf takes the PDF file to write");
        pdf_path = value;
      } else if (arg == "--carriage") {
        char* end = nullptr;
        const double inches = std::strtod(value.c_str(), &end);
        // strtod leaves end at the start when there is no number and before any trailing text, so
        // "8in" is refused. The comparisons are negated so that NaN, which fails every comparison,
        // is refused too.
        if (end == value.c_str() || *end != '\0' || !(inches >= 8.0) || !(inches <= 13.6)) {
          return Fail("--carriage takes a print line from 8 to 13.6 inches, not \"" + value + "\"");
        }
        // Rounded, not cut off, since 13.6 has no exact binary form: 13.6 inches must give 3264
        // dots.
        options.carriage_dots = static_cast<int>(std::lround(inches * vprinter::kDotsPerInchX));
      } else if (arg == "--name") {
        // The name is joined to OUTDIR to make the image paths, so a slash in it would lead into
        // another folder.
        if (value.empty() || value.find('/') != std::string::npos) {
          return Fail("--name takes a file name without '/'");
        }
        name = value;
      } else {
        char* end = nullptr;
        scale = std::strtod(value.c_str(), &end);
        if (end == value.c_str() || *end != '\0' || !(scale >= vprinter::kMinScale) ||
            !(scale <= vprinter::kMaxScale)) {
          return Fail("--dpi-scale takes a number from 0.25 to 4, not \"" + value + "\"");
        }
      }
    } else if (arg.size() > 1 && arg[0] == '-' && arg != "--") {
      return Fail("unknown option " + arg + " (see --help)");
    } else {
      paths.push_back(arg);
    }
  }
  // With --pdf the stream is the only path; without it the output folder must follow, which makes
  // two.
  if (paths.size() != (pdf_path.empty() ? 2u : 1u)) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  const std::string& input = paths[0];
  const std::string out_dir = pdf_path.empty() ? paths[1] : "";
  // The stem drops folder and extension: "jobs/letter.prn" gives "letter". It is empty for a path
  // that ends in a slash, hence the fixed name below.
  if (name.empty()) name = std::filesystem::path(input).stem().string();
  if (name.empty()) name = "sheet";

  std::FILE* in = std::fopen(input.c_str(), "rb");
  if (!in) return Fail(input + ": " + std::strerror(errno));
  std::error_code ec;
  std::unique_ptr<vprinter::JobPdf> pdf;
  std::string error;
  if (!pdf_path.empty()) {
    // This compares the files themselves, so another spelling or a link to the stream is caught as
    // well. Passing ec keeps the call from throwing when the PDF does not exist yet, the usual
    // case.
    if (std::filesystem::equivalent(input, pdf_path, ec)) {
      std::fclose(in);
      return Fail(pdf_path + " is the stream itself; it is not overwritten");
    }
    pdf = vprinter::JobPdf::Create(pdf_path, error);
  } else {
    std::filesystem::create_directories(out_dir, ec);
    if (ec) error = out_dir + ": " + ec.message();
  }
  if (!error.empty()) {
    std::fclose(in);
    return Fail(error);
  }

  int written = 0;
  std::vector<std::string> kept;
  // Called by the interpreter for finished sheets and again below for the last ones. The first
  // error stays in error and turns every later call into a no-op, so written counts just the
  // sheets that came out.
  auto write = [&](const vprinter::Sheet& sheet, int number) {
    if (pdf) {
      if (error.empty() && pdf->AddSheet(sheet, error)) ++written;
      return;
    }
    if (!error.empty()) return;
    char digits[16];
    // At least three digits: sheet 7 becomes "007", sheet 1000 stays "1000".
    std::snprintf(digits, sizeof digits, "%03d", number);
    const std::string base = out_dir + "/" + name + "-" + digits;
    // A sheet image already there is kept: this one takes the next free name.
    const std::string path = vprinter::ClaimNewFile(base, ".png", error);
    if (path.empty()) return;
    if (path != base + ".png")
      kept.push_back(base + ".png is there already: this sheet is " + path);
    // ClaimNewFile has already created the file, empty, to hold the name; the image goes into that
    // file.
    if (vprinter::WriteSheetPng(sheet, path, scale, error)) ++written;
  };
  // The callback refers to pdf, error, written and kept, so these must be declared before the
  // printer and outlive it.
  vprinter::FxInterpreter printer(options, write);
  std::vector<std::uint8_t> buffer(1 << 16);
  // The pieces of 64 KiB may end in the middle of a command or an image; the interpreter keeps its
  // parsing state from one Feed to the next.
  for (;;) {
    const std::size_t n = std::fread(buffer.data(), 1, buffer.size(), in);
    if (n == 0) break;
    printer.Feed(buffer.data(), n);
  }
  // fread gives 0 at the end of the file and on an error alike; ferror tells them apart and has to
  // be asked before the file is closed.
  const bool read_failed = std::ferror(in) != 0;
  std::fclose(in);
  if (read_failed) return Fail(input + ": read error");

  // The last sheet had no form feed to finish it, so the interpreter has not passed it on. If dots
  // hang over onto the following sheet, the current one is written even when blank, to keep the
  // paper's order.
  const bool hanging_over = !printer.FollowingSheet().Empty();
  if (!printer.CurrentSheet().Empty() || hanging_over) {
    write(printer.CurrentSheet(), printer.CurrentSheetNumber());
  }
  if (hanging_over) write(printer.FollowingSheet(), printer.CurrentSheetNumber() + 1);
  // A stream without dots is no error: JobPdf::Finish would report one for zero pages, so it is
  // not called and no PDF appears.
  if (pdf && error.empty() && written > 0) pdf->Finish(error);
  // Errors from the callback surface here, after the whole stream has been fed, because the
  // callback cannot stop the interpreter.
  if (!error.empty()) return Fail(error);

  std::printf("%s: %s\n", input.c_str(),
              vprinter::DescribeJob(printer.stats(), written, options.print_neighbours).c_str());
  for (const std::string& line : kept) std::fprintf(stderr, "verstak-render: %s\n", line.c_str());
  return 0;
}
