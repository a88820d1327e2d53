#pragma once
// The customisation board's category wheel: each press turns it a quarter, in two halves,
// and moves the page mark to the next category when the first half ends.
#include <vector>

#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/Enum.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Reactive.h"
#include "engine/Tween.h"
#include "engine/render/SpriteRenderer.h"

#define CATEGORY_BUTTON_CATEGORY_MEMBERS(X) X(Broom, 0) X(Accessory, 1) X(Avatar, 2) X(Gallery, 3) X(Count, 4)

class CategoryButton : public engine::Component {
 public:
  ENGINE_ENUM_IN_CLASS(Category, int, CATEGORY_BUTTON_CATEGORY_MEMBERS)

  float rotate180Duration = 1.0f;
  std::vector<engine::SpritePtr> categoryTextures;  // one per category: the wheel's size
  engine::Ref<engine::Transform> categoryIconRoot;
  std::vector<engine::Ref<engine::GameObject>> categoryIcons;
  std::vector<engine::Ref<engine::GameObject>> pageOffs;
  std::vector<engine::Ref<engine::GameObject>> pageOns;
  engine::Vector3 rotateVec;
  engine::ReactiveProperty<int> currentIndex{0};

  void Awake() override { Init(); }
  void OnDestroy() override;
  void Init();
  void Rotate();
  void Reset();

  void Fields(engine::Archive& ar) override;

 private:
  void ShowPage(int index);
  void Turn(std::function<void()> done);
  engine::Subscription indexSubscription_;
  engine::TweenPtr turn_;
};

ENGINE_ENUM_TABLE(CategoryButton::Category, CATEGORY_BUTTON_CATEGORY_MEMBERS)
