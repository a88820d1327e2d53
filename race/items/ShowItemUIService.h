#pragma once
// The icon of the item the player holds, popping up at the mascot's seat on the broom. It
// fades as the broom's nose rises, and gives way to the head-tilt icon while the player is
// carried back after a course-out. Driven by the race scene's per-frame list.
#include <vector>

#include "core/types/SingleRaceUpdateObject.h"
#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Tween.h"
#include "flight/respawn/RespawnIconDisplay.h"

namespace engine {
class GameObject;
class Transform;
class SpriteRenderer;
}  // namespace engine

class PlayerMagicManager;

class ShowItemUIService : public engine::Component, public SingleRaceUpdateObject, public RespawnIconDisplay {
 public:
  // Icons indexed by ItemLot::ITEM value; entry 0 stands for no item.
  std::vector<engine::Ref<engine::GameObject>> magicItemUIObjectArray;
  engine::Ref<engine::Transform> broomQuibTr;
  engine::Ref<engine::Transform> broomTr;
  engine::Ref<engine::GameObject> tiltHeadIcon;
  float endItemUISize = 0.2f;
  float itemAnimationTime = 0.7f;
  float fullTransparentAngle = 50.0f;

  engine::Ref<PlayerMagicManager> playerMagicManager;
  int lastMagicID = 0;
  engine::Ref<engine::SpriteRenderer> nowSpriteRenderer;
  float transparentMagnitude = 0.0f;
  bool isPlayUIAnimation = false;
  bool isNowRespawning = false;
  engine::Ref<engine::Transform> cameraTransform;

  void Fields(engine::Archive& ar) override;

  void Init(int iconLayer);
  void SetLayer(int layer);
  void RaceSceneUpdate() override;
  void StartRespawning() override;
  void FinishRespawning() override;

  void playerItemUpdate();
  void UIAnimation(engine::GameObject* icon);
  void IconTransparentUpdate();
  // The alpha for a broom pitch (local Euler x in degrees, [0, 360)).
  float AlphaForPitch(float pitchX) const;

 private:
  void FindPlayerMagicManager();
  void KillIconTweens();
  std::vector<engine::TweenPtr> tweens_;
};
