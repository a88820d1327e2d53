/*
 * Each frame casts a ray from the player along the light direction stored by the frame before,
 * then moves, tints and scales the shadow from the hit distance. The light is looked up again at
 * the end of each Update, so a light that changes with the scene is picked up.
 */
#include "flight/worldfx/PlayerShadowMeshManager.h"

#include <algorithm>

#include "engine/Find.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/physics/Physics.h"
#include "engine/render/Light.h"

using namespace engine;

void PlayerShadowMeshManager::Start() {
  // A transform assigned in the scene wins; the tag search only fills an empty slot.
  if (!playerTr)
    if (GameObject* player = GameObject::FindWithTag("Player")) playerTr = player->transform();
  if (Transform* shadow = shadowMeshTr.get()) sprite = shadow->gameObject()->GetComponent<SpriteRenderer>();
  sqrMaxDistance = maxDistance * maxDistance;
}

void PlayerShadowMeshManager::Update() {
  Transform* player = playerTr.get();
  Transform* shadow = shadowMeshTr.get();
  if (player && shadow) {
    const Vector3 from = player->position();
    RaycastHit hit;
    // A zero direction (the first frame, before a light was looked up) finds nothing.
    const bool found = sunLightDir.sqrMagnitude() > 0 &&
                       Physics::Raycast(from, sunLightDir, hit, maxDistance, Physics::DefaultRaycastLayers);
    if (found) {
      shadow->SetPosition(hit.point);
      // The fade follows the squared distance. With a maxDistance of 10, a hit 5 units away gives
      // c = 25 / 100 = 0.25, so alpha is 0.8 - 0.25 = 0.55 and the scale is 0.25 * 5 = 1.25.
      const float c = sqrMaxDistance > 0 ? Mathf::Clamp01((hit.point - from).sqrMagnitude() / sqrMaxDistance) : 1.0f;
      if (SpriteRenderer* s = sprite.get()) {
        Color color = shadowColor;
        color.a = MaxAlpha - c;
        s->color = color;
      }
      const float scale = std::max(c * maxShadowScale, minShadowScale);
      shadow->SetLocalScale({scale, scale, scale});
    } else {
      // Zero scale hides the sprite without disabling it; the next hit sets the scale afresh, so
      // nothing has to be restored.
      shadow->SetLocalScale(shadow->localScale() * 0.0f);
    }
  }
  // The direction found now is used from the next frame on.
  Light* light = FindObjectOfType<Light>();
  // With no light in the scene a fixed slanting direction, downwards, stands in.
  sunLightDir = light ? light->transform()->forward() : Vector3{1, -1, 1};
}

void PlayerShadowMeshManager::Fields(Archive& ar) {
  ar("playerTr", playerTr);
  ar("shadowMeshTr", shadowMeshTr);
  ar("maxDistance", maxDistance);
  ar("maxShadowScale", maxShadowScale);
  ar("minShadowScale", minShadowScale);
  ar("shadowColor", shadowColor);
}

ENGINE_REGISTER_COMPONENT(PlayerShadowMeshManager)
