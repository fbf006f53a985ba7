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

class CupsFilterLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    home_ = fs::temp_directory_path() / ("verstak-cups-filter-test-" + std::to_string(::getpid()));
    fs::remove_all(home_);
    fs::create_directories(home_);
    std::string text = "line 1\n" + std::string(200, 'w') + "\n";
    for (int i = 3; i <= 130; ++i) text += "line " + std::to_string(i) + "\n";
    std::ofstream(home_ / "job.txt", std::ios::binary) << text;
  }
  void TearDown() override { fs::remove_all(home_); }

  cli_test::CommandResult Filter(const std::string& options) {
    return cli_test::RunCommand(
        {VERSTAK_CUPS_FILTER, "1", "user", "title", "1", options, (home_ / "job.txt").string()},
        {"PPD=" VERSTAK_PPD, "HOME=" + home_.string(), "TMPDIR=" + home_.string()});
  }

  fs::path home_;
};

TEST_F(CupsFilterLogTest, LinesThatDoNotFitAreWarnedOf) {
  const cli_test::CommandResult queue_lines = Filter("VerstakFont=typewriter");
  EXPECT_EQ(queue_lines.status, 0);
  EXPECT_EQ(queue_lines.standard_error,
            "WARNING: verstak-cups-filter: 63 lines run over a 12-inch sheet in the typewriter "
            "font at interval 1.4: printing 43 a sheet, as the menu advises (the lines option "
            "sets the number)\n"
            "WARNING: verstak-cups-filter: " +
                (home_ / "job.txt").string() +
                ": 1 line wider than the 8-inch line, its end is lost (first: line 2); "
                "VerstakWrap=wrap prints them whole\n");

  const cli_test::CommandResult wrapped = Filter("VerstakFont=typewriter VerstakWrap=wrap");
  EXPECT_EQ(wrapped.status, 0);
  EXPECT_EQ(wrapped.standard_error.find("wider"), std::string::npos) << wrapped.standard_error;

  const cli_test::CommandResult job_lines = Filter("VerstakFont=typewriter VerstakLines=63");
  EXPECT_EQ(job_lines.status, 0);
  EXPECT_EQ(job_lines.standard_error.find("menu advises"), std::string::npos)
      << job_lines.standard_error;
}

}  // namespace
