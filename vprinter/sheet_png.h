// A sheet as a PNG image: black dots on white, one bit a pixel.
#pragma once

#include <string>

#include "vprinter/sheet.h"

namespace vprinter {

// scale 1 gives 240 pixels per inch both ways, each dot a disc about 1/72 inch
// (4 pixels) across; smaller scales make previews.
inline constexpr double kMinScale = 0.25;
inline constexpr double kMaxScale = 4.0;

// Writes the sheet to path (replacing the file); on failure returns false
// with the reason in error.
bool WriteSheetPng(const Sheet& sheet, const std::string& path, double scale, std::string& error);

}  // namespace vprinter
