/*
 * Switches both lights between a normal and a hovered colour pair, with the enter and exit calls
 * as counterparts and the stay call empty. The materials are filled by Start, so a focus change
 * before it colours nothing.
 */
#pragma once
// The mascot's two-coloured light: another pair of colours while the wand points at a room
// object.
#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/render/Renderer.h"

class QuibLightController : public engine::Component {
 public:
  // The fourth component is equal in both pairs, 0 at the top and 0.3 at the bottom, so hovering
  // leaves it alone.
  static constexpr engine::Color NormalTopColor{0, 0.98f, 1, 0};
  static constexpr engine::Color NormalButtomColor{1, 0.96f, 0.48f, 0.3f};
  static constexpr engine::Color HoveredTopColor{1, 0, 0.7f, 0};
  static constexpr engine::Color HoveredButtomColor{1, 0.55f, 0.22f, 0.3f};
  static constexpr const char* TopColorProperty = "_TopColor";
  // The spelling is part of the key and must match the shader's property.
  static constexpr const char* ButtomColorProperty = "_ButtomColor";

  engine::Ref<engine::SkinnedMeshRenderer> innerLight;
  engine::Ref<engine::SkinnedMeshRenderer> outerLight;
  // Left out of Fields because it is derived from the renderer at run time.
  engine::MaterialPtr innerLightMaterial;
  engine::MaterialPtr outerLightMaterial;

  void Start() override;
  void SetActive(bool active);
  void FocusEnterMyRoomObject() { SetColors(HoveredTopColor, HoveredButtomColor); }
  void FocusStayMyRoomObject() {}
  void FocusExitMyRoomObject() { SetColors(NormalTopColor, NormalButtomColor); }

  void Fields(engine::Archive& ar) override {
    ar("innerLight", innerLight);
    ar("outerLight", outerLight);
  }

 private:
  void SetColors(engine::Color top, engine::Color bottom);
};
