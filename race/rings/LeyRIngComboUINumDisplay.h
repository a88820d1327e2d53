#pragma once
// The digits of the ring-combo counter: "×" and up to three digits, with a smaller layout
// from 100 on. Numbers of 1000 and more show as 999.
#include <vector>

#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {
class GameObject;
}

class LeyRIngComboUINumDisplay : public engine::Component {
 public:
  static constexpr int kMaxShown = 999;

  // The ten digit sprites, index = digit.
  std::vector<engine::SpritePtr> numSpriteArray;
  // Ones, tens, hundreds.
  std::vector<engine::Ref<engine::SpriteRenderer>> displayNumSpriteArray;
  engine::Ref<engine::GameObject> multiplicationSymbol;
  engine::Ref<engine::GameObject> allObjectParent;
  engine::Vector3 multiplicationSymbolInUnder100Positionin{-0.434f, -0.069f, 0.0f};
  engine::Vector3 multiplicationSymbolInOver100Positionin{-0.877f, -0.069f, 0.0f};
  engine::Vector3 allObjectParentInUnder100Scale{1.0f, 1.0f, 1.0f};
  engine::Vector3 allObjectParentInOver100Scale{0.8f, 0.8f, 0.8f};
  engine::Vector3 allObjectParentInUnder100Position{0.0f, 0.0f, 0.0f};
  engine::Vector3 allObjectParentInOver100Position{0.15f, 0.0f, 0.0f};

  void SetNum(int num);
  // The sprite of a digit (nullptr when there is none).
  engine::SpritePtr GetNumSprite(int digit) const;

  void Fields(engine::Archive& ar) override;
};
