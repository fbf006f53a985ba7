/*
 * Drives the virtual printer sink as a port would and checks the files it leaves in a folder.
 * Bytes go in through Accept, Idle ends a job, Finish ends the last one, and Summary is then
 * compared with the files on disk. The tests cover raw streams, PNG sheets, PDFs, carriage widths,
 * job numbering and an unusable folder. Two tests boot the machine first, because their settings
 * come from its configuration, and reset it afterwards.
 */
#include "vprinter/virtual_sink.h"

#include <gtest/gtest.h>
#include <poppler-document.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/machine.h"
#include "tests/support/printer_stream.h"

namespace vprinter_test {

using namespace printer_stream;
namespace {

namespace fs = std::filesystem;

class VirtualSinkTest : public ::testing::Test {
 protected:
  // Only clears the folder and does not create it, since creating it is part of what the sink is
  // tested for.
  void SetUp() override {
    dir_ = fs::path(::testing::TempDir()) /
           ("vprinter_sink_" + std::to_string(::getpid()) + "_" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // The names of the files of one kind (".png", ".prn") in the folder.
  std::set<std::string> Files(const std::string& extension) const {
    // The set keeps the names sorted, and several tests rely on that order to pair files or to
    // tell the first sheet from the second.
    std::set<std::string> names;
    // Before the first output there may be no folder, and iterating over a missing one would
    // throw.
    if (!fs::exists(dir_)) return names;
    for (const auto& entry : fs::directory_iterator(dir_)) {
      if (entry.path().extension() == extension) names.insert(entry.path().filename().string());
    }
    return names;
  }
  std::set<std::string> Images() const { return Files(".png"); }

  static std::string FileText(const fs::path& path) {
    // Binary mode keeps the bytes as they are, so sizes and whole images can be compared.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  // Fails unless the sink takes the whole block at once. A failed ASSERT leaves only this
  // function, so the calling test runs on.
  static void Send(platform::PrinterSink& sink, const Bytes& bytes) {
    ASSERT_EQ(sink.Accept(bytes.data(), bytes.size()), bytes.size());
  }

  fs::path dir_;
};

// One column with all eight pins at the left edge, the smallest print that leaves a mark on a
// sheet.
const auto dot_line = reset + BitImage('L', Codes({0xFF})) + new_line;

TEST_F(VirtualSinkTest, KeepsTheRawStreamAndWritesEachFinishedSheet) {
  auto sink = vprinter::MakeVirtualPrinterSink(dir_.string(), 0);
  Send(*sink, dot_line + Codes({FF}) + dot_line + Codes({FF}));
  // Checked before Finish: a form feed alone must be enough to get a sheet written.
  EXPECT_EQ(Images().size(), 2u) << "the directory is created and both sheets are written";
  sink->Finish();
  EXPECT_EQ(Images().size(), 2u) << "no sheet in progress at the end";
  const auto streams = Files(".prn");
  ASSERT_EQ(streams.size(), 1u) << "one job, one stream file";
  EXPECT_TRUE(streams.begin()->ends_with("-001.prn")) << *streams.begin();
  // The stream holds both halves unchanged, each a dot line and one byte for the form feed.
  EXPECT_EQ(FileText(dir_ / *streams.begin()).size(), 2 * (dot_line.size() + 1));

  for (const auto& name : Images()) {
    // A PNG has its name in bytes 1 to 3, the width in bytes 16 to 19 and the height in bytes 20
    // to 23, highest byte first. Thus 24 bytes are enough to check the size.
    const std::string png = FileText(dir_ / name);
    ASSERT_GE(png.size(), 24u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    const auto byte = [&](int i) {
      // Without the cast a byte such as 0xF8 could be negative and spoil the sum; 2040 is 0x07F8.
      return static_cast<unsigned char>(png[static_cast<std::size_t>(i)]);
    };
    EXPECT_EQ((byte(16) << 24 | byte(17) << 16 | byte(18) << 8 | byte(19)), 2040) << "8.5 in";
    EXPECT_EQ((byte(20) << 24 | byte(21) << 16 | byte(22) << 8 | byte(23)), 2880) << "12 in";
  }
  const std::string summary = sink->Summary();
  EXPECT_NE(summary.find("LPT1: 2 sheets printed in " + dir_.string()), std::string::npos)
      << summary;
}

// LPT1.pdf = yes: every job is a PDF as well, one page a sheet, named as its
// stream; the PNG images stay.
TEST_F(VirtualSinkTest, APortThatWritesPdfsWritesOneForEachJob) {
  platform::MachineConfig config;
  // dir_ does not exist yet at this point, so the drive points at its parent folder.
  config.drives = {{'C', ::testing::TempDir(), false}};
  for (auto& spec : config.printer_specs) spec = "file:" + (dir_ / "unused.prn").string();
  // Index 0 is LPT1, the same number that is given to the sink below.
  config.job_pdf[0] = true;
  std::string error;
  ASSERT_TRUE(platform::BootMachine(config, error)) << error;
  auto sink = vprinter::MakeVirtualPrinterSink(dir_.string(), 0);
  // The second sheet has no form feed, so it reaches the PDF only because Idle ends the job.
  Send(*sink, dot_line + Codes({FF}) + dot_line);
  sink->Idle();  // the first job: two sheets
  Send(*sink, dot_line);
  sink->Finish();  // the second: one
  platform::ResetMachine();

  EXPECT_EQ(Images().size(), 3u);
  const auto pdfs = Files(".pdf");
  ASSERT_EQ(pdfs.size(), 2u);
  const auto streams = Files(".prn");
  // Both sets are sorted and hold one name a job, so walking them side by side pairs each PDF with
  // its stream.
  auto stream = streams.begin();
  std::vector<int> pages;
  for (const std::string& pdf : pdfs) {
    EXPECT_EQ(fs::path(pdf).stem(), fs::path(*stream++).stem()) << "named as its stream";
    std::unique_ptr<poppler::document> document(
        poppler::document::load_from_file((dir_ / pdf).string()));
    ASSERT_NE(document, nullptr) << pdf;
    pages.push_back(document->pages());
  }
  // The order matters as well as the counts: the first job has two pages, the second one.
  EXPECT_EQ(pages, (std::vector<int>{2, 1}));
  const std::string summary = sink->Summary();
  EXPECT_NE(summary.find(", and " + *pdfs.begin()), std::string::npos) << summary;
}

TEST_F(VirtualSinkTest, AWideCarriageWidensTheSheetAndNeedsNoWrap) {
  // LPT1 has the 13.6-inch carriage, LPT2 the usual 8 inches.
  fs::create_directories(dir_ / "wide");
  fs::create_directories(dir_ / "narrow");
  platform::MachineConfig config;
  config.drives = {{'C', dir_.string(), false}};
  for (auto& spec : config.printer_specs) spec = "file:" + (dir_ / "unused.prn").string();
  // Only LPT1 is changed, so LPT2 shows in the same boot that the setting belongs to one port.
  config.carriage_inches[0] = 13.6;
  std::string error;
  ASSERT_TRUE(platform::BootMachine(config, error)) << error;
  // 136 characters at 10 per inch, then CR and FF.
  const Bytes line = reset + Bytes(136, std::uint8_t{'A'}) + Codes({CR, FF});
  struct Case {
    const char* folder;
    int printer;
    int png_width;
    const char* wrapped;  // in the summary, or nullptr for none
  };
  // The sheet is half an inch, 120 dots, wider than the carriage: 3264 + 120 for the wide one and
  // 1920 + 120 = 2040 for the usual one.
  for (const Case& c : {Case{"wide", 0, 3264 + 120, nullptr},
                        Case{"narrow", 1, 2040, "56 characters wrapped onto a new line"}}) {
    SCOPED_TRACE(c.folder);
    auto sink = vprinter::MakeVirtualPrinterSink((dir_ / c.folder).string(), c.printer);
    Send(*sink, line);
    sink->Finish();
    ASSERT_EQ(fs::exists(dir_ / c.folder), true);
    std::string png;
    for (const auto& entry : fs::directory_iterator(dir_ / c.folder)) {
      // Each folder gets a single sheet, so it does not matter in which order the files are
      // listed.
      if (entry.path().extension() == ".png") png = FileText(entry.path());
    }
    ASSERT_GE(png.size(), 24u);
    const auto byte = [&](int i) {
      return static_cast<unsigned char>(png[static_cast<std::size_t>(i)]);
    };
    EXPECT_EQ((byte(16) << 24 | byte(17) << 16 | byte(18) << 8 | byte(19)), c.png_width);
    const std::string summary = sink->Summary();
    if (c.wrapped) {
      EXPECT_NE(summary.find(c.wrapped), std::string::npos) << summary;
    } else {
      EXPECT_EQ(summary.find("wrapped"), std::string::npos) << summary;
    }
  }
  platform::ResetMachine();
}

// Two prints of one sheet with a pause between them are two jobs: the first
// job's sheet is torn off and kept as it was, the second starts on a fresh
// sheet in a file of its own.
TEST_F(VirtualSinkTest, AnIdlePortEndsTheJobAndTheNextStartsOnAFreshSheet) {
  auto sink = vprinter::MakeVirtualPrinterSink(dir_.string(), 1);
  Send(*sink, dot_line);
  // No form feed has come yet, so the sheet is still in the printer.
  EXPECT_TRUE(Images().empty());
  sink->Idle();
  ASSERT_EQ(Images().size(), 1u);
  const std::string first = *Images().begin();
  EXPECT_TRUE(first.starts_with("LPT2-") && first.ends_with("-001-001.png")) << first;
  // Kept in memory now, to show later that the second job did not touch the file.
  const std::string first_png = FileText(dir_ / first);

  Send(*sink, dot_line + Codes({FF}) + dot_line);
  sink->Finish();
  const auto images = Images();
  ASSERT_EQ(images.size(), 3u);
  EXPECT_EQ(FileText(dir_ / first), first_png) << "the first job's sheet is never overwritten";
  std::vector<std::string> second;
  for (const auto& name : images)
    if (name != first) second.push_back(name);
  ASSERT_EQ(second.size(), 2u);
  // The name ends with the job number and then the sheet number, which starts again at 001 for
  // each job.
  EXPECT_TRUE(second[0].ends_with("-002-001.png")) << second[0];
  EXPECT_TRUE(second[1].ends_with("-002-002.png")) << second[1];
  // The same dots at the same place give the same bytes, so a sheet that carried on below the
  // first job's line would differ.
  EXPECT_EQ(FileText(dir_ / second[0]), first_png) << "a fresh sheet: the dot line at its top";

  const std::string summary = sink->Summary();
  EXPECT_NE(summary.find("3 sheets printed"), std::string::npos) << summary;
  // A job of one sheet is listed by its name alone, a longer one by its first and last sheet.
  EXPECT_NE(summary.find("\nLPT2: job 1: " + first + "\n"), std::string::npos) << summary;
  EXPECT_TRUE(summary.ends_with("\nLPT2: job 2: " + second[0] + " to " + second[1])) << summary;
}

TEST_F(VirtualSinkTest, LaterRunsNeverOverwriteEarlierSheets) {
  // Each turn makes a new sink on the same folder, as a restarted program would, so the names must
  // avoid files that are already there.
  for (int run = 0; run < 3; ++run) {
    auto sink = vprinter::MakeVirtualPrinterSink(dir_.string(), 0);
    Send(*sink, dot_line + Codes({FF}));
    sink->Finish();
  }
  EXPECT_EQ(Images().size(), 3u);
  const auto streams = Files(".prn");
  ASSERT_EQ(streams.size(), 3u) << "a stream file of its own for every job";
  for (const auto& stream : streams) EXPECT_EQ(FileText(dir_ / stream).size(), dot_line.size() + 1);
}

TEST_F(VirtualSinkTest, UnwritableDirectoryTakesNothingAndSaysWhy) {
  fs::create_directories(dir_);
  // A regular file stands where a parent folder is needed. This fails for every user, while
  // missing write permission would not stop root.
  std::ofstream(dir_ / "file") << "x";
  auto sink = vprinter::MakeVirtualPrinterSink((dir_ / "file" / "sub").string(), 0);
  const Bytes bytes = dot_line;
  EXPECT_EQ(sink->Accept(bytes.data(), bytes.size()), 0u) << "the port stays not ready";
  sink->Finish();
  // Accept can only return a count, so the reason has to be kept for the summary.
  EXPECT_NE(sink->Summary().find("-001.prn: Not a directory"), std::string::npos)
      << sink->Summary();
}

TEST_F(VirtualSinkTest, NothingPrintedNothingToSay) {
  auto sink = vprinter::MakeVirtualPrinterSink(dir_.string(), 0);
  // An idle port that has received nothing must not start a job or leave an empty sheet.
  sink->Idle();
  sink->Finish();
  EXPECT_EQ(sink->Summary(), "");
  EXPECT_TRUE(Images().empty());
}

}  // namespace
}  // namespace vprinter_test
