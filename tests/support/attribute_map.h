// The attributes of a run of screen cells as one letter a cell, so that a
// colour golden reads like the text golden beside it:
//
//   EXPECT_EQ(AttributeMap(1, 2, 12, {{AttributeOf(15), '.'}, {AttributeOf(6), 'K'}}),
//             ".KKKKKKKKK..");
//
// A cell whose attribute the legend lacks shows as '?'.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "platform/scripted.h"

struct AttributeLetter {
  std::uint8_t attribute;
  char letter;
};

inline std::string AttributeMap(int row, int from, int count,
                                std::initializer_list<AttributeLetter> legend) {
  std::string map;
  for (int column = from; column < from + count; ++column) {
    const std::uint8_t attribute = platform::scripted::AttributeAt(column, row);
    char letter = '?';
    for (const AttributeLetter& entry : legend) {
      if (entry.attribute == attribute) letter = entry.letter;
    }
    map.push_back(letter);
  }
  return map;
}
