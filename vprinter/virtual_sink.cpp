#include "vprinter/virtual_sink.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/host/host_paths.h"
#include "platform/printer.h"
#include "vprinter/fx_interpreter.h"
#include "vprinter/job_summary.h"
#include "vprinter/new_file.h"
#include "vprinter/sheet_pdf.h"
#include "vprinter/sheet_png.h"

namespace vprinter {

namespace {

std::string TimeStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

}  // namespace

PrinterOptions VirtualPrinterOptions(int printer) {
  PrinterOptions options;
  options.carriage_dots =
      static_cast<int>(std::lround(platform::PrinterCarriageInches(printer) * kDotsPerInchX));
  options.upper_codes =
      platform::PrinterCharactersOf(printer) == platform::PrinterCharacters::kFactory
          ? UpperCodes::kFactory
          : UpperCodes::kPc866Table;
  return options;
}

namespace {

std::string ThreeDigits(int number) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%03d", number);
  return digits;
}

// Prints the raw stream as it arrives and keeps it, one file a job. The
// printer keeps print jobs apart (a job ends when the port has been idle,
// when the sink fails, and at the end of the program): the sheet a job ends
// on is torn off and written, and the next job starts on a fresh sheet.
// Job j's stream is DIR/LPTn-<job's start>-<jjj>.prn and its sheet s
// DIR/LPTn-<job's start>-<jjj>-<sss>.png. Every name is taken by exclusive
// creation: a job whose stream name another job (of this run or of another
// program printing into the same folder at once) holds takes the next
// number, and a sheet's name that is taken gets "-2", "-3", ..., so no file
// is ever overwritten or shared.
class VirtualPrinterSink : public platform::PrinterSink {
 public:
  VirtualPrinterSink(std::string directory, int printer)
      : directory_(std::move(directory)),
        port_name_("LPT" + std::to_string(printer + 1)),
        printer_(VirtualPrinterOptions(printer),
                 [this](const Sheet& sheet, int number) { WriteSheet(sheet, number); }),
        job_pdf_wanted_(platform::PrinterWritesJobPdf(printer)) {}

  ~VirtualPrinterSink() override { CloseRaw(); }

  std::size_t Accept(const std::uint8_t* bytes, std::size_t count) override {
    if (failed_ || (!in_job_ && !StartJob())) return 0;
    std::size_t taken = 0;
    while (taken < count) {
      const ssize_t put = ::write(raw_, bytes + taken, count - taken);
      if (put < 0 && errno == EINTR) continue;
      if (put <= 0) {
        Fail(platform::PrinterFault::kWriteFailed, put < 0 ? errno : ENOSPC, raw_path_);
        break;
      }
      taken += static_cast<std::size_t>(put);
    }
    if (taken > 0) printer_.Feed(bytes, taken);
    if (failed_) EndJob();
    return taken;
  }

  bool Failed() override { return failed_; }
  void Retry() override { failed_ = false; }
  platform::PrinterTrouble Trouble() override {
    platform::PrinterTrouble trouble = trouble_;
    trouble.target = platform::config::ContractHome(failed_ ? failed_path_ : directory_);
    if (!failed_) trouble.fault = platform::PrinterFault::kNone;
    return trouble;
  }

  void Idle() override { EndJob(); }

  void Finish() override { EndJob(); }

  bool OutputLost() override { return !problem_.empty(); }

  std::string Summary() override {
    if (printer_.stats().bytes == 0 && problem_.empty()) return "";
    std::string text = port_name_ + ": " + std::to_string(sheets_written_) +
                       (sheets_written_ == 1 ? " sheet" : " sheets") + " printed in " + directory_ +
                       " (" + DescribeJob(printer_.stats(), sheets_written_) + ")";
    if (!problem_.empty()) text += "; " + problem_;
    for (std::size_t job = 0; job < jobs_.size(); ++job) {
      text += "\n" + port_name_ + ": job " + std::to_string(jobs_[job].number) + ": " +
              jobs_[job].first;
      if (jobs_[job].last != jobs_[job].first) text += " to " + jobs_[job].last;
      if (!jobs_[job].pdf.empty()) text += ", and " + jobs_[job].pdf;
    }
    return text;
  }

 private:
  struct JobFiles {
    int number = 0;  // as in the files' names
    std::string first;
    std::string last;
    std::string pdf;  // the job as one PDF, when the port writes one
  };

  // The names of job `number` of the run start with this.
  std::string JobBase(int number) const {
    return directory_ + "/" + port_name_ + "-" + job_stamp_ + "-" + ThreeDigits(number);
  }

  void CloseRaw() {
    if (raw_ >= 0 && ::close(raw_) != 0) Problem(raw_path_ + ": " + std::strerror(errno));
    raw_ = -1;
  }

  void Fail(platform::PrinterFault fault, int error_number, const std::string& path) {
    failed_ = true;
    trouble_.fault = fault;
    trouble_.error_number = error_number;
    failed_path_ = path;
    Problem(path + ": " + std::strerror(error_number));
    CloseRaw();
  }

  void Problem(const std::string& text) {
    if (problem_.empty()) problem_ = text;
  }

  // A job begins with its stream file, created under the first number from
  // the run's next one that no other job holds.
  bool StartJob() {
    std::error_code ec;
    std::filesystem::create_directories(directory_, ec);
    job_stamp_ = TimeStamp();
    for (int number = jobs_started_ + 1;; ++number) {
      const std::string path = JobBase(number) + ".prn";
      raw_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC, 0666);
      if (raw_ >= 0) {
        raw_path_ = path;
        job_number_ = number;
        jobs_started_ = number;
        break;
      }
      if (errno != EEXIST) {
        Fail(platform::PrinterFault::kCannotOpen, errno, path);
        return false;
      }
    }
    in_job_ = true;
    job_has_sheet_ = false;
    job_first_sheet_ = printer_.CurrentSheetNumber();
    return true;
  }

  void EndJob() {
    if (!in_job_) return;
    const int number = printer_.CurrentSheetNumber();
    const bool following = !printer_.FollowingSheet().Empty();
    if (!printer_.CurrentSheet().Empty() || following) WriteSheet(printer_.CurrentSheet(), number);
    if (following) WriteSheet(printer_.FollowingSheet(), number + 1);
    printer_.TearOff();
    in_job_ = false;
    CloseRaw();
    if (job_pdf_) {
      std::string error;
      if (job_pdf_->Finish(error)) {
        jobs_.back().pdf = std::filesystem::path(job_pdf_->path()).filename().string();
      } else {
        Problem(error);
      }
      job_pdf_.reset();
    }
  }

  // Creates the file of sheet `number` of the printer (counted over the
  // run) exclusively and gives its name; "" when none can be created.
  std::string ClaimSheetName(int number, std::string& error) {
    const std::string base =
        JobBase(job_number_) + "-" + ThreeDigits(number - job_first_sheet_ + 1);
    return ClaimNewFile(base, ".png", error);
  }

  void WriteSheet(const Sheet& sheet, int number) {
    if (!in_job_ && !StartJob()) return;
    std::string error;
    const std::string name = ClaimSheetName(number, error);
    if (name.empty() || !WriteSheetPng(sheet, name, 1.0, error)) {
      Problem(error);
      return;
    }
    ++sheets_written_;
    if (!job_has_sheet_) {
      job_has_sheet_ = true;
      jobs_.push_back({.number = job_number_});
    }
    JobFiles& files = jobs_.back();
    const std::string file = std::filesystem::path(name).filename().string();
    if (files.first.empty()) files.first = file;
    files.last = file;
    if (job_pdf_wanted_) AddToJobPdf(sheet);
  }

  // The job's PDF is named as its stream, which the job holds alone.
  void AddToJobPdf(const Sheet& sheet) {
    std::string error;
    if (!job_pdf_) job_pdf_ = JobPdf::Create(JobBase(job_number_) + ".pdf", error);
    if (!job_pdf_ || !job_pdf_->AddSheet(sheet, error)) {
      Problem(error);
      job_pdf_.reset();
    }
  }

  std::string directory_;
  std::string port_name_;
  FxInterpreter printer_;
  int raw_ = -1;          // the stream file of the job in progress
  std::string raw_path_;  // its name
  bool failed_ = false;
  std::string failed_path_;  // the file the failure met
  platform::PrinterTrouble trouble_;
  bool in_job_ = false;
  std::string job_stamp_;
  int job_number_ = 0;    // the number the job's stream file holds
  int jobs_started_ = 0;  // the highest number this run took
  bool job_has_sheet_ = false;
  int job_first_sheet_ = 1;
  std::vector<JobFiles> jobs_;  // the jobs that wrote a sheet
  int sheets_written_ = 0;
  std::string problem_;
  bool job_pdf_wanted_;
  std::unique_ptr<JobPdf> job_pdf_;  // the job in progress as a PDF
};

}  // namespace

std::unique_ptr<platform::PrinterSink> MakeVirtualPrinterSink(const std::string& host_directory,
                                                              int printer) {
  return std::make_unique<VirtualPrinterSink>(host_directory, printer);
}

}  // namespace vprinter
