// Number texts of the main menu's fields.
#pragma once

#include <cstdint>
#include <string>

// The line interval with one decimal in a field of 3 ("1.4"; longer when the
// value needs more).
std::string IntervalText(double interval);
// value right-aligned in width characters (longer when it needs more).
std::string RightAligned(std::int64_t value, int width);
// The number in a text that the numeric field editor returned; 0 when the
// text is empty or no number.
double RealOfText(const std::string& text);
std::int64_t WholeOfText(const std::string& text);
