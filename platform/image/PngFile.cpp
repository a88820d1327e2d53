/*
 * Converts between PNG files and 8-bit RGBA pixels in memory with libpng's simplified API,
 * reporting failures as text in `error`.
 */
#include "platform/image/PngFile.h"

#include <png.h>

namespace platform {

bool WritePng(const std::filesystem::path& path, const Image& image, std::string& error) {
  // Each pixel takes four bytes, so a 2 by 3 image must hold exactly 24; libpng reads that many
  // from the bare pointer.
  if (image.width <= 0 || image.height <= 0 ||
      image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4) {
    error = "the image to write is empty";
    return false;
  }
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(image.height);
  png.format = PNG_FORMAT_RGBA;
  if (!png_image_write_to_file(&png, path.c_str(), 0, image.rgba.data(), 0, nullptr)) {
    error = path.string() + ": " + png.message;
    return false;
  }
  return true;
}

bool ReadPng(const std::filesystem::path& path, Image& image, std::string& error) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, path.c_str())) {
    error = path.string() + ": " + png.message;
    return false;
  }
  // Asking for RGBA before sizing the buffer matters: PNG_IMAGE_SIZE follows the format, giving
  // 400 bytes for 10 by 10 pixels.
  png.format = PNG_FORMAT_RGBA;
  image.width = static_cast<int>(png.width);
  image.height = static_cast<int>(png.height);
  image.rgba.assign(PNG_IMAGE_SIZE(png), 0);
  if (!png_image_finish_read(&png, nullptr, image.rgba.data(), 0, nullptr)) {
    error = path.string() + ": " + png.message;
    png_image_free(&png);
    return false;
  }
  return true;
}

}  // namespace platform
