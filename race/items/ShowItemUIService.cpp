#include "race/items/ShowItemUIService.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "flight/magic/PlayerMagicManager.h"
#include "race/items/IngameBroomObject.h"

ENGINE_REGISTER_COMPONENT(ShowItemUIService)

using namespace engine;

namespace {

constexpr const char* kSeatTag = "Broom/QuibPosition";

void SetLayerDeep(GameObject* go, int layer) {
  go->VisitHierarchy(true, [layer](GameObject* g) {
    g->SetLayer(layer);
    return true;
  });
}

// How the icon tweens read and write the icon's scale and height.
auto ScaleOf(Ref<Transform> target) {
  return [target] { return target ? target->localScale() : Vector3{}; };
}
auto SetScaleOf(Ref<Transform> target) {
  return [target](Vector3 v) {
    if (target) target->SetLocalScale(v);
  };
}
auto HeightOf(Ref<Transform> target) {
  return [target] { return target ? target->localPosition().y : 0.0f; };
}
auto SetHeightOf(Ref<Transform> target) {
  return [target](float y) {
    if (!target) return;
    Vector3 p = target->localPosition();
    p.y = y;
    target->SetLocalPosition(p);
  };
}

}  // namespace

void ShowItemUIService::Fields(Archive& ar) {
  ar("magicItemUIObjectArray", magicItemUIObjectArray);
  ar("broomQuibTr", broomQuibTr);
  ar("broomTr", broomTr);
  ar("tiltHeadIcon", tiltHeadIcon);
  ar("endItemUISize", endItemUISize);
  ar("itemAnimationTime", itemAnimationTime);
  ar("fullTransparentAngle", fullTransparentAngle);
}

void ShowItemUIService::FindPlayerMagicManager() {
  GameObject* player = GameObject::FindWithTag("Player");
  playerMagicManager = player ? player->GetComponent<PlayerMagicManager>() : nullptr;
}

void ShowItemUIService::Init(int iconLayer) {
  tweens_.reserve(4);  // an icon's two moves and their second halves
  FindPlayerMagicManager();
  if (!playerMagicManager) Debug::LogWarning("ShowItemUIService: no PlayerMagicManager on the player yet");
  // The seat is on the race broom, which the race creates at its set-up: without a designer's
  // reference, take the seat the player's broom tagged, and that broom.
  if (!broomQuibTr)
    if (GameObject* seat = GameObject::FindWithTag(kSeatTag)) broomQuibTr = seat->transform();
  if (!broomTr && broomQuibTr)
    if (auto* broom = broomQuibTr->gameObject()->GetComponentInParent<IngameBroomObject>()) broomTr = broom->transform();
  if (!broomQuibTr) Debug::LogWarning("ShowItemUIService: no broom seat; item icons stay where they are");
  if (Camera* cam = Camera::main()) cameraTransform = cam->transform();
  lastMagicID = 0;
  transparentMagnitude = fullTransparentAngle > 0.0f ? 1.0f / fullTransparentAngle : 0.0f;
  // The icons ride on the seat, so their pop-up heights are heights above it.
  for (const Ref<GameObject>& icon : magicItemUIObjectArray) {
    if (!icon) continue;
    if (broomQuibTr) {
      icon->transform()->SetParent(broomQuibTr.get(), false);
      icon->transform()->SetLocalPosition({});
    }
    icon->SetActive(false);
  }
  if (tiltHeadIcon && broomQuibTr) {
    tiltHeadIcon->transform()->SetParent(broomQuibTr.get(), false);
    tiltHeadIcon->transform()->SetLocalPosition({});
  }
  SetLayer(iconLayer);
}

void ShowItemUIService::SetLayer(int layer) {
  for (const Ref<GameObject>& icon : magicItemUIObjectArray)
    if (icon) SetLayerDeep(icon.get(), layer);
  if (tiltHeadIcon) SetLayerDeep(tiltHeadIcon.get(), layer);
}

void ShowItemUIService::RaceSceneUpdate() {
  if (!playerMagicManager) FindPlayerMagicManager();
  playerItemUpdate();
  if (nowSpriteRenderer) IconTransparentUpdate();
}

void ShowItemUIService::playerItemUpdate() {
  if (!playerMagicManager) return;
  const int h = playerMagicManager->hasItemID;
  if (h == lastMagicID) {
    if (isNowRespawning) {
      if (tiltHeadIcon && broomQuibTr) tiltHeadIcon->transform()->SetPosition(broomQuibTr->position());
    } else {
      isPlayUIAnimation = false;
    }
    return;
  }
  const auto iconOf = [this](int id) -> GameObject* {
    if (id < 0 || id >= static_cast<int>(magicItemUIObjectArray.size())) return nullptr;
    return magicItemUIObjectArray[static_cast<size_t>(id)].get();
  };
  if (GameObject* old = iconOf(lastMagicID)) old->SetActive(false);
  GameObject* icon = iconOf(h);
  nowSpriteRenderer = icon ? icon->GetComponentInChildren<SpriteRenderer>(true) : nullptr;
  if (icon) UIAnimation(icon);
  else Debug::LogWarning("ShowItemUIService: no icon for item " + std::to_string(h));
  lastMagicID = h;
}

void ShowItemUIService::KillIconTweens() {
  for (const TweenPtr& t : tweens_)
    if (t) t->Kill();
  tweens_.clear();
}

void ShowItemUIService::UIAnimation(GameObject* icon) {
  // One icon animates at a time: the tweens of the icon before stop with it. The tweens are
  // linked to this service and reach the icon through a handle.
  KillIconTweens();
  isPlayUIAnimation = true;
  icon->SetActive(true);
  Transform* t = icon->transform();
  if (broomQuibTr) t->SetPosition(broomQuibTr->position());
  t->SetLocalScale({0, 0, 0});
  const Vector3 s{endItemUISize, endItemUISize, endItemUISize};
  const float T = itemAnimationTime;
  Ref<Transform> target(t);
  // The second half of each move is started by the first: its callback holds only the icon's
  // handle and the numbers, so it fits in the tween.
  TweenPtr grow = Tweens::To(ScaleOf(target), SetScaleOf(target), s * 1.2f, T * 0.5f);
  grow->SetLink(this);
  grow->OnComplete([this, target, s, T] {
    TweenPtr settle = Tweens::To(ScaleOf(target), SetScaleOf(target), s, T * 0.5f);
    settle->SetEase(Ease::Linear).SetLink(this);
    tweens_.push_back(settle);
  });
  TweenPtr rise = Tweens::To(HeightOf(target), SetHeightOf(target), 0.3f, T * 0.2f);
  rise->SetEase(Ease::Linear).SetLink(this);
  rise->OnComplete([this, target, T] {
    TweenPtr sink = Tweens::To(HeightOf(target), SetHeightOf(target), 0.1f, T * 0.5f);
    sink->SetEase(Ease::Linear).SetLink(this);
    tweens_.push_back(sink);
  });
  tweens_.push_back(grow);
  tweens_.push_back(rise);
}

float ShowItemUIService::AlphaForPitch(float pitchX) const {
  if (isNowRespawning) return 0.0f;
  const float b = 360.0f - pitchX;
  if (b > 270.0f) return 1.0f;
  if (b > fullTransparentAngle) return 0.0f;
  return 1.0f - b * transparentMagnitude;
}

void ShowItemUIService::IconTransparentUpdate() {
  const float pitch = broomTr ? broomTr->localEulerAngles().x : 0.0f;
  nowSpriteRenderer->SetAlpha(AlphaForPitch(pitch));
}

void ShowItemUIService::StartRespawning() {
  isNowRespawning = true;
  if (tiltHeadIcon) tiltHeadIcon->SetActive(true);
}

void ShowItemUIService::FinishRespawning() {
  isNowRespawning = false;
  if (tiltHeadIcon) tiltHeadIcon->SetActive(false);
}
