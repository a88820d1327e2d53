#pragma once
// Glyphs of one font face rasterised on demand into a single-channel atlas texture, for the
// text meshes. HarfBuzz shapes a line into glyphs with their advances and kerning (and picks
// the face's glyph for each character); FreeType draws them. Metrics are in ems so the caller
// scales them to its font size.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>
#include <vector>

namespace platform {

struct Glyph {
  bool drawn = false;          // false: nothing to draw (a space, a missing glyph)
  bool missing = false;        // the face has no glyph for the character
  float advance = 0;           // em
  float left = 0, bottom = 0;  // em, from the pen on the baseline
  float width = 0, height = 0; // em
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // atlas coordinates (v0 at the glyph's top)
};

// One glyph of a shaped line: which of the line's characters it draws (the first of its
// cluster), where it sits from the pen and how far it moves the pen, in ems.
struct ShapedGlyph {
  const Glyph* glyph = nullptr;
  int cluster = 0;
  float x = 0, y = 0;
  float advance = 0;
};

class GlyphAtlas {
 public:
  static constexpr int kPixelsPerEm = 48;
  static constexpr int kAtlasSize = 2048;

  // The first of the packaged faces with Japanese glyphs that is installed, or "" (the
  // caller logs it and draws no text).
  static std::filesystem::path FindFont();
  // A packaged Latin face with kerning, or "" (the Japanese face then sets Latin text too).
  static std::filesystem::path FindLatinFont();
  // nullptr with the reason when the face cannot be read (a Latin face that cannot be read is
  // logged and left out). Needs a current GL context.
  static std::unique_ptr<GlyphAtlas> Open(const std::filesystem::path& font, std::string& error,
                                          const std::filesystem::path& latin = FindLatinFont());
  // Latin runs are set by a Latin face with its kerning.
  bool kerned() const;
  ~GlyphAtlas();
  GlyphAtlas(const GlyphAtlas&) = delete;
  GlyphAtlas& operator=(const GlyphAtlas&) = delete;

  // Rasterised on first use; uploads to the atlas texture happen in Upload().
  const Glyph& Get(char32_t character);
  // The line shaped as the face sets it (kerning, ligatures, proportional widths); `out` is
  // refilled. A character the face lacks is a glyph marked missing.
  void Shape(const std::u32string& line, std::vector<ShapedGlyph>& out);
  // Sends glyphs drawn since the last call to the GL texture.
  void Upload();
  unsigned texture() const { return texture_; }
  int glyphCount() const { return static_cast<int>(glyphs_.size()); }

 private:
  GlyphAtlas() = default;
  Glyph Rasterise(char32_t character);
  // Glyph `index` of face `face` drawn into the atlas (advance left to the caller).
  Glyph RasteriseIndex(int face, unsigned index);

  struct Faces;
  std::unique_ptr<Faces> faces_;
  unsigned texture_ = 0;
  std::vector<std::uint8_t> pixels_;
  bool dirty_ = false;
  int penX_ = 1, penY_ = 1, rowHeight_ = 0;
  bool full_ = false;
  std::unordered_map<char32_t, Glyph> glyphs_;
  std::unordered_map<unsigned long long, Glyph> byIndex_;  // face << 32 | glyph index
};

}  // namespace platform
