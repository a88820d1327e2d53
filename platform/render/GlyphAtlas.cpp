#include "platform/render/GlyphAtlas.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <epoxy/gl.h>
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <array>

namespace platform {

struct GlyphAtlas::Faces {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  hb_font_t* font = nullptr;
  hb_buffer_t* buffer = nullptr;
  ~Faces() {
    if (buffer) hb_buffer_destroy(buffer);
    if (font) hb_font_destroy(font);
    if (face) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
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
  for (const char* f : kFaces)
    if (std::filesystem::is_regular_file(f, ec)) return f;
  return {};
}

std::unique_ptr<GlyphAtlas> GlyphAtlas::Open(const std::filesystem::path& font, std::string& error) {
  std::unique_ptr<GlyphAtlas> atlas(new GlyphAtlas());
  atlas->faces_ = std::make_unique<Faces>();
  Faces& f = *atlas->faces_;
  if (FT_Init_FreeType(&f.library) != 0) {
    error = "FreeType could not start";
    return nullptr;
  }
  if (FT_New_Face(f.library, font.c_str(), 0, &f.face) != 0) {
    error = "the font " + font.string() + " cannot be read";
    return nullptr;
  }
  FT_Set_Pixel_Sizes(f.face, 0, kPixelsPerEm);
  f.font = hb_ft_font_create_referenced(f.face);
  f.buffer = hb_buffer_create();
  atlas->pixels_.assign(static_cast<size_t>(kAtlasSize) * kAtlasSize, 0);
  glGenTextures(1, &atlas->texture_);
  glBindTexture(GL_TEXTURE_2D, atlas->texture_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kAtlasSize, kAtlasSize, 0, GL_RED, GL_UNSIGNED_BYTE, atlas->pixels_.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return atlas;
}

GlyphAtlas::~GlyphAtlas() {
  if (texture_) glDeleteTextures(1, &texture_);
}

const Glyph& GlyphAtlas::Get(char32_t character) {
  auto it = glyphs_.find(character);
  if (it != glyphs_.end()) return it->second;
  return glyphs_.emplace(character, Rasterise(character)).first->second;
}

Glyph GlyphAtlas::Rasterise(char32_t character) {
  Faces& f = *faces_;
  Glyph g;
  hb_buffer_clear_contents(f.buffer);
  const uint32_t cp = static_cast<uint32_t>(character);
  hb_buffer_add_utf32(f.buffer, &cp, 1, 0, 1);
  hb_buffer_guess_segment_properties(f.buffer);
  hb_shape(f.font, f.buffer, nullptr, 0);
  unsigned count = 0;
  hb_glyph_info_t* info = hb_buffer_get_glyph_infos(f.buffer, &count);
  hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(f.buffer, &count);
  if (count == 0 || info[0].codepoint == 0) {
    g.missing = true;
    return g;
  }
  // HarfBuzz's positions are in 26.6 fixed point at the face's pixel size.
  g.advance = static_cast<float>(pos[0].x_advance) / 64.0f / kPixelsPerEm;
  if (FT_Load_Glyph(f.face, info[0].codepoint, FT_LOAD_RENDER) != 0) return g;
  const FT_Bitmap& bm = f.face->glyph->bitmap;
  const int w = static_cast<int>(bm.width), h = static_cast<int>(bm.rows);
  if (w == 0 || h == 0) return g;
  if (penX_ + w + 1 > kAtlasSize) {
    penX_ = 1;
    penY_ += rowHeight_ + 1;
    rowHeight_ = 0;
  }
  if (penY_ + h + 1 > kAtlasSize) {
    full_ = true;
    return g;
  }
  for (int y = 0; y < h; ++y)
    std::copy_n(bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch, w,
                pixels_.begin() + static_cast<ptrdiff_t>(penY_ + y) * kAtlasSize + penX_);
  const float em = static_cast<float>(kPixelsPerEm);
  g.drawn = true;
  g.left = static_cast<float>(f.face->glyph->bitmap_left) / em;
  g.bottom = static_cast<float>(f.face->glyph->bitmap_top - h) / em;
  g.width = static_cast<float>(w) / em;
  g.height = static_cast<float>(h) / em;
  g.u0 = static_cast<float>(penX_) / kAtlasSize;
  g.u1 = static_cast<float>(penX_ + w) / kAtlasSize;
  g.v0 = static_cast<float>(penY_) / kAtlasSize;
  g.v1 = static_cast<float>(penY_ + h) / kAtlasSize;
  penX_ += w + 1;
  rowHeight_ = std::max(rowHeight_, h);
  dirty_ = true;
  return g;
}

void GlyphAtlas::Upload() {
  if (!dirty_) return;
  glBindTexture(GL_TEXTURE_2D, texture_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kAtlasSize, kAtlasSize, GL_RED, GL_UNSIGNED_BYTE, pixels_.data());
  dirty_ = false;
}

}  // namespace platform
