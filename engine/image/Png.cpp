/*
 * Converts between Image and PNG through libpng's simplified API, in memory or on disk. Writing
 * first checks that the pixels fill the stated size, then describes them in a png_image and hands
 * over tightly packed rows. Both reading paths parse the header from memory and meet in
 * FinishRead, which limits the size before it allocates and decodes to RGBA. Failures return false
 * with the reason in `error`.
 */
#include "engine/image/Png.h"

#include <png.h>

#include "engine/Files.h"

namespace engine {
namespace {

// Largest picture decoded: a PNG's header may claim any size, and the decoder allocates it.
constexpr png_uint_32 kMaxSide = 16384;

// Guards the writers, as libpng gets only a pointer and would read past a short buffer. The sides
// are tested for being positive before the casts, which would turn a negative one into a huge
// size.
bool Filled(const Image& image, std::string& error) {
  if (image.width <= 0 || image.height <= 0 ||
      image.rgba.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4) {
    error = "the image to write is empty";
    return false;
  }
  return true;
}

png_image Header(const Image& image, PngChannels channels) {
  // The simplified API needs the struct zeroed and its version set before any call.
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(image.height);
  png.format = channels == PngChannels::RGB ? PNG_FORMAT_RGB : PNG_FORMAT_RGBA;
  return png;
}

// The RGB rows of an RGBA image.
std::vector<std::uint8_t> WithoutAlpha(const Image& image) {
  std::vector<std::uint8_t> rgb;
  rgb.reserve(image.rgba.size() / 4 * 3);
  // Copies three bytes of every four: 8 bytes for two pixels become 6.
  for (size_t i = 0; i + 3 < image.rgba.size(); i += 4) rgb.insert(rgb.end(), image.rgba.begin() + static_cast<long>(i),
                                                                   image.rgba.begin() + static_cast<long>(i) + 3);
  return rgb;
}

// Finishes a read begun on `png`: checks the size, decodes as RGBA.
bool FinishRead(png_image& png, Image& image, std::string& error, const std::string& source) {
  // Checked before `image` is touched, so a refused size leaves the caller's picture as it was.
  // Leaving early needs png_image_free, because the begun read still holds libpng's state.
  if (png.width == 0 || png.height == 0 || png.width > kMaxSide || png.height > kMaxSide) {
    error = source + ": a picture of " + std::to_string(png.width) + " x " + std::to_string(png.height) + " pixels";
    png_image_free(&png);
    return false;
  }
  // Must be set before PNG_IMAGE_SIZE, which works from the format: 2 x 3 pixels at 4 bytes each
  // give 24 bytes. At the largest sides that is 1 GiB.
  png.format = PNG_FORMAT_RGBA;
  image.width = static_cast<int>(png.width);
  image.height = static_cast<int>(png.height);
  image.rgba.assign(PNG_IMAGE_SIZE(png), 0);
  if (!png_image_finish_read(&png, nullptr, image.rgba.data(), 0, nullptr)) {
    error = source + ": " + png.message;
    png_image_free(&png);
    // Drops the partly decoded pixels, so a failed read never leaves half a picture.
    image = Image{};
    return false;
  }
  return true;
}

}  // namespace

bool EncodePng(const Image& image, std::string& bytes, std::string& error, PngChannels channels) {
  if (!Filled(image, error)) return false;
  png_image png = Header(image, channels);
  // Has to live until the second write call, since `rows` may point into it.
  const std::vector<std::uint8_t> rgb = channels == PngChannels::RGB ? WithoutAlpha(image) : std::vector<std::uint8_t>{};
  const void* rows = channels == PngChannels::RGB ? static_cast<const void*>(rgb.data()) : image.rgba.data();
  png_alloc_size_t size = 0;
  // With a null buffer libpng only works out the size needed; the second call does the writing.
  if (!png_image_write_to_memory(&png, nullptr, &size, 0, rows, 0, nullptr)) {
    error = std::string("PNG encoding: ") + png.message;
    return false;
  }
  bytes.assign(size, '\0');
  if (!png_image_write_to_memory(&png, bytes.data(), &size, 0, rows, 0, nullptr)) {
    error = std::string("PNG encoding: ") + png.message;
    bytes.clear();
    return false;
  }
  // The second call sets `size` to the bytes really written, so any surplus is cut off.
  bytes.resize(size);
  return true;
}

bool DecodePng(std::string_view bytes, Image& image, std::string& error) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) {
    error = std::string("PNG bytes: ") + png.message;
    return false;
  }
  // libpng reads on from the caller's bytes here rather than from a copy, so they must stay alive
  // until this returns.
  return FinishRead(png, image, error, "PNG bytes");
}

bool WritePng(const std::filesystem::path& path, const Image& image, std::string& error) {
  if (!Filled(image, error)) return false;
  png_image png = Header(image, PngChannels::RGBA);
  if (!png_image_write_to_file(&png, path.c_str(), 0, image.rgba.data(), 0, nullptr)) {
    error = path.string() + ": " + png.message;
    return false;
  }
  return true;
}

bool ReadPng(const std::filesystem::path& path, Image& image, std::string& error) {
  std::string why;
  // Reading the file first keeps a file error apart from a decoding error, which is reported with
  // the path.
  const auto bytes = Files::ReadAll(path, &why);
  if (!bytes) {
    error = why;
    return false;
  }
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&png, bytes->data(), bytes->size())) {
    error = path.string() + ": " + png.message;
    return false;
  }
  return FinishRead(png, image, error, path.string());
}

}  // namespace engine
