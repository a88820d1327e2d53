#include "race/items/ShowItemUIService.h"

#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/render/SpriteRenderer.h"
#include "flight/magic/PlayerMagicManager.h"

ENGINE_REGISTER_COMPONENT(ShowItemUIService)

void ShowItemUIService::Fields(engine::Archive& ar) {
  ar("magicItemUIObjectArray", magicItemUIObjectArray);
  ar("broomQuibTr", broomQuibTr);
  ar("broomTr", broomTr);
  ar("tiltHeadIcon", tiltHeadIcon);
  ar("endItemUISize", endItemUISize);
  ar("itemAnimationTime", itemAnimationTime);
  ar("fullTransparentAngle", fullTransparentAngle);
}
void ShowItemUIService::Init(int) {}
void ShowItemUIService::SetLayer(int) {}
void ShowItemUIService::RaceSceneUpdate() {}
void ShowItemUIService::StartRespawning() { isNowRespawning = true; }
void ShowItemUIService::FinishRespawning() { isNowRespawning = false; }
void ShowItemUIService::playerItemUpdate() {}
void ShowItemUIService::UIAnimation(engine::GameObject*) {}
void ShowItemUIService::IconTransparentUpdate() {}
float ShowItemUIService::AlphaForPitch(float) const { return 1.0f; }
void ShowItemUIService::FindPlayerMagicManager() {}
void ShowItemUIService::KillIconTweens() {}
