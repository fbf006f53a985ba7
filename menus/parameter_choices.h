// The choices behind the main menu's items 5 to 9: the font list with its
// size and weight grid, the line interval, lines per sheet, the left margin,
// and page numbering with the number of the first sheet. Each works on the
// print settings and repaints its part of the menu screen; the menu then
// moves its cursor on.
#pragma once

#include <string>

#include "screen/screen.h"

// Item 5: the font list, then (unless "не надо" is taken, or Left takes the
// font) the style choice in the grid.
void ChooseFont();
// The size and weight grid: Enter takes the style under the cursor.
void ChooseStyle();
// Items 6, 7 and 8: the three number fields.
void EditInterval();
void EditLinesPerSheet();
void EditLeftMargin();
// Item 9: the numbering list; "нужна" opens FirstNumberBox over the menu.
void ChooseNumbering(ScreenImageBuffer& menu_image);
void FirstNumberBox(ScreenImageBuffer& menu_image);

// The places of the menu screen that these choices and the menu share.
void ShowLinesAdvice();
void ShowMarginWordEnding();
void ShowStyleMark(ColourIndex colour);  // the "*" and the size name of FontVariant
void ShowNoFontDimming();  // "не надо": the advice, the grid and the interval go plain
void ShowFirstPageNumber(ColourIndex colour);

// The ending of "cимволов" after a margin of that many characters (code page
// 866): "ов", "а " or two blanks, in Russian agreement with the number.
std::string MarginWordEnding(int margin);
