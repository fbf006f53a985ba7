// Writes the PPD of the print service's queue: make_ppd VERSION FILE.
// Every setting of the table with a PPD name is a PPD option whose choices
// are the values verstak-print takes, so that the filter reads them alike;
// the defaults are the program's start-up defaults, so that a job without
// options prints as verstak-print without a settings file does.
#include <cstdio>
#include <fstream>
#include <string>

#include "setting_table/setting.h"
#include "setting_table/table.h"

namespace {

// The text needs its @VERSION@ marker, because main looks it up without testing whether it was
// found. Paper sizes are in points, 72 to the inch: 8.5 x 12 inches give 612 x 864, and the
// imageable area leaves 18 points on each side.
constexpr const char* kHeader = R"ppd(*PPD-Adobe: "4.3"
*% 9-pin Epson FX dot-matrix printers, printed with the Verstak fonts and composer.
*% The filter (verstak-cups-filter) takes text/plain jobs only.
*FormatVersion: "4.3"
*FileVersion: "@VERSION@"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "VERSTAK.PPD"
*Manufacturer: "Epson"
*Product: "(Epson FX)"
*ModelName: "9-pin Epson FX with Verstak fonts"
*ShortNickName: "9-pin Epson FX (Verstak fonts)"
*NickName: "9-pin Epson FX (Verstak fonts)"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: False
*DefaultColorSpace: Gray
*FileSystem: False
*Throughput: "1"
*LandscapeOrientation: Plus90
*TTRasterizer: Type42
*cupsVersion: 2.4
*cupsModelNumber: 0
*cupsManualCopies: True
*cupsFilter: "text/plain 0 verstak-cups-filter"

*OpenUI *PageSize/Media Size: PickOne
*OrderDependency: 10 AnySetup *PageSize
*DefaultPageSize: FanFoldGerman
*PageSize FanFoldGerman/Continuous paper 8.5 x 12 in: ""
*CloseUI: *PageSize
*OpenUI *PageRegion/Media Size: PickOne
*OrderDependency: 10 AnySetup *PageRegion
*DefaultPageRegion: FanFoldGerman
*PageRegion FanFoldGerman/Continuous paper 8.5 x 12 in: ""
*CloseUI: *PageRegion
*DefaultImageableArea: FanFoldGerman
*ImageableArea FanFoldGerman/Continuous paper 8.5 x 12 in: "18 18 594 846"
*DefaultPaperDimension: FanFoldGerman
*PaperDimension FanFoldGerman/Continuous paper 8.5 x 12 in: "612 864"
*DefaultResolution: 240x216dpi
)ppd";

void Choice(std::string& ppd, const std::string& option, const std::string& name,
            const std::string& label) {
  // The quoted value is empty because a choice carries no printer code; its name is what the
  // filter reads.
  ppd += "*" + option + " " + name + "/" + label + ": \"\"\n";
}

// One PickOne option of a setting.
std::string Option(const setting::Setting& s) {
  const std::string name(s.ppd);
  std::string ppd = "\n*OpenUI *" + name + "/" + std::string(s.label) + ": PickOne\n";
  ppd += "*OrderDependency: 20 AnySetup *" + name + "\n";
  const setting::PpdCustom* custom = s.ppd_custom;
  // A setting with a custom part starts at its off choice, whatever its fallback is. The others
  // start at the fallback, spelled by the same ValueText that names the numeric choices, so that
  // the two spellings agree.
  ppd += "*Default" + name + ": " +
         (custom != nullptr ? std::string(custom->off_name) : setting::ValueText(s, s.fallback)) +
         "\n";
  switch (s.kind) {
    case setting::Kind::kChoice:
      for (const setting::Choice& choice : s.choices) {
        // A choice without a label is left out of the PPD.
        if (!choice.label.empty())
          Choice(ppd, name, std::string(choice.name), std::string(choice.label));
      }
      break;
    case setting::Kind::kWhole:
    case setting::Kind::kTenths: {
      // Without a custom part the whole range is listed. With one, the off choice comes first and
      // the list stops at listed_up_to: low 1, high 100 and listed_up_to 12, say, give the off
      // choice and 12 numbers, and 13 to 100 are reached through the custom parameter below.
      long long last = s.high;
      if (custom != nullptr) {
        Choice(ppd, name, std::string(custom->off_name), std::string(custom->off_label));
        last = custom->listed_up_to;
      }
      for (long long value = s.low; value <= last; ++value) {
        const std::string text = setting::ValueText(s, value);
        Choice(ppd, name, text,
               (custom != nullptr ? std::string(custom->value_label) : std::string()) + text);
      }
      break;
    }
  }
  ppd += "*CloseUI: *" + name + "\n";
  if (custom != nullptr) {
    ppd += "*Custom" + name + " True/" + std::string(custom->custom) + ": \"\"\n";
    // The 1 is the parameter's place in the order and int its type. The bounds are the setting's
    // full range, so a listed value can be typed too.
    ppd += "*ParamCustom" + name + " " + std::string(custom->parameter) + ": 1 int " +
           std::to_string(s.low) + " " + std::to_string(s.high) + "\n";
  }
  return ppd;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: make_ppd VERSION FILE\n", stderr);
    return 2;
  }
  std::string ppd = kHeader;
  // 9 is the length of the marker.
  ppd.replace(ppd.find("@VERSION@"), 9, argv[1]);
  for (const setting::Setting* s : setting::kPrintSettings) {
    if (!s->ppd.empty()) ppd += Option(*s);
  }
  std::ofstream out(argv[2], std::ios::binary);
  out << ppd;
  // Closing flushes the buffer, so the test after it catches a failed last write as well as a
  // failed opening.
  out.close();
  if (!out) {
    std::fprintf(stderr, "make_ppd: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
