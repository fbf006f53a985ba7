// Screen primitives: text and attributes straight into video memory, the two
// palettes and their stack, snow suppression.
#pragma once

#include <array>
#include <cstdint>
#include <string>

using ColourIndex = std::uint8_t;
using ScreenImageBuffer = std::array<std::uint8_t, 4000>;

struct ScreenState {
  std::uint8_t* VideoMemory = nullptr;
  std::uint8_t IsColour = 1;
  std::array<std::uint8_t, 16> ColourPalette{};
  std::array<std::uint8_t, 16> MonoPalette{};
  std::array<std::array<std::uint8_t, 32>, 11> PaletteStack{};  // slots 1..10
  std::int16_t PaletteDepth = 0;
};
extern ScreenState Screen;

// SnowCheck itself lives with the print settings (it is saved with them).
void ScreenInit();
void ResetScreenState();  // palettes to their initial values, stack empty

std::uint8_t AttributeOf(ColourIndex colour);
void WriteText(int x, int y, int width, int height, const std::string& text, ColourIndex colour);
void PaintArea(int x, int y, int width, int height, ColourIndex colour);
void PaintAreaRaw(int x, int y, int width, int height, std::uint8_t attribute);
void PushColours();
void PopColours();
void SaveScreen(ScreenImageBuffer& image);
void RestoreScreen(const ScreenImageBuffer& image);
