/*
 * Turns text into positioned glyph pictures held in one single-channel texture. Shape splits a
 * line into runs by face, lets HarfBuzz choose and place the glyphs, and has RasteriseIndex draw
 * each new one with FreeType into the pixel copy in memory. Get takes the same path for a single
 * character and caches the result separately. Upload then sends changed pixels to the texture, so
 * it must run after shaping and before drawing. Sizes and positions are in ems, so callers scale
 * them by their text size.
 */
#include "platform/render/GlyphAtlas.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <epoxy/gl.h>
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <array>

#include "engine/Log.h"

namespace platform {

// The Japanese face draws everything; a Latin face, where one is installed, sets the Latin
// runs with its kerning (the Japanese faces carry none).
struct GlyphAtlas::Faces {
  // Plain handles without ownership: copying a Face duplicates nothing, and the Faces destructor
  // releases them.
  struct Face {
    FT_Face face = nullptr;
    hb_font_t* font = nullptr;
  };
  FT_Library library = nullptr;
  std::vector<Face> faces;  // [0] Japanese, [1] Latin if any
  hb_buffer_t* buffer = nullptr;
  // The order matters: fonts hold references to their faces, and faces belong to the library,
  // which therefore goes last.
  ~Faces() {
    if (buffer) hb_buffer_destroy(buffer);
    for (Face& f : faces) {
      if (f.font) hb_font_destroy(f.font);
      if (f.face) FT_Done_Face(f.face);
    }
    if (library) FT_Done_FreeType(library);
  }
  bool Add(const std::filesystem::path& file) {
    Face f;
    if (FT_New_Face(library, file.c_str(), 0, &f.face) != 0) return false;
    // The size must be set before the HarfBuzz font is created, since that font takes its scale
    // from the face.
    FT_Set_Pixel_Sizes(f.face, 0, kPixelsPerEm);
    f.font = hb_ft_font_create_referenced(f.face);
    faces.push_back(f);
    return true;
  }
  // Which face sets a character: Latin letters, digits and punctuation the Latin face has.
  int FaceFor(char32_t c) const {
    // The cutoff keeps Japanese text with the first face even if the Latin one has a glyph for it:
    // U+3042 stays there, while an A moves to the Latin face when it has one.
    if (faces.size() > 1 && c < 0x2000 && FT_Get_Char_Index(faces[1].face, c) != 0) return 1;
    return 0;
  }
};

std::filesystem::path GlyphAtlas::FindFont() {
  // Debian's packaged faces that cover a Japanese line without a missing glyph.
  static const std::array<const char*, 4> kFaces = {
      "/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf",
      "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf",
      "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
      "/usr/share/fonts/truetype/fonts-japanese-gothic.ttf",
  };
  std::error_code ec;
  // The first file present wins, so the order is the preference. The error_code form makes a
  // failed lookup count as absent instead of throwing, and an empty path means none was found.
  for (const char* f : kFaces)
    if (std::filesystem::is_regular_file(f, ec)) return f;
  return {};
}

std::filesystem::path GlyphAtlas::FindLatinFont() {
  static const std::array<const char*, 2> kFaces = {
      "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
      "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf",
  };
  std::error_code ec;
  for (const char* f : kFaces)
    if (std::filesystem::is_regular_file(f, ec)) return f;
  return {};
}

// Needs a current GL context for the texture. The first face must load; failing to load the Latin
// one only costs kerning.
std::unique_ptr<GlyphAtlas> GlyphAtlas::Open(const std::filesystem::path& font, std::string& error,
                                             const std::filesystem::path& latin) {
  std::unique_ptr<GlyphAtlas> atlas(new GlyphAtlas());
  atlas->faces_ = std::make_unique<Faces>();
  Faces& f = *atlas->faces_;
  if (FT_Init_FreeType(&f.library) != 0) {
    error = "FreeType could not start";
    return nullptr;
  }
  if (!f.Add(font)) {
    error = "the font " + font.string() + " cannot be read";
    return nullptr;
  }
  // Without the Latin face the Japanese one sets every run, unkerned.
  if (!latin.empty() && !f.Add(latin))
    engine::Debug::LogWarning("[Render] the Latin font " + latin.string() + " cannot be read: Latin text is not kerned");
  f.buffer = hb_buffer_create();
  atlas->pixels_.assign(static_cast<size_t>(kAtlasSize) * kAtlasSize, 0);
  glGenTextures(1, &atlas->texture_);
  glBindTexture(GL_TEXTURE_2D, atlas->texture_);
  // Rows are single bytes per texel, so GL must not assume its default four-byte row alignment.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kAtlasSize, kAtlasSize, 0, GL_RED, GL_UNSIGNED_BYTE, atlas->pixels_.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return atlas;
}

bool GlyphAtlas::kerned() const { return faces_->faces.size() > 1; }

GlyphAtlas::~GlyphAtlas() {
  if (texture_) glDeleteTextures(1, &texture_);
}

const Glyph& GlyphAtlas::Get(char32_t character) {
  auto it = glyphs_.find(character);
  if (it != glyphs_.end()) return it->second;
  return glyphs_.emplace(character, Rasterise(character)).first->second;
}

Glyph GlyphAtlas::Rasterise(char32_t character) {
  std::vector<ShapedGlyph> one;
  // Shaping a string of one character picks the same face and shares the same atlas cell as
  // running text.
  Shape(std::u32string(1, character), one);
  if (one.empty()) {
    Glyph g;
    g.missing = true;
    return g;
  }
  Glyph g = *one[0].glyph;
  // RasteriseIndex leaves the advance unset, so it is taken from the shaping result.
  g.advance = one[0].advance;
  return g;
}

void GlyphAtlas::Shape(const std::u32string& line, std::vector<ShapedGlyph>& out) {
  out.clear();
  if (line.empty()) return;
  Faces& f = *faces_;
  // Dividing by this gives ems: at 32 pixels per em, an advance of 16 pixels arrives as 1024 units
  // and becomes 1024 / 2048 = 0.5.
  const float em = 64.0f * kPixelsPerEm;  // HarfBuzz's positions are 26.6 fixed point pixels
  static const Glyph kMissing = [] {
    Glyph g;
    g.missing = true;
    return g;
  }();
  // Runs of one face each; spaces stay with the run they are in, so a Latin phrase is one run.
  size_t start = 0;
  while (start < line.size()) {
    // The first character decides the run's face. With a Latin face loaded, "AB" followed by a
    // space and a kana gives two runs: the first three characters in face 1, then the kana in face
    // 0.
    const int face = f.FaceFor(line[start]);
    size_t end = start + 1;
    while (end < line.size() && (f.FaceFor(line[end]) == face || (line[end] == U' ' && face == 1))) ++end;
    hb_buffer_clear_contents(f.buffer);
    // The whole line as context, the run as what is shaped: clusters index the line.
    hb_buffer_add_utf32(f.buffer, reinterpret_cast<const uint32_t*>(line.data()), static_cast<int>(line.size()),
                        static_cast<unsigned>(start), static_cast<int>(end - start));
    // Clearing the buffer also dropped the previous run's direction, script and language, so they
    // are worked out afresh for this one.
    hb_buffer_guess_segment_properties(f.buffer);
    hb_shape(f.faces[static_cast<size_t>(face)].font, f.buffer, nullptr, 0);
    unsigned count = 0;
    hb_glyph_info_t* info = hb_buffer_get_glyph_infos(f.buffer, &count);
    hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(f.buffer, &count);
    for (unsigned i = 0; i < count; ++i) {
      ShapedGlyph s;
      s.cluster = static_cast<int>(info[i].cluster);
      s.x = static_cast<float>(pos[i].x_offset) / em;
      s.y = static_cast<float>(pos[i].y_offset) / em;
      s.advance = static_cast<float>(pos[i].x_advance) / em;
      // Glyph index 0 is the font's placeholder for a character it lacks. It is marked missing
      // rather than drawn, but keeps its advance.
      if (info[i].codepoint == 0) {
        s.glyph = &kMissing;
      } else {
        // Glyph indices are numbered per face, so the face goes into the upper 32 bits: index 36
        // of face 1 cannot collide with index 36 of face 0.
        const auto key = static_cast<unsigned long long>(face) << 32 | info[i].codepoint;
        auto it = byIndex_.find(key);
        if (it == byIndex_.end()) it = byIndex_.emplace(key, RasteriseIndex(face, info[i].codepoint)).first;
        s.glyph = &it->second;  // node-based: stays valid as the table grows
      }
      out.push_back(s);
    }
    start = end;
  }
}

Glyph GlyphAtlas::RasteriseIndex(int face, unsigned index) {
  FT_Face ft = faces_->faces[static_cast<size_t>(face)].face;
  Glyph g;
  if (FT_Load_Glyph(ft, index, FT_LOAD_RENDER) != 0) return g;
  const FT_Bitmap& bm = ft->glyph->bitmap;
  const int w = static_cast<int>(bm.width), h = static_cast<int>(bm.rows);
  // A space has no bitmap; it takes no room in the atlas and stays undrawn.
  if (w == 0 || h == 0) return g;
  // Glyphs fill rows from left to right. One that does not fit starts a new row below the tallest
  // glyph of the current one, with a one-texel gap so that linear filtering does not pick up a
  // neighbour.
  if (penX_ + w + 1 > kAtlasSize) {
    penX_ = 1;
    penY_ += rowHeight_ + 1;
    rowHeight_ = 0;
  }
  // With no height left the glyph stays undrawn and full_ records it; glyphs already placed keep
  // their cells.
  if (penY_ + h + 1 > kAtlasSize) {
    full_ = true;
    return g;
  }
  // Source rows are pitch bytes apart and may be padded, while atlas rows are kAtlasSize apart, so
  // each row is copied separately.
  for (int y = 0; y < h; ++y)
    std::copy_n(bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch, w,
                pixels_.begin() + static_cast<ptrdiff_t>(penY_ + y) * kAtlasSize + penX_);
  const float em = static_cast<float>(kPixelsPerEm);
  g.drawn = true;
  g.left = static_cast<float>(ft->glyph->bitmap_left) / em;
  // bitmap_top measures from the baseline up to the top row: a top of 20 with 26 rows puts the
  // bottom 6 pixels below the baseline.
  g.bottom = static_cast<float>(ft->glyph->bitmap_top - h) / em;
  g.width = static_cast<float>(w) / em;
  g.height = static_cast<float>(h) / em;
  g.u0 = static_cast<float>(penX_) / kAtlasSize;
  g.u1 = static_cast<float>(penX_ + w) / kAtlasSize;
  // Rows were copied top first, so v0 is the glyph's top edge and v1 its bottom.
  g.v0 = static_cast<float>(penY_) / kAtlasSize;
  g.v1 = static_cast<float>(penY_ + h) / kAtlasSize;
  penX_ += w + 1;
  rowHeight_ = std::max(rowHeight_, h);
  dirty_ = true;
  return g;
}

void GlyphAtlas::Upload() {
  // Several new glyphs share one upload of the whole atlas, and a frame without new ones costs
  // nothing.
  if (!dirty_) return;
  glBindTexture(GL_TEXTURE_2D, texture_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kAtlasSize, kAtlasSize, GL_RED, GL_UNSIGNED_BYTE, pixels_.data());
  dirty_ = false;
}

}  // namespace platform
