/*
 * Sets the texture offset from the total game time and not by adding up frames, so the scroll does
 * not depend on frame rate: at 3 seconds a speed of 0.5 gives 1.5.
 */
#include "flight/worldfx/ScrollUV.h"

#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/render/Renderer.h"

using namespace engine;

void ScrollUV::Update() {
  auto* renderer = GetComponent<Renderer>();
  if (!renderer) return;
  const float t = Time::time();
  renderer->material()->SetTextureOffset("_MainTex", {t * ScrollX, t * ScrollY});
}

void ScrollUV::Fields(Archive& ar) {
  ar("ScrollX", ScrollX);
  ar("ScrollY", ScrollY);
}

ENGINE_REGISTER_COMPONENT(ScrollUV)
