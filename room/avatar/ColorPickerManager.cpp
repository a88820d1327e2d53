/*
 * Computes a hue and brightness spectrum pixel by pixel and hands it to the sprite renderer when
 * the component starts.
 */
#include "room/avatar/ColorPickerManager.h"

#include <algorithm>

#include "engine/Registry.h"
#include "engine/render/TextureSprite.h"

ENGINE_REGISTER_COMPONENT(ColorPickerManager)

namespace {
// Full strength is 256, not 255, so 255 gives about 0.996. Sums outside 0 to 256 are cut off at
// the ends.
float Channel(int f) {
  if (f < 0) return 0.0f;
  if (f > 256) return 1.0f;
  return static_cast<float>(f) / 256.0f;
}
}  // namespace

engine::Color ColorPickerManager::SpectrumColor(int x, int y) {
  // Neighbouring primaries cross-fade over 256 columns: x = 128 gives 128, 128, 0 and x = 640
  // gives 128, 0, 128. Column 768 would repeat column 0, which is why the width stops at 767.
  const int r0 = std::max({256 - x, x - 512, 0});
  const int g0 = x < 256 ? x : std::max(512 - x, 0);
  const int b0 = x < 256 ? 0 : (x < 512 ? x - 256 : 768 - x);
  // Row 128 shows the pure hue; other rows shift all three channels equally. At x = 0, y = 255 red
  // is 383, cut to 1, and green and blue are 127, about 0.5.
  const int e = y - 128;
  return {Channel(r0 + e), Channel(g0 + e), Channel(b0 + e), 1.0f};
}

engine::Texture2DPtr ColorPickerManager::CreateSpectrum() {
  auto tex = std::make_shared<engine::Texture2D>(Width, Height, "ColorPickerSpectrum");
  for (int y = 0; y < Height; ++y)
    for (int x = 0; x < Width; ++x) tex->SetPixel(x, y, SpectrumColor(x, y));
  tex->Apply();
  return tex;
}

void ColorPickerManager::Start() {
  spectrum = CreateSpectrum();
  if (engine::SpriteRenderer* r = pickerSprite.get())
    r->sprite = engine::TextureSprite::Create(spectrum, {0, 0, static_cast<float>(Width), static_cast<float>(Height)}, {0, 0});
}
