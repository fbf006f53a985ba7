// A job as one PDF, read back with a PDF reader library: its pages, their
// size and their dots against the PNG images of the same sheets.
#include "vprinter/sheet_pdf.h"

#include <gtest/gtest.h>
#include <poppler-document.h>
#include <poppler-image.h>
#include <poppler-page-renderer.h>
#include <poppler-page.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/grey_image.h"
#include "tests/support/printer_stream.h"
#include "vprinter/fx_interpreter.h"
#include "vprinter/sheet_png.h"

namespace vprinter_test {

using namespace printer_stream;
namespace {

namespace fs = std::filesystem;

// Turns a PDF page into a grey image that can be compared pixel by pixel with a PNG. The dpi sets
// the scale: 240 gives a page of 8.5 by 12 inches 2040 by 2880 pixels.
GreyImage RenderPage(const poppler::page& page, double dpi) {
  poppler::page_renderer renderer;
  renderer.set_render_hints(0);  // no anti-aliasing: ink or paper
  renderer.set_image_format(poppler::image::format_gray8);
  const poppler::image image = renderer.render_page(&page, dpi, dpi);
  GreyImage grey;
  grey.width = image.width();
  grey.height = image.height();
  for (int y = 0; y < grey.height; ++y) {
    // Rows may be padded at the end, so each row starts at a multiple of bytes_per_row and only
    // its first width bytes are copied.
    const char* row = image.const_data() + static_cast<std::ptrdiff_t>(y) * image.bytes_per_row();
    grey.pixels.insert(grey.pixels.end(), row, row + grey.width);
  }
  return grey;
}

// Gives each test a folder of its own, which lets the tests count files and prove that nothing
// else was left behind.
class JobPdfTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process number and the test name keep tests that run in parallel out of each other's
    // folder.
    dir_ = fs::path(::testing::TempDir()) /
           ("vprinter_pdf_" + std::to_string(::getpid()) + "_" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // A run that was killed may have left a folder of the same name, and its files would spoil the
    // counts.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Prints the stream, each finished sheet into the PDF and as a PNG.
  int Print(const Bytes& stream, vprinter::JobPdf& pdf) {
    int sheets = 0;
    std::string error;
    // The callback runs inside Feed, once for each finished sheet, and hands the same dots to both
    // writers. The EXPECTs let the count go on after a failed write.
    vprinter::FxInterpreter printer({}, [&](const vprinter::Sheet& sheet, int number) {
      EXPECT_TRUE(pdf.AddSheet(sheet, error)) << error;
      EXPECT_TRUE(vprinter::WriteSheetPng(sheet, Png(number).string(), 1.0, error)) << error;
      ++sheets;
    });
    printer.Feed(stream.data(), stream.size());
    return sheets;
  }
  fs::path Png(int number) const { return dir_ / ("sheet-" + std::to_string(number) + ".png"); }

  std::vector<std::string> FilesInDir() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) {
      names.push_back(entry.path().filename().string());
    }
    return names;
  }

  fs::path dir_;
};

// Sheet k holds k lines of text and a bit image that ends further right on
// each sheet, so that no two pages look alike.
Bytes ThreeSheets() {
  // The number of text lines and the image width both grow with the sheet, so swapped, repeated or
  // missing pages show up as wrong dots.
  Bytes stream = reset;
  for (int sheet = 1; sheet <= 3; ++sheet) {
    for (int line = 0; line < sheet; ++line) {
      stream = stream + Codes({'S', 'h', 'e', 'e', 't', ' ', '0' + sheet, ':', ' ', '#', '@'}) +
               new_line;
    }
    // The images are 100, 200 and 300 columns wide. The form feed ends the sheet, without which
    // the last one would not be counted by Print.
    stream = stream + BitImage('L', Repeat(0xAA, 100 * sheet)) + new_line + Codes({FF});
  }
  return stream;
}

TEST_F(JobPdfTest, ThreeSheetsAreThreePagesWithTheDotsOfTheirImages) {
  std::string error;
  const fs::path path = dir_ / "job.pdf";
  auto pdf = vprinter::JobPdf::Create(path.string(), error);
  ASSERT_NE(pdf, nullptr) << error;
  ASSERT_EQ(Print(ThreeSheets(), *pdf), 3);
  // The file is opened only after Finish, which completes it under its final name.
  ASSERT_TRUE(pdf->Finish(error)) << error;

  std::unique_ptr<poppler::document> document(poppler::document::load_from_file(path.string()));
  ASSERT_NE(document, nullptr);
  ASSERT_EQ(document->pages(), 3);
  for (int number = 1; number <= 3; ++number) {
    SCOPED_TRACE("sheet " + std::to_string(number));
    // Pages count from 0 in the reader and sheets from 1; the caller owns the page returned.
    std::unique_ptr<poppler::page> page(document->create_page(number - 1));
    ASSERT_NE(page, nullptr);
    // PDF lengths are in points, 72 to the inch, so the page measures 612 by 864.
    EXPECT_NEAR(page->page_rect().width(), 8.5 * 72, 0.01) << "8.5 inches wide";
    EXPECT_NEAR(page->page_rect().height(), 12 * 72, 0.01) << "12 inches high";

    const GreyImage png = ReadGreyPng(Png(number));
    const GreyImage rendered = RenderPage(*page, 240);
    ASSERT_EQ(rendered.width, png.width);
    ASSERT_EQ(rendered.height, png.height);
    long ink = 0, both = 0, pdf_only = 0;
    for (int y = 0; y < png.height; ++y) {
      for (int x = 0; x < png.width; ++x) {
        const bool in_png = png.Ink(x, y), in_pdf = rendered.Ink(x, y);
        ink += in_png;
        both += in_png && in_pdf;
        pdf_only += in_pdf && !in_png;
      }
    }
    // Two blank images would also agree, so there must be real ink before the comparison means
    // anything.
    ASSERT_GT(ink, 1000);
    EXPECT_EQ(both, ink) << "every inked pixel of the PNG is inked on the page";
    EXPECT_EQ(pdf_only, 0) << "and nothing else";
  }
  // At one bit a pixel a page would take 2040 * 2880 / 8 = 734,400 bytes, far above the 100,000
  // allowed for each.
  EXPECT_LT(fs::file_size(path), 3 * 100'000u) << "the dots are compressed";
}

TEST_F(JobPdfTest, AJobOfNoSheetsWritesNoFile) {
  std::string error;
  auto pdf = vprinter::JobPdf::Create((dir_ / "empty.pdf").string(), error);
  ASSERT_NE(pdf, nullptr) << error;
  EXPECT_FALSE(pdf->Finish(error));
  EXPECT_NE(error.find("no sheet"), std::string::npos) << error;
  // The object is destroyed before the folder is listed, so its cleanup is part of the check.
  pdf.reset();
  EXPECT_TRUE(FilesInDir().empty()) << "not even the temporary file";
}

TEST_F(JobPdfTest, AnUnfinishedJobLeavesTheOldFileAsItWas) {
  const fs::path path = dir_ / "kept.pdf";
  std::ofstream(path) << "the old file";
  std::string error;
  auto pdf = vprinter::JobPdf::Create(path.string(), error);
  ASSERT_NE(pdf, nullptr) << error;
  Print(ThreeSheets(), *pdf);
  // Destroying the job without Finish must drop the new pages and leave the target untouched.
  pdf.reset();  // the run failed before the end
  std::ifstream in(path);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "the old file");
  EXPECT_EQ(FilesInDir().size(), 4u) << "the old file and three PNGs, no temporary file";
}

TEST_F(JobPdfTest, AFolderThatCannotBeWrittenIsNamed) {
  std::string error;
  // SetUp creates dir_ but not the folder below it, so Create itself has to fail, not a later
  // write.
  EXPECT_EQ(vprinter::JobPdf::Create((dir_ / "missing" / "job.pdf").string(), error), nullptr);
  EXPECT_NE(error.find("missing/job.pdf: No such file or directory"), std::string::npos) << error;
}

}  // namespace
}  // namespace vprinter_test
