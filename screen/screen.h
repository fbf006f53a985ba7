// Screen primitives: text and attributes straight into video memory, the two
// palettes and their stack, snow suppression.
#pragma once

#include <array>
#include <cstdint>
#include <string>

using ColourIndex = std::uint8_t;
using ScreenImageBuffer = std::array<std::uint8_t, 4000>;

// The palettes as the program starts (before the run's own changes).
inline constexpr std::array<std::uint8_t, 16> kInitialColourPalette = {
    0x1F, 0x30, 0x1E, 0x20, 0x20, 0x70, 0x6F, 0x71, 0x6F, 0x2F, 0x4F, 0x1A, 0x07, 0x07, 0x07, 0x07};
inline constexpr std::array<std::uint8_t, 16> kInitialMonoPalette = {
    0x07, 0x0F, 0x07, 0x0F, 0x70, 0x70, 0x70, 0x70, 0x0F, 0x07, 0x0F, 0x07, 0x07, 0x07, 0x07, 0x07};
inline constexpr int kPaletteStackSlots = 10;

struct ScreenState {
  std::uint8_t* VideoMemory = nullptr;
  std::uint8_t IsColour = 1;
  std::array<std::uint8_t, 16> ColourPalette = kInitialColourPalette;
  std::array<std::uint8_t, 16> MonoPalette = kInitialMonoPalette;
  std::array<std::array<std::uint8_t, 32>, kPaletteStackSlots + 1> PaletteStack{};  // slots 1..10
  std::int16_t PaletteDepth = 0;
  // The attribute the console clears with; DrawWindow leaves its window's.
  std::uint8_t TextAttribute = 0x07;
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
// Clears the whole screen to blanks in Screen.TextAttribute and homes the
// cursor, as the console's own clear does.
void ClearScreen();
