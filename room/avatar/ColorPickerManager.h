#pragma once
// Draws a 767 x 256 hue and brightness spectrum into its sprite at start: red, green and blue
// peak in turn at columns 0, 256 and 512; rows run from dark at the bottom to light at the top.
#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"

class ColorPickerManager : public engine::Component {
 public:
  static constexpr int Width = 767;
  static constexpr int Height = 256;

  engine::Ref<engine::SpriteRenderer> pickerSprite;
  engine::Texture2DPtr spectrum;

  // The colour of one pixel of the spectrum (row 0 at the bottom).
  static engine::Color SpectrumColor(int x, int y);
  static engine::Texture2DPtr CreateSpectrum();

  void Start() override;
  void Fields(engine::Archive& ar) override { ar("pickerSprite", pickerSprite); }
};
