// A fresh scripted machine with the toolkit started on it.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/scripted.h"
#include "screen/screen.h"
#include "settings/print_settings.h"

class ScreenTest : public ::testing::Test {
 protected:
  void Start(const std::string& keys = "", bool monochrome = false) {
    platform::scripted::Start(keys, monochrome);
    ScreenInit();
    PrintSettings.SnowCheck = 0;
  }
  void SetUp() override { Start(); }

  // Row text from column `from`, `count` characters, as UTF-8.
  static std::string Text(int row, int from = 1, int count = 80) {
    return platform::scripted::ScreenCells(row, from, count);
  }
  static std::uint8_t Attr(int column, int row) {
    return platform::scripted::AttributeAt(column, row);
  }
};
