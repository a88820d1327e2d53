/*
 * Keeps no colour of its own: reads and writes go to the renderer looked up in Start, and without
 * one reads give white and writes are dropped.
 */
#pragma once
// A colour shown on its own sprite renderer.
#include "engine/Component.h"
#include "engine/render/SpriteRenderer.h"

class ColorSwatch : public engine::Component {
 public:
  engine::Ref<engine::SpriteRenderer> Sprite;

  engine::Color Color() const { return Sprite ? Sprite->color : engine::Color::white(); }
  void SetColor(engine::Color c) {
    if (Sprite) Sprite->color = c;
  }

  void Start() override { Sprite = GetComponent<engine::SpriteRenderer>(); }
};
