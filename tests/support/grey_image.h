// A sheet's pixels in grey, for tests that look at what was printed: a PNG
// the virtual printer or the renderer wrote, or a page a PDF reader drew.
#pragma once

#include <png.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

struct GreyImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // row by row, 0 black

  // Whether the pixel is darker than middle grey.
  bool Ink(int x, int y) const {
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(x)] < 128;
  }
  // Inked pixels in the rectangle [x0, x1) x [y0, y1), cut to the image.
  int InkIn(int x0, int x1, int y0, int y1) const {
    int ink = 0;
    for (int y = y0; y < y1 && y < height; ++y) {
      for (int x = x0; x < x1 && x < width; ++x) ink += Ink(x, y) ? 1 : 0;
    }
    return ink;
  }
};

// The PNG's pixels in grey; an empty image when it cannot be read.
inline GreyImage ReadGreyPng(const std::filesystem::path& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, path.c_str()) == 0) return {};
  image.format = PNG_FORMAT_GRAY;
  GreyImage grey;
  grey.pixels.resize(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, grey.pixels.data(), 0, nullptr) == 0) return {};
  grey.width = static_cast<int>(image.width);
  grey.height = static_cast<int>(image.height);
  return grey;
}
