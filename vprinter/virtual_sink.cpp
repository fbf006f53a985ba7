#include "vprinter/virtual_sink.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>
#include <system_error>

#include "platform/printer.h"
#include "vprinter/fx_interpreter.h"
#include "vprinter/job_summary.h"
#include "vprinter/sheet_png.h"

namespace vprinter {

namespace {

std::string RunStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

// The printer on the port: its carriage as the machine's configuration says.
PrinterOptions OptionsOf(int printer) {
  PrinterOptions options;
  options.carriage_dots =
      static_cast<int>(std::lround(platform::PrinterCarriageInches(printer) * kDotsPerInchX));
  return options;
}

// Keeps the raw stream in DIR/LPTn.prn and prints it as it arrives; each
// sheet becomes DIR/LPTn-<date>-<time>-<sheet>.png, a name no earlier run
// has used.
class VirtualPrinterSink : public platform::PrinterSink {
 public:
  VirtualPrinterSink(std::string directory, int printer)
      : directory_(std::move(directory)),
        port_name_("LPT" + std::to_string(printer + 1)),
        run_stamp_(RunStamp()),
        printer_(OptionsOf(printer),
                 [this](const Sheet& sheet, int number) { WriteSheet(sheet, number); }) {}

  ~VirtualPrinterSink() override {
    if (raw_) std::fclose(raw_);
  }

  std::size_t Accept(const std::uint8_t* bytes, std::size_t count) override {
    if (!OpenRaw()) return 0;
    const std::size_t taken = std::fwrite(bytes, 1, count, raw_);
    if (taken < count) {
      Problem(RawPath() + ": " + std::strerror(errno));
      std::clearerr(raw_);
    }
    printer_.Feed(bytes, taken);
    if (taken > 0) in_progress_written_ = false;
    return taken;
  }

  void Idle() override { WriteSheetInProgress(); }

  void Finish() override {
    WriteSheetInProgress();
    if (raw_) {
      if (std::fclose(raw_) != 0) Problem(RawPath() + ": " + std::strerror(errno));
      raw_ = nullptr;
    }
  }

  std::string Summary() override {
    if (printer_.stats().bytes == 0 && problem_.empty()) return "";
    std::string text = port_name_ + ": " + std::to_string(names_.size()) +
                       (names_.size() == 1 ? " sheet" : " sheets") + " printed in " + directory_ +
                       " (" + DescribeJob(printer_.stats(), static_cast<int>(names_.size())) + ")";
    if (!problem_.empty()) text += "; " + problem_;
    return text;
  }

 private:
  std::string RawPath() const { return directory_ + "/" + port_name_ + ".prn"; }

  bool OpenRaw() {
    if (raw_) return true;
    std::error_code ec;
    std::filesystem::create_directories(directory_, ec);
    raw_ = std::fopen(RawPath().c_str(), "ab");
    if (!raw_) {
      Problem(RawPath() + ": " + std::strerror(errno));
      return false;
    }
    return true;
  }

  void Problem(const std::string& text) {
    if (problem_.empty()) problem_ = text;
  }

  // The file of sheet `number` of this run, chosen when it is first written.
  const std::string& NameOf(int number) {
    auto it = names_.find(number);
    if (it != names_.end()) return it->second;
    char digits[16];
    std::snprintf(digits, sizeof digits, "%03d", number);
    const std::string base = directory_ + "/" + port_name_ + "-" + run_stamp_ + "-" + digits;
    std::string name = base + ".png";
    std::error_code ec;
    for (int again = 2; std::filesystem::exists(name, ec); ++again) {
      name = base + "-" + std::to_string(again) + ".png";
    }
    return names_.emplace(number, name).first->second;
  }

  void WriteSheet(const Sheet& sheet, int number) {
    std::string error;
    if (!WriteSheetPng(sheet, NameOf(number), 1.0, error)) Problem(error);
  }

  void WriteSheetInProgress() {
    if (in_progress_written_) return;
    in_progress_written_ = true;
    const int number = printer_.CurrentSheetNumber();
    if (!printer_.CurrentSheet().Empty() || !printer_.FollowingSheet().Empty()) {
      WriteSheet(printer_.CurrentSheet(), number);
    }
    if (!printer_.FollowingSheet().Empty()) WriteSheet(printer_.FollowingSheet(), number + 1);
  }

  std::string directory_;
  std::string port_name_;
  std::string run_stamp_;
  FxInterpreter printer_;
  std::FILE* raw_ = nullptr;
  std::map<int, std::string> names_;
  bool in_progress_written_ = true;
  std::string problem_;
};

}  // namespace

std::unique_ptr<platform::PrinterSink> MakeVirtualPrinterSink(const std::string& host_directory,
                                                              int printer) {
  return std::make_unique<VirtualPrinterSink>(host_directory, printer);
}

}  // namespace vprinter
