// A job's sheets as the pages of one PDF file: each page the size of the
// sheet (8.5 x 12 inches for the usual carriage), its dots a 1-bit image of
// 240 pixels an inch, the same image the PNG of the sheet holds, compressed.
#pragma once

#include <memory>
#include <string>

#include "vprinter/sheet.h"

namespace vprinter {

class JobPdf {
 public:
  // Starts the PDF for path. It is written into a temporary file in path's
  // folder, which takes path's place only when Finish succeeds, so a run that
  // fails halfway leaves whatever path held before. Null, with the reason in
  // error, when the temporary file cannot be made.
  static std::unique_ptr<JobPdf> Create(const std::string& path, std::string& error);
  ~JobPdf();  // without a Finish that succeeded, the temporary file is removed
  JobPdf(const JobPdf&) = delete;
  JobPdf& operator=(const JobPdf&) = delete;

  // The sheet as the next page; false with the reason in error once the
  // file cannot be written.
  bool AddSheet(const Sheet& sheet, std::string& error);
  // Writes the file out and puts it at path. A job of no sheets writes no
  // file: false, and error says so.
  bool Finish(std::string& error);
  int pages() const { return pages_; }
  const std::string& path() const { return path_; }

  struct Writer;  // the PDF library's side

 private:
  JobPdf(std::string path, std::string temporary, int fd);
  std::string path_;
  std::string temporary_;
  int pages_ = 0;
  bool finished_ = false;
  std::unique_ptr<Writer> writer_;
};

}  // namespace vprinter
