#pragma once
// What a menu button holds: its highlight sprite, the collider the pointer hits and its label.
#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/physics/Collider.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"

class MenuButton : public engine::Component {
 public:
  engine::Ref<engine::SpriteRenderer> onImageSprite;
  engine::Ref<engine::Collider> buttonCollider;
  engine::Ref<engine::TextMesh> text;

  engine::SpriteRenderer* OnImageSprite() const { return onImageSprite.get(); }
  engine::Collider* ButtonCollider() const { return buttonCollider.get(); }
  void Fields(engine::Archive& ar) override {
    ar("onImageSprite", onImageSprite);
    ar("buttonCollider", buttonCollider);
    ar("text", text);
  }
};
