// The main menu's fields, verstak-print's options and the print service's
// options read one declaration of each setting: what the menu holds to its
// range the command line and the filter refuse, naming that range, and what
// the menu takes as typed they take alike (a comma as the decimal point
// included).
#include <gtest/gtest.h>

#include <string>

#include "cli/cups_options.h"
#include "cli/print_options.h"
#include "cli/request_settings.h"
#include "core/startup.h"
#include "menus/main_menu.h"
#include "platform/scripted.h"
#include "settings/print_settings.h"

namespace {

namespace scripted = platform::scripted;

enum class Field { kInterval, kLines, kMargin, kFirstNumber };

struct Case {
  Field field;
  const char* typed;
  double menu_value;    // what the menu's field keeps
  const char* refusal;  // what the command line says; "" when it takes the value as typed
};

// The menu's field, opened from "Выбор файла" with a font chosen.
std::string KeysOf(Field field, const std::string& typed) {
  switch (field) {
    case Field::kInterval:
      return "<Down><Down><Enter>" + typed + "<Enter>";
    case Field::kLines:
      return "<Down><Down><Down><Enter><Ctrl+Y>" + typed + "<Enter>";
    case Field::kMargin:
      return "<Down><Down><Down><Down><Enter><Ctrl+Y>" + typed + "<Enter>";
    case Field::kFirstNumber:
      return "<Down><Down><Down><Down><Down><Enter><Down><Enter><Ctrl+Y>" + typed + "<Enter>";
  }
  return "";
}

double MenuValue(Field field) {
  switch (field) {
    case Field::kInterval:
      return PrintSettings.LineInterval;
    case Field::kLines:
      return PrintSettings.LinesPerSheet;
    case Field::kMargin:
      return PrintSettings.LeftMargin;
    case Field::kFirstNumber:
      return PrintSettings.PageNumberOffset + 1;
  }
  return 0;
}

double RequestValue(Field field, const cli::PrintRequest& request) {
  const cli::SettingOverrides& s = request.settings;
  switch (field) {
    case Field::kInterval:
      return s.interval_tenths.value_or(0) / 10.0;
    case Field::kLines:
      return s.lines.value_or(0);
    case Field::kMargin:
      return s.margin.value_or(0);
    case Field::kFirstNumber:
      return s.first_number.value_or(0);
  }
  return 0;
}

const char* FlagOf(Field field) {
  constexpr const char* kFlags[] = {"--interval", "--lines", "--margin", "--numbers"};
  return kFlags[static_cast<int>(field)];
}
const char* PpdOptionOf(Field field) {
  constexpr const char* kNames[] = {"VerstakInterval", "VerstakLines", "VerstakMargin",
                                    "VerstakNumbers"};
  return kNames[static_cast<int>(field)];
}

TEST(SettingsAgreeTest, MenuCommandLineAndFilterHoldTheSameRanges) {
  const Case cases[] = {
      {Field::kInterval, "1,5", 1.5, ""},
      {Field::kInterval, "3.0", 3.0, ""},
      {Field::kInterval, "0,9", 1.0, "'0,9' is out of range (1.0 to 3.0, in steps of 0.1)"},
      {Field::kLines, "5", 5, ""},
      {Field::kLines, "250", 250, ""},
      {Field::kLines, "4", 5, "'4' is out of range (5 to 250)"},
      {Field::kLines, "251", 250, "'251' is out of range (5 to 250)"},
      {Field::kMargin, "199", 199, ""},
      {Field::kMargin, "200", 199, "'200' is out of range (0 to 199)"},
      {Field::kFirstNumber, "32000", 32000, ""},
      {Field::kFirstNumber, "32001", 32000, "'32001' is out of range (1 to 32000)"},
      {Field::kFirstNumber, "0", 1, "'0' is out of range (1 to 32000)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(FlagOf(c.field)) + " " + c.typed);
    scripted::Start(KeysOf(c.field, c.typed));
    scripted::MountTempDrive('C');
    ASSERT_EQ(scripted::Run([] {
                StartUp();
                MainMenu();
              }),
              scripted::kScriptExhausted);
    EXPECT_DOUBLE_EQ(MenuValue(c.field), c.menu_value);

    cli::PrintRequest request;
    std::string error;
    const cli::ParseResult result =
        cli::ParsePrintOptions({FlagOf(c.field), c.typed}, request, error);
    cli::PrintRequest filter_request;
    std::string filter_error;
    const bool filter_took = cli::RequestFromJobOptions(
        std::string(PpdOptionOf(c.field)) + "=" + c.typed, {}, filter_request, filter_error);
    if (*c.refusal == '\0') {
      ASSERT_EQ(result, cli::ParseResult::kPrint) << error;
      EXPECT_DOUBLE_EQ(RequestValue(c.field, request), c.menu_value);
      ASSERT_TRUE(filter_took) << filter_error;
      EXPECT_DOUBLE_EQ(RequestValue(c.field, filter_request), c.menu_value);
    } else {
      EXPECT_EQ(result, cli::ParseResult::kError);
      EXPECT_EQ(error, std::string(FlagOf(c.field)) + ": " + c.refusal);
      EXPECT_FALSE(filter_took);
      // The numbering's PPD option words its own refusal (it also takes "none").
      if (c.field != Field::kFirstNumber) {
        EXPECT_EQ(filter_error, std::string(PpdOptionOf(c.field)) + ": " + c.refusal);
      }
    }
  }
}

TEST(SettingsAgreeTest, NamesAreTakenInAnyCaseAndOtherTextIsNoNumber) {
  cli::PrintRequest request;
  std::string error;
  ASSERT_EQ(cli::ParsePrintOptions({"--font", "Typewriter", "--encoding", "UTF-8", "--size", "12",
                                    "--printer", "EPSON", "--port", "lpt2"},
                                   request, error),
            cli::ParseResult::kPrint)
      << error;
  EXPECT_EQ(request.settings.font, 4);
  EXPECT_EQ(request.encoding, cli::Encoding::kUtf8);
  EXPECT_EQ(request.settings.size, 2);
  EXPECT_EQ(request.settings.printer_type, 0);
  EXPECT_EQ(request.port, 1);

  const std::pair<std::vector<std::string>, std::string> refused[] = {
      {{"--interval", "x"}, "--interval: 'x' is not a number (1.0 to 3.0, in steps of 0.1)"},
      {{"--interval", "1.5.0"},
       "--interval: '1.5.0' is not a number (1.0 to 3.0, in steps of 0.1)"},
      {{"--margin", "1e2"}, "--margin: '1e2' is not a number (0 to 199)"},
      {{"--numbers", ""}, "--numbers: '' is not a number (1 to 32000)"},
      {{"--lines", "99999999999999999999"},
       "--lines: '99999999999999999999' is out of range (5 to 250)"},
  };
  for (const auto& [arguments, message] : refused) {
    cli::PrintRequest bad;
    EXPECT_EQ(cli::ParsePrintOptions(arguments, bad, error), cli::ParseResult::kError);
    EXPECT_EQ(error, message);
  }
  // The numbering turned off again, on both front ends.
  cli::PrintRequest off;
  ASSERT_EQ(cli::ParsePrintOptions({"--numbers", "5", "--no-numbers"}, off, error),
            cli::ParseResult::kPrint);
  EXPECT_TRUE(off.settings.no_numbers);
  EXPECT_FALSE(off.settings.first_number.has_value());
  cli::PrintRequest filter_off;
  ASSERT_TRUE(cli::RequestFromJobOptions("VerstakNumbers=None", {}, filter_off, error)) << error;
  EXPECT_TRUE(filter_off.settings.no_numbers);

  EXPECT_TRUE(cli::RequestFromJobOptions("VerstakFont=Handwritten VerstakStrike=Double", {},
                                         request, error))
      << error;
  EXPECT_EQ(request.settings.font, 5);
  EXPECT_EQ(request.settings.double_strike, true);
}

// A setting declared with an option but given no place in the request
// would be taken and then do nothing; one with a place but missing from the
// front ends' list would be taken without --help or the PPD naming it.
TEST(SettingsAgreeTest, EverySettingOfAFrontEndHasItsPlaceInTheRequest) {
  for (const setting::Setting* s : setting::kPrintSettings) {
    bool placed = false;
    for (const cli::RequestSetting& entry : cli::RequestSettings()) placed |= &entry.setting == s;
    EXPECT_TRUE(placed) << s->name;
  }
  for (const cli::RequestSetting& entry : cli::RequestSettings()) {
    bool listed = false;
    for (const setting::Setting* s : setting::kPrintSettings) listed |= &entry.setting == s;
    EXPECT_TRUE(listed) << entry.setting.name;
  }
}

}  // namespace
