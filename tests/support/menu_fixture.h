// A scripted machine with drive C: on a fresh folder, the program started on
// it, and helpers to read the screen by cells.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "core/startup.h"
#include "menus/main_menu.h"
#include "platform/cp866.h"
#include "platform/scripted.h"

namespace scripted = platform::scripted;

class MenuTest : public ::testing::Test {
 protected:
  // A machine with C: (and any further drives the test mounts before Run).
  void Start(const std::string& keys, bool monochrome = false) {
    scripted::Start(keys, monochrome);
    drive_c_ = scripted::MountTempDrive('C');
  }
  void SetUp() override { Start(""); }

  // Runs start-up and then the given screen; the result is the exit code, or
  // kScriptExhausted when the screen still waited for a key.
  static int Run(const std::function<void()>& screen) {
    return scripted::Run([&] {
      StartUp();
      screen();
    });
  }

  // The main menu as the main cycle runs it: "Конец работы" ends the work.
  static void MainMenuOfTheCycle() {
    if (MainMenu() == MenuChoice::kEndOfWork) EndOfWork();
  }

  // `count` cells of a row from column `from`, as UTF-8.
  static std::string Cells(int row, int from, int count) {
    return scripted::ScreenCells(row, from, count);
  }
  static std::uint8_t Attr(int column, int row) { return scripted::AttributeAt(column, row); }

  // Creates a file (and its folders) under a host folder.
  static void MakeFile(const std::filesystem::path& path, const std::string& content = "x\r\n") {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
  }

  std::filesystem::path drive_c_;
};
