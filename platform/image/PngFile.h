#pragma once
// The project's one PNG encoder: the window's screenshots and any render texture written to
// disk go through it. Pixels are 8-bit RGBA rows, the first row at the top.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace platform {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // width * height * 4, top row first

  std::uint8_t* At(int x, int y) { return rgba.data() + (static_cast<size_t>(y) * width + x) * 4; }
  const std::uint8_t* At(int x, int y) const { return rgba.data() + (static_cast<size_t>(y) * width + x) * 4; }
};

// False with the reason in `error` when the file cannot be written or the image is empty.
bool WritePng(const std::filesystem::path& path, const Image& image, std::string& error);
// False with the reason when the file is missing or not a PNG.
bool ReadPng(const std::filesystem::path& path, Image& image, std::string& error);

}  // namespace platform
