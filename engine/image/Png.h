#pragma once
// The project's one PNG encoder and decoder (libpng): render textures written to disk, the
// window's screenshots and the tests that read pictures back all go through it. Pixels are
// 8-bit RGBA rows, the first row at the top.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // width * height * 4, top row first

  std::uint8_t* At(int x, int y) { return rgba.data() + (static_cast<size_t>(y) * width + x) * 4; }
  const std::uint8_t* At(int x, int y) const { return rgba.data() + (static_cast<size_t>(y) * width + x) * 4; }
};

enum class PngChannels { RGBA, RGB };

// The PNG file's bytes; false with the reason in `error` when the image is empty or its
// pixels do not fill it. RGB leaves the alpha channel out of the file.
bool EncodePng(const Image& image, std::string& bytes, std::string& error, PngChannels channels = PngChannels::RGBA);
// The picture in PNG bytes, as RGBA; false with the reason when they are not a PNG.
bool DecodePng(std::string_view bytes, Image& image, std::string& error);

// Writes into an existing folder; false with the reason when the file cannot be written or
// the image is empty.
bool WritePng(const std::filesystem::path& path, const Image& image, std::string& error);
// False with the reason when the file is missing or not a PNG.
bool ReadPng(const std::filesystem::path& path, Image& image, std::string& error);

}  // namespace engine
