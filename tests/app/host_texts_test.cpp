// Texts as a Linux user has them, through the whole program: one text stored
// in every form the program reads prints the same bytes and shows the same
// sheet; a file named at the start is the file chosen.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "menus/main_menu.h"
#include "platform/machine.h"
#include "platform/program.h"
#include "settings/file_name.h"
#include "settings/print_settings.h"
#include "tests/support/encoded_text.h"
#include "tests/support/faults_fixture.h"

namespace {

namespace scripted = platform::scripted;
using faults::Bytes;

using encoded_text::Encoded;

std::string WithCrLf(const std::string& lf_text) {
  std::string text;
  for (const char ch : lf_text) {
    if (ch == '\n') text += '\r';
    text += ch;
  }
  return text;
}

// Russian prose, Latin, a framed table and tabs; LF line ends. Windows-1251
// has no box drawing, so one table is framed in ASCII, the other in box
// drawing for the encodings that have it.
const std::string kProse =
    "Дорогая Анна Петровна!\n"
    "\tПосылаю Вам счёт за бумагу и ленту для принтера. Съешь же ещё этих мягких\n"
    "французских булок, да выпей чаю. Invoice No. 17, paid in full.\n";
const std::string kAsciiTable =
    "|--------------|--------|\n"
    "| Товар\t       | Цена   |\n"
    "|--------------|--------|\n"
    "| Бумага       |  12.50 |\n"
    "| Лента        |   4.20 |\n"
    "|--------------|--------|\n"
    "С уважением,\tИван Сидоров.\n";
const std::string kBoxTable =
    "┌──────────────┬────────┐\n"
    "│ Товар\t       │ Цена   │\n"
    "├──────────────┼────────┤\n"
    "│ Бумага       │  12.50 │\n"
    "│ Лента        │   4.20 │\n"
    "└──────────────┴────────┘\n"
    "С уважением,\tИван Сидоров.\n";

struct StoredForm {
  const char* name;
  std::string bytes;
  bool converted;
};

std::vector<StoredForm> FormsOf(const std::string& text, bool with_windows_1251) {
  std::vector<StoredForm> forms = {
      {"code page 866, CR LF", Encoded(WithCrLf(text), "CP866"), false},
      {"code page 866, LF", Encoded(text, "CP866"), false},
      {"UTF-8, LF", text, true},
      {"UTF-8 with a byte-order mark, CR LF", "\xEF\xBB\xBF" + WithCrLf(text), true},
      {"KOI8-R", Encoded(text, "KOI8-R"), true},
  };
  if (with_windows_1251) forms.push_back({"Windows-1251", Encoded(WithCrLf(text), "CP1251"), true});
  return forms;
}

// What one run shows and prints.
struct Outcome {
  std::vector<std::string> page_view;
  Bytes graphic;     // "машинка" on a graphic printer
  Bytes epson_text;  // the fast font on an Epson FX: the text path
  std::vector<std::string> summaries;
};

class HostTextsTest : public faults::WholeProgramTest {
 protected:
  Outcome RunWith(const std::string& bytes) {
    Outcome outcome;
    StartMachine();
    WriteFile("TEXT.TXT", bytes);
    EXPECT_EQ(RunProgramWith(std::string(faults::kChooseFirstFile) + "<Left><Enter>"),
              scripted::kScriptExhausted);
    outcome.page_view = scripted::ScreenRows();

    StartMachine();
    WriteFile("TEXT.TXT", bytes);
    EXPECT_EQ(
        RunProgramWith(std::string(faults::kChooseFirstFile) + faults::kFontTypewriterAndPrint +
                       faults::kPrintToEnd + faults::kEndOfWork),
        0);
    outcome.graphic = scripted::PrinterBytes(0);

    StartMachine();
    WriteFile("TEXT.TXT", bytes);
    EXPECT_EQ(RunProgramWith(std::string(faults::kEpsonPrinter) + faults::kChooseFirstFile +
                             faults::kFontFastAndPrint + faults::kPrintToEnd + faults::kEndOfWork),
              0);
    outcome.epson_text = scripted::PrinterBytes(0);
    outcome.summaries = platform::TextSummaries();
    return outcome;
  }

  void ExpectEveryFormAlike(const std::string& text, bool with_windows_1251) {
    const std::vector<StoredForm> forms = FormsOf(text, with_windows_1251);
    const Outcome reference = RunWith(forms.front().bytes);
    // The sheet as the page view shows it: tabs stop every 8 columns.
    EXPECT_EQ(reference.page_view[1].substr(0, std::string("║Дорогая").size()), "║Дорогая");
    EXPECT_EQ(reference.page_view[2].substr(0, std::string("║        Посылаю").size()),
              "║        Посылаю");
    EXPECT_GT(reference.graphic.size(), 1000u);
    EXPECT_GT(reference.epson_text.size(), 1000u);
    EXPECT_TRUE(reference.summaries.empty());

    for (const StoredForm& form : forms) {
      SCOPED_TRACE(form.name);
      const Outcome outcome = RunWith(form.bytes);
      EXPECT_EQ(outcome.page_view, reference.page_view);
      EXPECT_TRUE(outcome.graphic == reference.graphic);
      EXPECT_TRUE(outcome.epson_text == reference.epson_text);
      EXPECT_EQ(outcome.summaries.size(), form.converted ? 1u : 0u);
    }
  }
};

TEST_F(HostTextsTest, EveryStoredFormOfATextPrintsAlike) {
  ExpectEveryFormAlike(kProse + kAsciiTable, true);
}

TEST_F(HostTextsTest, EveryStoredFormOfATextWithBoxDrawingPrintsAlike) {
  ExpectEveryFormAlike(kProse + kBoxTable, false);
}

// A tab in composed printing is blanks to the next multiple of 8 from the
// line's start; without printer control it goes to the printer as it is.
TEST_F(HostTextsTest, TabsAreBlanksExceptWithoutPrinterControl) {
  WriteFile("TEXT.TXT", "a\tb\r\n");
  ASSERT_EQ(RunProgramWith(std::string(faults::kChooseFirstFile) + faults::kFontNoneAndPrint +
                           faults::kPrintToEnd + faults::kEndOfWork),
            0);
  EXPECT_EQ(scripted::PrinterBytes(0), (Bytes{'a', '\t', 'b', 13, 10, ' ', 13, 10}));

  const auto composed = [this](const std::string& text) {
    StartMachine();
    WriteFile("TEXT.TXT", text);
    EXPECT_EQ(RunProgramWith(std::string(faults::kEpsonPrinter) + faults::kChooseFirstFile +
                             faults::kFontFastAndPrint + faults::kPrintToEnd + faults::kEndOfWork),
              0);
    return scripted::PrinterBytes(0);
  };
  EXPECT_TRUE(composed("ab\tc\txyz\t\r\n") == composed("ab      c       xyz\r\n"));
  EXPECT_FALSE(composed("ab\tc\r\n") == composed("ab c\r\n"));
}

// `verstak FILE`: the file's drive is the current device, its folder that
// drive's current folder, and the main menu stands as after choosing it.
TEST_F(HostTextsTest, AFileNamedAtTheStartIsTheFileChosen) {
  const std::filesystem::path drive_d = scripted::MountTempDrive('D');
  std::filesystem::create_directories(drive_d / "letters");
  std::ofstream(drive_d / "letters" / "anna.txt", std::ios::binary) << "To Anna\r\n";
  WriteFile("docs/c.txt", "On C\r\n");

  struct Case {
    std::filesystem::path file;
    int device;
    const char* drive;
    const char* first_line;
  } const cases[] = {
      {drive_c_ / "docs" / "c.txt", 1, "C:", "║On C"},
      {drive_d / "letters" / "anna.txt", 4, "D:", "║To Anna"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    std::string error;
    ASSERT_TRUE(platform::ChooseStartFile(c.file.string(), error)) << error;
    // Left from "Шрифт" is "Печать".
    EXPECT_EQ(RunProgramWith("<Left><Enter>"), scripted::kScriptExhausted) << faults::ScreenText();
    EXPECT_EQ(PrintSettings.CurrentDevice, c.device);
    EXPECT_EQ(DeviceTable[c.device].Drive, c.drive);
    EXPECT_EQ(FileName, c.file.filename().string());
    EXPECT_EQ(scripted::ScreenRow(2).substr(0, std::string(c.first_line).size()), c.first_line);
  }
}

TEST_F(HostTextsTest, TheMainMenuAfterAFileNamedAtTheStart) {
  WriteFile("docs/c.txt", "On C\r\n");
  std::string error;
  ASSERT_TRUE(platform::ChooseStartFile((drive_c_ / "docs" / "c.txt").string(), error));
  EXPECT_EQ(RunProgramWith(""), scripted::kScriptExhausted);
  const std::vector<std::string> after_start = scripted::ScreenRows();

  // The same file chosen in the file list.
  StartMachine();
  WriteFile("docs/c.txt", "On C\r\n");
  EXPECT_EQ(RunProgramWith("<Up><Enter><Enter><Enter><Enter><Down><Down><Enter>"),
            scripted::kScriptExhausted);
  EXPECT_EQ(scripted::ScreenRows(), after_start);
}

TEST_F(HostTextsTest, AFileNamedAtTheStartMustBeAFileOnADrive) {
  WriteFile("docs/c.txt", "On C\r\n");
  const std::filesystem::path outside =
      std::filesystem::temp_directory_path() / ("verstak-outside-" + std::to_string(::getpid()));
  std::ofstream(outside) << "x";
  struct Case {
    std::string path;
    const char* says;
  } const cases[] = {
      {(drive_c_ / "missing.txt").string(), "No such file or directory"},
      {(drive_c_ / "docs").string(), "not a regular file"},
      {outside.string(), "lies on no drive"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    std::string error;
    EXPECT_FALSE(platform::ChooseStartFile(c.path, error));
    EXPECT_EQ(error, c.path + ": " + error.substr(c.path.size() + 2));
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
    EXPECT_FALSE(platform::NamedStartFile());
  }
  std::filesystem::remove(outside);
}

}  // namespace
