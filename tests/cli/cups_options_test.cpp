// The print service's job options as a print request: the PPD's choices,
// its defaults for options the job does not give, custom first numbers,
// page-ranges, and values that are not allowed.
#include "cli/cups_options.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>

namespace {

using cli::PrintRequest;

// Reads options that must be accepted. A refusal fails the test with the reader's own message, but
// the request is still returned and the caller's checks go on.
PrintRequest Read(const std::string& options,
                  const std::map<std::string, std::string>& defaults = {}) {
  PrintRequest request;
  std::string error;
  EXPECT_TRUE(cli::RequestFromJobOptions(options, defaults, request, error)) << error;
  return request;
}

TEST(CupsOptionsTest, EveryOptionMapsOntoItsSetting) {
  // The values differ from the PPD's defaults, so a setting that was left alone would show. The
  // media option has no setting checked here; it must just not be refused.
  const PrintRequest r = Read(
      "VerstakFont=handwritten VerstakSize=17 VerstakStrike=double VerstakInterval=2.3 "
      "VerstakLines=40 VerstakMargin=12 VerstakNumbers=5 VerstakPrinter=epson page-ranges=2-4 "
      "media=FanFoldGerman");
  // Fonts are numbered from 1 in the order none, fast, beautiful, typewriter, handwritten.
  EXPECT_EQ(r.settings.font, 5);
  // Sizes are numbered by their place in 10, 12, 17, 5, so 17 is the third and not the largest.
  EXPECT_EQ(r.settings.size, 3);
  EXPECT_EQ(r.settings.double_strike, true);
  // Tenths as a whole number, 2.3 being 23, so the comparison is exact.
  EXPECT_EQ(r.settings.interval_tenths, 23);
  EXPECT_EQ(r.settings.lines, 40);
  EXPECT_EQ(r.settings.margin, 12);
  EXPECT_EQ(r.settings.first_number, 5);
  EXPECT_EQ(r.settings.printer_type, 0);
  EXPECT_EQ(r.sheets, (SheetRanges{{2, 4}}));
}

TEST(CupsOptionsTest, DefaultsFillWhatTheJobDoesNotGive) {
  const std::map<std::string, std::string> defaults = {
      {"VerstakFont", "fast"}, {"VerstakNumbers", "none"}, {"VerstakPrinter", "graphic"}};
  // The font is given on both sides and the job's must win; the other two come from the defaults
  // alone.
  const PrintRequest r = Read("VerstakFont=beautiful", defaults);
  EXPECT_EQ(r.settings.font, 3);  // the job's own
  EXPECT_TRUE(r.settings.no_numbers);
  EXPECT_EQ(r.settings.printer_type, 1);
  EXPECT_FALSE(r.settings.lines.has_value());  // neither: the start-up default
  // The queue's lines per sheet stand where saved ones would.
  const PrintRequest queue_lines = Read("", {{"VerstakLines", "70"}});
  // A default of the queue leaves lines unset and goes to default_lines instead, so later code can
  // tell a number the job asked for from one that merely stands there.
  EXPECT_FALSE(queue_lines.settings.lines.has_value());
  EXPECT_EQ(queue_lines.settings.default_lines, 70);
  // With both given, the job's 70 lands in lines and the queue's 63 does not replace it.
  EXPECT_EQ(Read("VerstakLines=70", {{"VerstakLines", "63"}}).settings.lines, 70);
}

// A job's text is printed as it is unless the job turns embedded commands on:
// then they follow the program's control character.
TEST(CupsOptionsTest, EmbeddedCommandsAreOffUnlessTheJobTurnsThemOn) {
  // A space as control character stands for commands switched off; it is also what a job gets when
  // neither it nor the defaults name the option.
  EXPECT_EQ(Read("").settings.control_char, ' ');
  EXPECT_EQ(Read("VerstakCommands=off").settings.control_char, ' ');
  EXPECT_EQ(Read("VerstakCommands=on").settings.control_char, '\\');
  // A default counts like the job's own option when the job gives none.
  EXPECT_EQ(Read("", {{"VerstakCommands", "on"}}).settings.control_char, '\\');
}

TEST(CupsOptionsTest, FirstNumberBeyondTheChoicesAsACustomValue) {
  // The largest first number allowed, in the "Custom." form CUPS uses for values outside a PPD's
  // list. The bare number on the next line is taken too.
  EXPECT_EQ(Read("VerstakNumbers=Custom.32000").settings.first_number, 32000);
  EXPECT_EQ(Read("VerstakNumbers=250").settings.first_number, 250);
  // A single sheet becomes a range that starts and ends on it.
  EXPECT_EQ(Read("page-ranges=3").sheets, (SheetRanges{{3, 3}}));
  // An end of 0 means an open range, up to the last sheet; sheets count from 1, so 0 cannot be
  // mistaken for a real one. In the list below, the ranges come out sorted by first sheet,
  // whatever order the job gave.
  EXPECT_EQ(Read("page-ranges=3-").sheets, (SheetRanges{{3, 0}}));
  // A list, as lp -P gives it.
  EXPECT_EQ(Read("page-ranges=10-,1-3,7").sheets, (SheetRanges{{1, 3}, {7, 7}, {10, 0}}));
}

TEST(CupsOptionsTest, ValuesNotAllowedAreRefusedNamingTheOption) {
  // The numeric cases lie outside the limits, several by a single step: 251 for 250 lines, 200 for
  // a margin of 199, 0 for a first number of 1. The message quotes the value as the job wrote it,
  // "Custom." included.
  const std::map<std::string, std::string> cases = {
      {"VerstakFont=gothic",
       "VerstakFont: 'gothic' is not one of none, fast, beautiful, typewriter or handwritten"},
      {"VerstakSize=11", "VerstakSize: '11' is not one of 10, 12, 17 or 5"},
      {"VerstakStrike=triple", "VerstakStrike: 'triple' is not one of single or double"},
      {"VerstakInterval=3.5",
       "VerstakInterval: '3.5' is out of range (1.0 to 3.0, in steps of 0.1)"},
      {"VerstakLines=251", "VerstakLines: '251' is out of range (5 to 250)"},
      {"VerstakMargin=200", "VerstakMargin: '200' is out of range (0 to 199)"},
      {"VerstakNumbers=Custom.0",
       "VerstakNumbers: 'Custom.0' is not none or a first number from 1 to 32000"},
      {"VerstakPrinter=laser", "VerstakPrinter: 'laser' is not one of epson or graphic"},
      {"VerstakCommands=yes", "VerstakCommands: 'yes' is not one of off or on"},
      {"page-ranges=1-2,,5",
       "page-ranges: '1-2,,5' is not a list of sheets like 1-3,7,10- (A-B, A- or A, from 1 to "
       "2000000000, A <= B)"},
  };
  // One wrong option per string, so the message can be compared whole. The request is made anew
  // for each, so nothing carries over from the one before.
  for (const auto& [options, message] : cases) {
    PrintRequest request;
    std::string error;
    EXPECT_FALSE(cli::RequestFromJobOptions(options, {}, request, error)) << options;
    EXPECT_EQ(error, message);
  }
  // A bad default of an edited PPD is refused as well.
  PrintRequest request;
  std::string error;
  // The job's options are empty here, so the refusal can come only from the default, and it reads
  // the same as for a job's value.
  EXPECT_FALSE(cli::RequestFromJobOptions("", {{"VerstakLines", "4"}}, request, error));
  EXPECT_EQ(error, "VerstakLines: '4' is out of range (5 to 250)");
}

TEST(CupsOptionsTest, DefaultsAreReadFromThePpd) {
  // Reads the PPD the build points to, so changing a default there means changing it here. The 63
  // lines are also what the filter's log test expects to be warned of.
  const std::map<std::string, std::string> defaults = cli::PpdDefaults(VERSTAK_PPD);
  const std::map<std::string, std::string> expected = {
      {"VerstakFont", "fast"},    {"VerstakSize", "10"},         {"VerstakStrike", "single"},
      {"VerstakInterval", "1.4"}, {"VerstakLines", "63"},        {"VerstakMargin", "0"},
      {"VerstakNumbers", "none"}, {"VerstakPrinter", "graphic"}, {"VerstakWrap", "no-wrap"},
      {"VerstakCommands", "off"},
  };
  EXPECT_EQ(defaults, expected);
  // A PPD that cannot be opened gives no defaults rather than an error.
  EXPECT_TRUE(cli::PpdDefaults("/nonexistent.ppd").empty());
}

}  // namespace
