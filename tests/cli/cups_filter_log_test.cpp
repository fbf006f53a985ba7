// The print service's filter run as the print service runs it: what it says
// in the job's log about a text that does not fit the paper.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "run_command.h"

namespace {

namespace fs = std::filesystem;

// Gives the tests a 130-line text in a directory of their own and runs the filter on it as a
// separate process, so what they check is its exit status and standard error.
class CupsFilterLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process number keeps test processes running at the same time out of each other's files;
    // what an earlier run with the same number left is cleared first.
    home_ = fs::temp_directory_path() / ("verstak-cups-filter-test-" + std::to_string(::getpid()));
    fs::remove_all(home_);
    fs::create_directories(home_);
    std::string text = "line 1\n" + std::string(200, 'w') + "\n";
    for (int i = 3; i <= 130; ++i) text += "line " + std::to_string(i) + "\n";
    std::ofstream(home_ / "job.txt", std::ios::binary) << text;
  }
  void TearDown() override { fs::remove_all(home_); }

  // The arguments stand in the order CUPS gives a filter: job number, user, title, copies,
  // options, file. The job number is 1, so a job without a title is logged as "job 1".
  cli_test::CommandResult Filter(const std::string& options, const std::string& title = "title",
                                 const std::string& file = "job.txt") {
    return cli_test::RunCommand(
        {VERSTAK_CUPS_FILTER, "1", "user", title, "1", options, (home_ / file).string()},
        {"PPD=" VERSTAK_PPD, "HOME=" + home_.string(), "TMPDIR=" + home_.string()});
  }

  fs::path home_;
};

TEST_F(CupsFilterLogTest, LinesThatDoNotFitAreWarnedOf) {
  // The job gives no lines option, so the 63 in the warning is the PPD's default.
  const cli_test::CommandResult queue_lines = Filter("VerstakFont=typewriter");
  EXPECT_EQ(queue_lines.status, 0);
  // The whole of standard error is compared, so an additional message would fail the test as well.
  EXPECT_EQ(queue_lines.standard_error,
            "WARNING: verstak-cups-filter: 63 lines run over a 12-inch sheet in the typewriter "
            "font at interval 1.4: printing 43 a sheet, as the menu advises (the lines option "
            "sets the number)\n"
            "WARNING: verstak-cups-filter: title: 1 line wider than the 8-inch line, its end is "
            "lost (first: line 2); VerstakWrap=wrap prints it whole\n");

  const cli_test::CommandResult wrapped = Filter("VerstakFont=typewriter VerstakWrap=wrap");
  EXPECT_EQ(wrapped.status, 0);
  EXPECT_EQ(wrapped.standard_error.find("wider"), std::string::npos) << wrapped.standard_error;

  // The same 63 lines, now asked for by the job itself: the number is kept and no advice is given.
  const cli_test::CommandResult job_lines = Filter("VerstakFont=typewriter VerstakLines=63");
  EXPECT_EQ(job_lines.status, 0);
  EXPECT_EQ(job_lines.standard_error.find("menu advises"), std::string::npos)
      << job_lines.standard_error;
}

// Every line the scheduler is to read begins with its prefix, and names the
// job by its title (the job's number without one), never by its spool file.
TEST_F(CupsFilterLogTest, LinesNameTheJobsTitleWithThePrefixTheSchedulerReads) {
  std::ofstream(home_ / "short.txt", std::ios::binary) << "Привет, мир\nline 2\n";
  // The length is passed because a plain literal would end at the NUL: the six bytes are a, b,
  // NUL, c, d and the line feed, which puts the NUL at offset 2.
  std::ofstream(home_ / "binary.txt", std::ios::binary) << std::string("ab\0cd\n", 6);
  // A range that misses in part still prints, with a warning and status 0; a range with no sheet
  // in it is an error with status 1.
  struct Case {
    const char* name;
    std::string options;
    std::string title;
    std::string file;
    int status;
    std::string log;
  } const cases[] = {
      {"read as UTF-8", "", "Отчёт за май", "short.txt", 0,
       "INFO: verstak-cups-filter: Отчёт за май was read as UTF-8; every character had a code "
       "page 866 equivalent\n"},
      {"a range past the last sheet", "page-ranges=1-3", "Отчёт за май", "short.txt", 0,
       "WARNING: verstak-cups-filter: Отчёт за май: has 1 sheet: sheets 2-3 are not there\n"
       "INFO: verstak-cups-filter: Отчёт за май was read as UTF-8; every character had a code "
       "page 866 equivalent\n"},
      {"no sheet of the range", "page-ranges=4", "Отчёт за май", "short.txt", 1,
       "ERROR: verstak-cups-filter: Отчёт за май: has 1 sheet: sheet 4 is not there\n"
       "INFO: verstak-cups-filter: Отчёт за май was read as UTF-8; every character had a code "
       "page 866 equivalent\n"},
      {"no text, no title", "", "", "binary.txt", 1,
       "ERROR: verstak-cups-filter: job 1: is no text (a NUL byte at offset 2 in its first 64 "
       "KiB), not printed; a raw queue prints it as it is\n"},
      {"a file that is not there", "", "Отчёт за май", "missing.txt", 1,
       "ERROR: verstak-cups-filter: Отчёт за май: No such file or directory\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const cli_test::CommandResult result = Filter(c.options, c.title, c.file);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.standard_error, c.log);
  }
}

}  // namespace
