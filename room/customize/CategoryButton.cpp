/*
 * Turns an icon wheel through two chained tweens and keeps the page marks in step with
 * currentIndex. Rotate starts the first Turn, whose completion advances the index and starts the
 * second; the subscription made in Init carries index changes to ShowPage. Reset ends the motion
 * and goes back to page 0.
 */
#include "room/customize/CategoryButton.h"

#include "engine/Registry.h"
#include "engine/Transform.h"

void CategoryButton::Init() {
  // Dropping the old subscription first lets Init be called again after Awake.
  indexSubscription_.Dispose();
  indexSubscription_ = currentIndex.Subscribe([this](const int& index) { ShowPage(index); });
}

void CategoryButton::OnDestroy() {
  indexSubscription_.Dispose();
  if (turn_) turn_->Kill();
}

void CategoryButton::ShowPage(int index) {
  // Both lists go to the unselected look first, so an index outside them leaves no page marked.
  for (auto& off : pageOffs)
    if (off) off->SetActive(true);
  for (auto& on : pageOns)
    if (on) on->SetActive(false);
  if (index >= 0 && index < static_cast<int>(pageOffs.size()) && pageOffs[static_cast<size_t>(index)])
    pageOffs[static_cast<size_t>(index)]->SetActive(false);
  if (index >= 0 && index < static_cast<int>(pageOns.size()) && pageOns[static_cast<size_t>(index)])
    pageOns[static_cast<size_t>(index)]->SetActive(true);
}

void CategoryButton::Turn(std::function<void()> done) {
  // rotateVec holds the running target, not the icon's present angle: from 0, one Rotate goes to
  // 90 and then to 180.
  rotateVec.y += 90;
  engine::Ref<engine::Transform> root = categoryIconRoot;
  const engine::Quaternion to = engine::Quaternion::Euler(rotateVec);
  turn_ = engine::Tweens::To([root] { return root ? root->localRotation() : engine::Quaternion::identity(); },
                             [root](engine::Quaternion q) {
                               if (root) root->SetLocalRotation(q);
                             },
                             to, rotate180Duration / 2);
  turn_->SetEase(engine::Ease::Linear).SetLink(this);
  if (done) turn_->OnComplete(std::move(done));
}

void CategoryButton::Rotate() {
  Turn([this] {
    // With 4 textures, index 3 wraps to (3 + 1) % 4 = 0. An empty list skips the step, since a
    // remainder by 0 is undefined.
    const int count = static_cast<int>(categoryTextures.size());
    if (count > 0) currentIndex.SetValue((currentIndex.Value() + 1) % count);
    Turn(nullptr);
  });
}

void CategoryButton::Reset() {
  // A tween left alive would write its own rotation over the identity set below.
  if (turn_) turn_->Kill();
  rotateVec = {};
  currentIndex.SetValue(0);
  if (auto* root = categoryIconRoot.get()) root->SetLocalRotation(engine::Quaternion::identity());
}

void CategoryButton::Fields(engine::Archive& ar) {
  ar("rotate180Duration", rotate180Duration);
  ar("categoryTextures", categoryTextures);
  ar("categoryIconRoot", categoryIconRoot);
  ar("categoryIcons", categoryIcons);
  ar("pageOffs", pageOffs);
  ar("pageOns", pageOns);
}

ENGINE_REGISTER_COMPONENT(CategoryButton)
