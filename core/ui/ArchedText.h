#pragma once
// Bends the text mesh beside it along a curve: each visible character is rotated to the
// curve's slope at its place and the characters are laid one after another along the
// tangents, keeping the distances they had in the straight text. Recomputed only when the
// text mesh reports changed properties.
#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/Enum.h"
#include "engine/animation/AnimationCurve.h"
#include "engine/render/TextMesh.h"

#define ARCHED_TEXT_V_ALIGNMENT_MEMBERS(X) X(Base, 0) X(Top, 1) X(Bottom, 2)

class ArchedText : public engine::Component {
 public:
  ENGINE_ENUM_IN_CLASS(TextVAlignment, int, ARCHED_TEXT_V_ALIGNMENT_MEMBERS)

  TextVAlignment vAlignment = TextVAlignment::Base;
  engine::TextAlignment hAlignment = engine::TextAlignment::Left;
  engine::AnimationCurve vertexCurve{engine::Keyframe(0, 0), engine::Keyframe(0.5f, 0.25f), engine::Keyframe(1, 0)};

  void Awake() override;
  void Update() override;
  // Bends the current text now.
  void Bend();
  void Fields(engine::Archive& ar) override;

 private:
  engine::Ref<engine::TextMesh> textComponent;
};

ENGINE_ENUM_TABLE(ArchedText::TextVAlignment, ARCHED_TEXT_V_ALIGNMENT_MEMBERS)
