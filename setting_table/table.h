// Every setting a user can give, declared once: its name, its range or
// choices, its start-up default, its help and the names the front ends know
// it by. The main menu's fields clamp to these ranges, the settings file is
// held to them, verstak-print's options and the print service's PPD options
// are made from them, and the machine configuration checks its values
// against them.
//
// A new option is one entry here (and, for verstak-print and the print
// service, one line in cli/request_settings.cpp saying where its value goes).
#pragma once

#include <array>

#include "setting_table/setting.h"

namespace setting {

// The fonts, in the order of the main menu's list (Font 1..5).
enum FontCode : int {
  kNoFont = 1,  // the printer's own characters
  kFastFont = 2,
  kBeautifulFont = 3,
  kTypewriterFont = 4,
  kHandwrittenFont = 5,
};
inline constexpr std::array<Choice, 5> kFontChoices = {{
    {"none", kNoFont, "The printer's own characters"},
    {"fast", kFastFont, "Fast"},
    {"beautiful", kBeautifulFont, "Beautiful"},
    {"typewriter", kTypewriterFont, "Typewriter"},
    {"handwritten", kHandwrittenFont, "Handwritten"},
}};
inline constexpr Setting kFont{
    .name = "font",
    .kind = Kind::kChoice,
    .choices = kFontChoices,
    .fallback = kFastFont,
    .label = "Font",
    .flag = "--font",
    .ppd = "VerstakFont",
};

// The sizes by characters per inch: standard, dense, small, large (the
// size of FontVariant 1..4).
inline constexpr std::array<Choice, 4> kSizeChoices = {{
    {"10", 1, "10 (standard)"},
    {"12", 2, "12 (dense)"},
    {"17", 3, "17 (small)"},
    {"5", 4, "5 (large)"},
}};
inline constexpr Setting kSize{
    .name = "size",
    .kind = Kind::kChoice,
    .choices = kSizeChoices,
    .fallback = 1,
    .label = "Characters per inch",
    .help = "characters per inch (standard, dense, small, large)",
    .flag = "--size",
    .unit = " characters per inch",
    .ppd = "VerstakSize",
};

inline constexpr std::array<Choice, 2> kStrikeChoices = {{
    {"single", 0, "Single"},
    {"double", 1, "Double"},
}};
inline constexpr Setting kStrike{
    .name = "strike",
    .kind = Kind::kChoice,
    .choices = kStrikeChoices,
    .fallback = 0,
    .label = "Strike",
    .help = "double or single strike",
    .choice_flags = true,
    .usage = "--double, --single",
    .ppd = "VerstakStrike",
};

inline constexpr Setting kInterval{
    .name = "interval",
    .kind = Kind::kTenths,
    .low = 10,
    .high = 30,
    .fallback = 14,
    .label = "Line interval",
    .help = "line interval, {range}",
    .flag = "--interval",
    .metavar = "X",
    .ppd = "VerstakInterval",
};

inline constexpr Setting kLines{
    .name = "lines",
    .low = 5,
    .high = 250,
    .fallback = 63,
    .label = "Lines per sheet",
    .help = "lines per sheet, {range}",
    .flag = "--lines",
    .metavar = "N",
    .ppd = "VerstakLines",
};

inline constexpr Setting kMargin{
    .name = "margin",
    .low = 0,
    .high = 199,
    .fallback = 0,
    .label = "Left margin (characters)",
    .help = "left margin in characters, {range}",
    .flag = "--margin",
    .metavar = "N",
    .ppd = "VerstakMargin",
};

// The first sheet number; "none" (--no-numbers) turns the numbering off.
inline constexpr PpdCustom kFirstNumberPpd{
    .off_name = "none",
    .off_label = "None",
    .listed_up_to = 100,
    .value_label = "From ",
    .custom = "From",
    .parameter = "First/First number",
};
inline constexpr Setting kFirstNumber{
    .name = "numbers",
    .low = 1,
    .high = 32000,
    .fallback = 1,
    .label = "Page numbers",
    .help = "number the sheets from FIRST ({range})",
    .flag = "--numbers",
    .metavar = "FIRST",
    .ppd = "VerstakNumbers",
    .ppd_custom = &kFirstNumberPpd,
};

enum PrinterTypeCode : int { kEpsonPrinter = 0, kGraphicPrinter = 1 };
inline constexpr std::array<Choice, 2> kPrinterTypeChoices = {{
    {"epson", kEpsonPrinter, "Epson FX (the fast font downloaded)"},
    {"graphic", kGraphicPrinter, "Graphics only"},
}};
inline constexpr Setting kPrinterType{
    .name = "printer",
    .kind = Kind::kChoice,
    .choices = kPrinterTypeChoices,
    .fallback = kGraphicPrinter,
    .label = "Printer type",
    .help = "Epson FX (fast font downloaded) or graphics only",
    .flag = "--printer",
    .ppd = "VerstakPrinter",
};

// How a host text is encoded; auto: recognised when it is opened.
enum EncodingCode : int {
  kAutoEncoding = 0,
  kCp866Encoding = 1,
  kUtf8Encoding = 2,
  kWindows1251Encoding = 3,
  kKoi8rEncoding = 4,
};
inline constexpr std::array<Choice, 5> kEncodingChoices = {{
    {"auto", kAutoEncoding, "Recognised"},
    {"cp866", kCp866Encoding, "Code page 866"},
    {"utf-8", kUtf8Encoding, "UTF-8"},
    {"windows-1251", kWindows1251Encoding, "Windows-1251"},
    {"koi8-r", kKoi8rEncoding, "KOI8-R"},
}};
inline constexpr Setting kEncoding{
    .name = "encoding",
    .kind = Kind::kChoice,
    .choices = kEncodingChoices,
    .fallback = kAutoEncoding,
    .label = "Encoding of the texts",
    .help = "the encoding of the texts (auto: recognised)",
    .flag = "--encoding",
};

// The printer ports LPT1..LPT3 (PrinterPort 0..2).
inline constexpr std::array<Choice, 3> kPortChoices = {{
    {"LPT1", 0, "LPT1"},
    {"LPT2", 1, "LPT2"},
    {"LPT3", 2, "LPT3"},
}};
inline constexpr Setting kPort{
    .name = "port",
    .kind = Kind::kChoice,
    .choices = kPortChoices,
    .fallback = 0,
    .label = "Printer port",
    .help = "to that port of the machine configuration",
    .flag = "--port",
};

// Lines too wide for the print line: their ends lost as the interactive
// program loses them, or the rest printed on the next lines.
inline constexpr std::array<Choice, 2> kWrapChoices = {{
    {"no-wrap", 0, "Cut at the edge, as the program prints them"},
    {"wrap", 1, "Go on in the next lines"},
}};
inline constexpr Setting kWrap{
    .name = "wrap",
    .kind = Kind::kChoice,
    .choices = kWrapChoices,
    .fallback = 0,
    .label = "Long lines",
    .help = "a line too wide for the paper goes on in the next lines",
    .choice_flags = true,
    .usage = "--wrap, --no-wrap",
    .ppd = "VerstakWrap",
};

// The screen adapter of the machine configuration's [screen].
enum AdapterCode : int { kAutoAdapter = 0, kColourAdapter = 1, kMonoAdapter = 2 };
inline constexpr std::array<Choice, 4> kAdapterChoices = {{
    {"auto", kAutoAdapter, "As the terminal says"},
    {"colour", kColourAdapter, "Colour"},
    {"color", kColourAdapter, ""},  // another spelling, not offered
    {"mono", kMonoAdapter, "Monochrome"},
}};
inline constexpr Setting kAdapter{
    .name = "adapter",
    .kind = Kind::kChoice,
    .choices = kAdapterChoices,
    .fallback = kAutoAdapter,
    .label = "Screen adapter",
};

// A file that is no text (a program, an image): refused, or printed all the
// same.
inline constexpr std::array<Choice, 2> kBinaryChoices = {{
    {"no-binary", 0, "Refused"},
    {"binary", 1, "Printed"},
}};
inline constexpr Setting kBinary{
    .name = "binary",
    .kind = Kind::kChoice,
    .choices = kBinaryChoices,
    .fallback = 0,
    .label = "Files that are no text",
    .help =
        "print a file that is no text (a NUL byte or mostly control\n"
        "                           codes in its first 64 KiB) instead of refusing it",
    .choice_flags = true,
    .usage = "--binary, --no-binary",
};

// The print service's jobs come from applications that know nothing of
// embedded commands: off, a job's text is printed as it is; on, the
// program's control character (the backslash) starts a command.
inline constexpr std::array<Choice, 2> kCommandsChoices = {{
    {"off", 0, "Off (the text printed as it is)"},
    {"on", 1, "On (a backslash and a letter change the font)"},
}};
inline constexpr Setting kCommands{
    .name = "commands",
    .kind = Kind::kChoice,
    .choices = kCommandsChoices,
    .fallback = 0,
    .label = "Embedded commands",
    .ppd = "VerstakCommands",
};

// How a port's printer takes codes 128..255 (the machine configuration's
// [printers] LPTn.characters): as a printer whose character table is set to
// PC866, or as an FX leaves the factory (128..159 control codes until
// ESC "6").
enum PrinterCharactersCode : int { kPc866Characters = 0, kFactoryCharacters = 1 };
inline constexpr std::array<Choice, 2> kPrinterCharactersChoices = {{
    {"pc866", kPc866Characters, "Character table PC866"},
    {"factory", kFactoryCharacters, "As the FX leaves the factory"},
}};
inline constexpr Setting kPrinterCharacters{
    .name = "characters",
    .kind = Kind::kChoice,
    .choices = kPrinterCharactersChoices,
    .fallback = kPc866Characters,
    .label = "Codes 128 to 255",
};

// Whether a port's virtual printer writes every job as one PDF as well as its
// PNG images (the machine configuration's [printers] LPTn.pdf).
inline constexpr std::array<Choice, 2> kJobPdfChoices = {{
    {"no", 0, "PNG images of the sheets"},
    {"yes", 1, "PNG images and a PDF of each job"},
}};
inline constexpr Setting kJobPdf{
    .name = "pdf",
    .kind = Kind::kChoice,
    .choices = kJobPdfChoices,
    .fallback = 0,
    .label = "A PDF of each job",
};

// The settings verstak-print and the print service take, in the order of
// --help and of the PPD.
inline constexpr std::array<const Setting*, 13> kPrintSettings = {
    &kFont,        &kSize, &kStrike,   &kInterval, &kLines,  &kMargin,   &kFirstNumber,
    &kPrinterType, &kWrap, &kEncoding, &kPort,     &kBinary, &kCommands,
};

}  // namespace setting
