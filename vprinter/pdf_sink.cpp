/*
 * Bytes handed to Accept go through an FxInterpreter, which calls AddSheet for each sheet the
 * paper leaves; Finish adds what is still under the head and puts the PDF in place. Accept makes
 * the PDF before it feeds a byte, so pdf_ is set whenever a sheet is finished. The first problem
 * stays in problem_: it stops further sheets, keeps the PDF from being written out, and is what
 * OutputLost and Summary report. Once finished_ is set, Accept takes nothing more.
 */
#include "vprinter/pdf_sink.h"

#include <cerrno>
#include <cmath>

#include "platform/host/host_paths.h"
#include "platform/printer.h"
#include "vprinter/fx_interpreter.h"
#include "vprinter/job_summary.h"
#include "vprinter/sheet_pdf.h"
#include "vprinter/virtual_sink.h"

namespace vprinter {

namespace {

// Prints as bytes arrive; the PDF is opened at the first byte and written
// out at the end of the program, the sheet in progress as its last page. A
// run that prints nothing writes no file.
class VirtualPdfSink : public platform::PrinterSink {
 public:
  VirtualPdfSink(std::string path, int printer)
      : path_(std::move(path)),
        port_name_("LPT" + std::to_string(printer + 1)),
        printer_(VirtualPrinterOptions(printer),
                 [this](const Sheet& sheet, int) { AddSheet(sheet); }) {}

  std::size_t Accept(const std::uint8_t* bytes, std::size_t count) override {
    if (failed_ || finished_) return 0;
    if (!pdf_) {
      std::string error;
      pdf_ = JobPdf::Create(path_, error);
      if (!pdf_) {
        failed_ = true;
        trouble_.fault = platform::PrinterFault::kCannotOpen;
        trouble_.error_number = errno;
        Problem(error);
        return 0;
      }
    }
    printer_.Feed(bytes, count);
    return count;
  }

  bool Failed() override { return failed_; }
  void Retry() override { failed_ = false; }
  platform::PrinterTrouble Trouble() override {
    platform::PrinterTrouble trouble = trouble_;
    trouble.target = platform::config::ContractHome(path_);
    if (!failed_) trouble.fault = platform::PrinterFault::kNone;
    return trouble;
  }

  void Finish() override {
    if (finished_ || !pdf_) return;
    finished_ = true;
    const bool following = !printer_.FollowingSheet().Empty();
    // Dots on the following sheet bring the current one out even when it is blank, so that the
    // pages keep the order of the paper.
    if (!printer_.CurrentSheet().Empty() || following) AddSheet(printer_.CurrentSheet());
    if (following) AddSheet(printer_.FollowingSheet());
    std::string error;
    // After an earlier problem pdf_->Finish is not called, and the reset below then removes the
    // temporary file; a PDF that was at path_ before stays as it was.
    if (pdf_->pages() > 0 && problem_.empty() && pdf_->Finish(error)) {
      written_ = pdf_->pages();
    } else if (!error.empty()) {
      Problem(error);
    }
    pdf_.reset();
  }

  bool OutputLost() override { return !problem_.empty(); }

  std::string Summary() override {
    if (printer_.stats().bytes == 0 && problem_.empty()) return "";
    // written_ stays 0 until the PDF is in place, so a failed job says 0 sheets however many pages
    // were drawn.
    std::string text = port_name_ + ": " + std::to_string(written_) +
                       (written_ == 1 ? " sheet" : " sheets") + " printed in " + path_ + " (" +
                       DescribeJob(printer_.stats(), written_) + ")";
    if (!problem_.empty()) text += "; " + problem_;
    return text;
  }

 private:
  void AddSheet(const Sheet& sheet) {
    std::string error;
    if (pdf_ && problem_.empty() && !pdf_->AddSheet(sheet, error)) Problem(error);
  }
  void Problem(const std::string& text) {
    if (problem_.empty()) problem_ = text;
  }

  std::string path_;
  std::string port_name_;
  FxInterpreter printer_;
  std::unique_ptr<JobPdf> pdf_;
  bool failed_ = false;
  bool finished_ = false;
  int written_ = 0;
  platform::PrinterTrouble trouble_;
  std::string problem_;
};

}  // namespace

std::unique_ptr<platform::PrinterSink> MakeVirtualPdfSink(const std::string& pdf_path,
                                                          int printer) {
  return std::make_unique<VirtualPdfSink>(pdf_path, printer);
}

}  // namespace vprinter
