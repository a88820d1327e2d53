// The PNG encoder and decoder: pictures survive the trip exactly, RGB files lose only their
// alpha, and what is not a picture is refused with a reason.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/Files.h"
#include "engine/image/Png.h"
#include "support/EngineFixture.h"

namespace {

class PngTest : public testing_support::EngineFixture {
 protected:
  // 3 x 2 pixels, each a different colour and alpha.
  static engine::Image Sample() {
    engine::Image image;
    image.width = 3;
    image.height = 2;
    // Pixel 5, for instance, is (200, 105, 25, 210). No channel leaves the byte range, and alpha
    // runs from 60 to 210, so it can't be mistaken for the 255 that an RGB file gives back.
    for (int i = 0; i < 6; ++i)
      image.rgba.insert(image.rgba.end(), {static_cast<std::uint8_t>(40 * i), static_cast<std::uint8_t>(255 - 30 * i),
                                           static_cast<std::uint8_t>(i * i), static_cast<std::uint8_t>(60 + 30 * i)});
    return image;
  }
};

TEST_F(PngTest, PicturesComeBackAsTheyWentInWithRgbDroppingOnlyAlpha) {
  const engine::Image sample = Sample();
  for (auto channels : {engine::PngChannels::RGBA, engine::PngChannels::RGB}) {
    std::string bytes, error;
    ASSERT_TRUE(engine::EncodePng(sample, bytes, error, channels)) << error;
    // A PNG file opens with an eight-byte signature whose second to fourth bytes spell the name,
    // hence the offset of 1 below.
    ASSERT_GT(bytes.size(), 8u);
    EXPECT_EQ(bytes.substr(1, 3), "PNG");
    engine::Image back;
    ASSERT_TRUE(engine::DecodePng(bytes, back, error)) << error;
    ASSERT_EQ(back.width, 3);
    ASSERT_EQ(back.height, 2);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x) {
        for (int c = 0; c < 3; ++c) EXPECT_EQ(back.At(x, y)[c], sample.At(x, y)[c]) << x << "," << y;
        // The decoder delivers four channels even for an RGB file and fills the missing alpha with
        // 255.
        EXPECT_EQ(back.At(x, y)[3], channels == engine::PngChannels::RGB ? 255 : sample.At(x, y)[3]);
      }
  }
}

TEST_F(PngTest, FilesAreWrittenIntoExistingFoldersAndReadBack) {
  std::string error;
  const auto file = dataDir / "picture.png";
  ASSERT_TRUE(engine::WritePng(file, Sample(), error)) << error;
  engine::Image back;
  ASSERT_TRUE(engine::ReadPng(file, back, error)) << error;
  EXPECT_EQ(back.rgba, Sample().rgba);
  // Writing does not create folders: a missing parent makes it fail.
  EXPECT_FALSE(engine::WritePng(dataDir / "no-such-folder" / "picture.png", Sample(), error));
  EXPECT_FALSE(engine::ReadPng(dataDir / "missing.png", back, error));
  // The path of the failed write above does not contain this name, so a message left over from it
  // can't satisfy the check.
  EXPECT_NE(error.find("missing.png"), std::string::npos) << error;
}

TEST_F(PngTest, EmptyOrShortImagesAndBrokenBytesAreRefused) {
  std::string bytes, error;
  engine::Image empty;
  EXPECT_FALSE(engine::EncodePng(empty, bytes, error));
  engine::Image shortRows = Sample();
  // Leaves 23 bytes where 3 * 2 * 4 = 24 are needed, so the size no longer matches the width and
  // height.
  shortRows.rgba.pop_back();
  EXPECT_FALSE(engine::EncodePng(shortRows, bytes, error));

  ASSERT_TRUE(engine::EncodePng(Sample(), bytes, error)) << error;
  engine::Image back;
  // Three ways to be broken: no bytes, no signature, and a proper start that breaks off halfway.
  const std::string broken[] = {"", "not a picture at all", bytes.substr(0, bytes.size() / 2)};
  for (const std::string& b : broken) {
    // Emptied each time so that a message found afterwards belongs to this input.
    error.clear();
    EXPECT_FALSE(engine::DecodePng(b, back, error)) << b.size() << " bytes";
    EXPECT_FALSE(error.empty());
  }
  // A truncated file on disk as well: refused, never a crash.
  ASSERT_TRUE(engine::Files::WriteAll(dataDir / "cut.png", bytes.substr(0, bytes.size() - 20)));
  // The closing IEND chunk takes 12 bytes, so a cut of 20 also damages the chunk before it.
  EXPECT_FALSE(engine::ReadPng(dataDir / "cut.png", back, error));
}

}  // namespace
