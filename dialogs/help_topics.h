// The help topics as constant data.
#pragma once

#include <span>
#include <vector>

// Rows of the box (top line, title, footer, bottom line) per layout.
enum class HelpLayout { A, B, C, D, E, F };

struct HelpLayoutRows {
  int top;     // the top line
  int title;   // 0 when the layout has none
  int footer;  // the footer row; the separator above it and the bottom line follow from it
  int first_body;
  int last_body;
};

constexpr HelpLayoutRows RowsOf(HelpLayout layout) {
  switch (layout) {
    case HelpLayout::A:
      return {8, 9, 18, 11, 16};
    case HelpLayout::B:
      return {8, 9, 19, 11, 17};
    case HelpLayout::C:
      return {8, 9, 20, 11, 18};
    case HelpLayout::D:
      return {4, 5, 21, 7, 19};
    case HelpLayout::E:
      return {4, 0, 22, 5, 20};
    case HelpLayout::F:
      return {1, 2, 24, 4, 22};
  }
  return {8, 9, 18, 11, 16};
}

struct HelpTopic {
  int number;
  HelpLayout layout;
  const char* title;              // the whole 49-character title row, UTF-8; null for none
  std::vector<const char*> body;  // rows between the borders, UTF-8, at most 47 characters
};

const HelpTopic* FindHelpTopic(int topic);
std::span<const HelpTopic> AllHelpTopics();
