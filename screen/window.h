/*
 * Draws a cleared window, framed if it fits on the screen.
 */
#pragma once

#include <string>

#include "screen/screen.h"

void DrawWindow(int x, int y, int width, int height, ColourIndex colour, const std::string& title);
