#include "tools/legibility_reference.h"

#include <cairo-ft.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

#include "codepage/box_arms.h"
#include "platform/cp866.h"
#include "printer/composer.h"
#include "printer/font_byte.h"
#include "vprinter/fx_interpreter.h"
#include "vprinter/sheet.h"
#include "vprinter/sheet_png.h"

namespace legibility {
namespace {

constexpr const char* kCleanFamily = "DejaVu Sans Mono";
constexpr double kPixelsPerInch = 240;
constexpr double kPixelsPerRow = kPixelsPerInch / vprinter::kDotsPerInchY;
constexpr int kSheetWidth = vprinter::kPaperWidthDots;
constexpr int kSheetHeight =
    vprinter::kSheetHeightRows * vprinter::kDotsPerInchX / vprinter::kDotsPerInchY;
// Coverage from which a pixel of the clean type is black.
constexpr int kInkThreshold = 128;

// Box-drawing codes printed in the measuring line: │ ─ ║ ═.
constexpr char kSingleBar = '\xB3', kSingleRule = '\xC4', kDoubleBar = '\xBA', kDoubleRule = '\xCD';

// A stroke across or down: its first and last pixel.
struct Span {
  int from = 0, to = -1;
  bool empty() const { return to < from; }
  double middle() const { return (from + to) / 2.0; }
};

// Where the font prints its capitals and box strokes in a cell, in pixels of
// the sheet image; rows from the top of the capitals, columns from the
// cell's left edge.
struct CellShape {
  int width = 0;                      // the cell
  int cap_height = 0;                 // the capital H, top to bottom ink
  double cap_below = 0;               // from the head's top pin to the top of the capitals
  Span single_bar, double_bars[2];    // columns of │ and ║
  int bar_top = 0;                    // the top row of │
  Span single_rule, double_rules[2];  // rows of ─ and ═
};

// A printed line on the paper: the top of its capitals from the top of the
// first sheet, in pixels (the sheets one below the other), its first cell's
// left edge, and how far down the next line's capitals stand.
struct LinePlace {
  double cap_top = 0;
  int first_cell_left = 0;
  double to_next = 0;
};

double RowsToPixels(double rows) {
  return rows * kPixelsPerRow;
}

// Where the head stands, on continuous paper, as each line of a printed
// text begins, and where it stands at the form feed after the last.
std::vector<double> HeadRows(const PrintedText& printed) {
  std::vector<double> rows;
  vprinter::FxInterpreter printer;
  std::size_t fed = 0;
  const auto head_at = [&](std::size_t offset) {
    printer.Feed(reinterpret_cast<const std::uint8_t*>(printed.stream.data()) + fed, offset - fed);
    fed = offset;
    rows.push_back((printer.CurrentSheetNumber() - 1) * double{vprinter::kSheetHeightRows} +
                   printer.head_y());
  };
  for (const PrintedLine& line : printed.lines) head_at(line.stream_offset);
  head_at(printed.end_offset);
  return rows;
}

std::vector<LinePlace> PlaceLines(const PrintedText& printed, const CellShape& shape) {
  const std::vector<double> rows = HeadRows(printed);
  std::vector<LinePlace> places;
  for (std::size_t k = 0; k < printed.lines.size(); ++k) {
    const PrintedLine& line = printed.lines[k];
    const int cells = static_cast<int>(line.text.size());
    places.push_back({RowsToPixels(rows[k]) + shape.cap_below,
                      vprinter::kCarriageOffsetDots + line.dots - cells * shape.width,
                      RowsToPixels(rows[k + 1] - rows[k])});
  }
  return places;
}

// The first sheet of a stream, as the virtual printer prints it.
std::optional<vprinter::SheetInk> FirstSheet(const std::string& stream) {
  std::optional<vprinter::SheetInk> ink;
  vprinter::FxInterpreter printer({}, [&ink](const vprinter::Sheet& sheet, int number) {
    if (number == 1) ink = vprinter::RenderSheetInk(sheet, 1.0);
  });
  printer.Feed(reinterpret_cast<const std::uint8_t*>(stream.data()), stream.size());
  return ink;
}

// The runs of inked columns (across) or rows (down) in a rectangle.
std::vector<Span> InkRuns(const vprinter::SheetInk& ink, int x0, int x1, int y0, int y1,
                          bool across) {
  std::vector<Span> runs;
  const int first = across ? x0 : y0, last = across ? x1 : y1;
  for (int k = first; k <= last; ++k) {
    bool inked = false;
    for (int j = across ? y0 : x0; j <= (across ? y1 : x1) && !inked; ++j) {
      inked = across ? ink.At(k, j) : ink.At(j, k);
    }
    if (!inked) continue;
    // Dots of a dotted stroke stand a pixel or two apart: one run.
    if (!runs.empty() && k - runs.back().to <= 2) {
      runs.back().to = k;
    } else {
      runs.push_back({k, k});
    }
  }
  return runs;
}

Span Outer(const std::vector<Span>& runs) {
  if (runs.empty()) return {};
  return {runs.front().from, runs.back().to};
}

// Prints "H │ ─ ║ ═" in the font and size and reads the cell's shape off the
// sheet.
bool MeasureCell(const PrintChoice& choice, CellShape& shape, std::string& error) {
  const std::string probe = {'H', ' ',        kSingleBar, ' ',        kSingleRule,
                             ' ', kDoubleBar, ' ',        kDoubleRule};
  PrintedText printed;
  if (!PrintLines(choice, {probe, "H"}, printed, error)) return false;
  const std::optional<vprinter::SheetInk> ink = FirstSheet(printed.stream);
  if (!ink) {
    error = "the measuring line did not print";
    return false;
  }
  const int n = static_cast<int>(probe.size());
  shape.width = (printed.lines[0].dots - printed.lines[1].dots) / (n - 1);
  const std::vector<double> rows = HeadRows(printed);
  const int line_end = vprinter::kCarriageOffsetDots + printed.lines[0].dots;
  const auto left = [&](int i) { return line_end - (n - i) * shape.width; };
  // The first line's band: from its head row to the capitals of the next.
  const int band_top = static_cast<int>(RowsToPixels(rows[0]));
  const int band_bottom = static_cast<int>(RowsToPixels(rows[1])) - 1;
  const auto cell_runs = [&](int i, bool across) {
    return InkRuns(*ink, left(i), left(i) + shape.width - 1, band_top, band_bottom, across);
  };
  const Span cap = Outer(cell_runs(0, false));
  const std::vector<Span> bar = cell_runs(2, true), rule = cell_runs(4, false),
                          bars = cell_runs(6, true), rules = cell_runs(8, false);
  if (cap.empty() || bar.empty() || rule.empty()) {
    error = "the measuring line printed no H, | or -";
    return false;
  }
  shape.cap_height = cap.to - cap.from + 1;
  shape.cap_below = cap.from - RowsToPixels(rows[0]);
  const auto from_left = [](Span s, int x) { return Span{s.from - x, s.to - x}; };
  const auto from_top = [&](Span s) { return Span{s.from - cap.from, s.to - cap.from}; };
  shape.single_bar = from_left(Outer(bar), left(2));
  shape.bar_top = Outer(cell_runs(2, false)).from - cap.from;
  shape.single_rule = from_top(Outer(rule));
  // A double stroke printed as one run is drawn single.
  shape.double_bars[0] = bars.size() >= 2 ? from_left(bars.front(), left(6)) : shape.single_bar;
  shape.double_bars[1] = bars.size() >= 2 ? from_left(bars.back(), left(6)) : shape.single_bar;
  shape.double_rules[0] = rules.size() >= 2 ? from_top(rules.front()) : shape.single_rule;
  shape.double_rules[1] = rules.size() >= 2 ? from_top(rules.back()) : shape.single_rule;
  return true;
}

struct FontFace {
  cairo_font_face_t* face = nullptr;
  ~FontFace() {
    if (face != nullptr) cairo_font_face_destroy(face);
  }
};

// DejaVu Sans Mono through fontconfig; nothing when fontconfig gives another
// family in its place.
bool OpenCleanFont(FontFace& font, std::string& error) {
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(kCleanFamily));
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  FcChar8* family = nullptr;
  if (match == nullptr || FcPatternGetString(match, FC_FAMILY, 0, &family) != FcResultMatch ||
      std::string(reinterpret_cast<const char*>(family)) != kCleanFamily) {
    if (match != nullptr) FcPatternDestroy(match);
    error = std::string(kCleanFamily) + " is missing (apt-get install fonts-dejavu-core)";
    return false;
  }
  font.face = cairo_ft_font_face_create_for_pattern(match);
  FcPatternDestroy(match);
  return true;
}

// The font matrix that makes a character's advance the cell and its
// capital H the font's capitals.
void ScaleIntoCell(cairo_t* cr, const CellShape& shape) {
  constexpr double kProbeSize = 1000;
  cairo_set_font_size(cr, kProbeSize);
  cairo_text_extents_t h;
  cairo_text_extents(cr, "H", &h);
  cairo_matrix_t matrix;
  cairo_matrix_init_scale(&matrix, kProbeSize * shape.width / h.x_advance,
                          kProbeSize * shape.cap_height / h.height);
  cairo_set_font_matrix(cr, &matrix);
}

// Inks the pixels from (x0, y0) to (x1, y1), both included, each rounded to
// a whole pixel so that strokes meeting at a cell's edge stay as thick as
// they are.
void Fill(cairo_t* cr, double x0, double y0, double x1, double y1) {
  const double left = std::round(x0), top = std::round(y0);
  cairo_rectangle(cr, left, top, std::round(x1) - left + 1, std::round(y1) - top + 1);
  cairo_fill(cr);
}

// A box-drawing character of the cell at (left, cap_top) from its arms.
void DrawBox(cairo_t* cr, const CellShape& shape, std::uint8_t code, double left, double cap_top,
             double to_next) {
  const codepage::BoxArms arms = codepage::BoxArmsOf(code);
  const bool double_down = arms.up == codepage::kDoubleArm || arms.down == codepage::kDoubleArm;
  const bool double_across =
      arms.left == codepage::kDoubleArm || arms.right == codepage::kDoubleArm;
  const Span bars[2] = {double_down ? shape.double_bars[0] : shape.single_bar,
                        double_down ? shape.double_bars[1] : shape.single_bar};
  const Span rules[2] = {double_across ? shape.double_rules[0] : shape.single_rule,
                         double_across ? shape.double_rules[1] : shape.single_rule};
  const double middle_x = left + shape.single_bar.middle();
  const double middle_y = cap_top + shape.single_rule.middle();
  for (const Span& bar : bars) {
    const double x0 = left + bar.from, x1 = left + bar.to;
    if (arms.up != codepage::kNoArm) Fill(cr, x0, cap_top + shape.bar_top, x1, middle_y);
    // Down through the line gap to the next line's stroke.
    if (arms.down != codepage::kNoArm) {
      Fill(cr, x0, middle_y, x1, cap_top + shape.bar_top + to_next);
    }
  }
  for (const Span& rule : rules) {
    const double y0 = cap_top + rule.from, y1 = cap_top + rule.to;
    if (arms.left != codepage::kNoArm) Fill(cr, left, y0, middle_x, y1);
    if (arms.right != codepage::kNoArm) Fill(cr, middle_x, y0, left + shape.width - 1, y1);
  }
}

void DrawLine(cairo_t* cr, const CellShape& shape, const std::string& line, const LinePlace& place,
              double cap_top) {
  for (std::size_t i = 0; i < line.size(); ++i) {
    const auto code = static_cast<std::uint8_t>(line[i]);
    const double left = place.first_cell_left + static_cast<double>(i) * shape.width;
    if (codepage::IsBoxCode(code)) {
      DrawBox(cr, shape, code, left, cap_top, place.to_next);
      continue;
    }
    if (code == ' ') continue;
    std::string utf8;
    platform::AppendUtf8(utf8, platform::Cp866ToUnicode(code));
    cairo_move_to(cr, left, cap_top + shape.cap_height);
    cairo_show_text(cr, utf8.c_str());
  }
}

bool WriteThresholded(cairo_surface_t* surface, const std::string& path, std::string& error) {
  cairo_surface_flush(surface);
  const unsigned char* alpha = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  std::vector<std::uint8_t> grey(static_cast<std::size_t>(kSheetWidth) * kSheetHeight);
  for (int y = 0; y < kSheetHeight; ++y) {
    for (int x = 0; x < kSheetWidth; ++x) {
      grey[static_cast<std::size_t>(y) * kSheetWidth + x] =
          alpha[static_cast<std::size_t>(y) * stride + x] >= kInkThreshold ? 0 : 255;
    }
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = kSheetWidth;
  image.height = kSheetHeight;
  image.format = PNG_FORMAT_GRAY;
  if (png_image_write_to_file(&image, path.c_str(), 0, grey.data(), 0, nullptr) == 0) {
    error = path + ": " + image.message;
    return false;
  }
  return true;
}

}  // namespace

bool DrawCleanType(const PrintChoice& choice, const std::string& utf8_text,
                   const std::string& out_prefix, std::string& error) {
  CellShape shape;
  if (!MeasureCell(choice, shape, error)) return false;
  PrintedText printed;
  if (!PrintText(choice, utf8_text, printed, error)) return false;
  const std::vector<LinePlace> places = PlaceLines(printed, shape);
  FontFace font;
  if (!OpenCleanFont(font, error)) return false;

  // The lines run on over the sheets of continuous paper, as printed.
  double bottom = 0;
  for (const LinePlace& place : places) bottom = std::max(bottom, place.cap_top + place.to_next);
  const int sheets = std::max(1, static_cast<int>(std::ceil(bottom / kSheetHeight)));
  for (int s = 0; s < sheets; ++s) {
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_A8, kSheetWidth, kSheetHeight);
    cairo_t* cr = cairo_create(surface);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
    cairo_set_font_face(cr, font.face);
    ScaleIntoCell(cr, shape);
    cairo_set_source_rgba(cr, 0, 0, 0, 1);
    for (std::size_t k = 0; k < places.size(); ++k) {
      const double cap_top = places[k].cap_top - static_cast<double>(s) * kSheetHeight;
      if (cap_top + places[k].to_next < 0 || cap_top - places[k].to_next > kSheetHeight) continue;
      DrawLine(cr, shape, printed.lines[k].text, places[k], cap_top);
    }
    cairo_destroy(cr);
    char number[16];
    std::snprintf(number, sizeof number, "-%03d", s + 1);
    const bool written = WriteThresholded(surface, out_prefix + number + ".png", error);
    cairo_surface_destroy(surface);
    if (!written) return false;
  }
  return true;
}

}  // namespace legibility
