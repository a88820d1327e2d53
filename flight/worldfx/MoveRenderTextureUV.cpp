/*
 * Start launches one routine, Slide, which finds the material, works out an even step and then
 * plays the wait, slide, wait cycle. Apply is the single way an offset reaches the material, and
 * it keeps the last value in offset, from which the next step is added.
 */
#include "flight/worldfx/MoveRenderTextureUV.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/render/Renderer.h"

using namespace engine;

int MoveRenderTextureUV::StepCount(float durationSecond, float updateSecond) {
  // Zero, negative and NaN values give no steps, so Slide goes from the start offset to the end
  // offset with just the waits.
  if (!(updateSecond > 0.0f) || !(durationSecond > 0.0f)) return 0;
  // Single precision on purpose: 0.3f / 0.1f rounds to exactly 3 here, where a double
  // division of the same floats would give a hair over 3 and a fourth step.
  const float ratio = durationSecond / updateSecond;
  const float steps = std::ceil(ratio);
  // The cap keeps the float within int range when updateSecond is tiny; an infinite ratio also
  // ends here.
  return steps < 1.0e6f ? static_cast<int>(steps) : 1000000;
}

void MoveRenderTextureUV::Apply(Vector2 value) {
  offset = value;
  if (material) material->SetTextureOffset(MainTex, value);
}

void MoveRenderTextureUV::Start() {
  if (!(updateSecond > 0.0f))
    Debug::LogError(Format("MoveRenderTextureUV: updateSecond {0} must be above 0; the offset jumps to its end",
                           updateSecond));
  StartRoutine(Slide());
}

Task<> MoveRenderTextureUV::Slide() {
  if (!material)
    if (auto* r = GetComponent<Renderer>()) material = r->material();
  if (!material) {
    Debug::LogError("MoveRenderTextureUV: no renderer on " + name());
    co_return;
  }
  // Read once before the loop, so that each repeat starts from the original offset and not from
  // where the last one ended.
  defaultOffset = material->GetTextureOffset(MainTex);
  const int count = StepCount(durationSecond, updateSecond);
  const Vector2 step = count > 0 ? (finishOffset - defaultOffset) / static_cast<float>(count) : Vector2{};
  do {
    Apply(defaultOffset);
    co_await DelayScaled(startWaitSecond * 1000.0);
    for (int i = 0; i < count; ++i) {
      Apply(offset + step);
      co_await DelayScaled(updateSecond * 1000.0);
    }
    // Sets the end value exactly, removing the rounding error that the repeated additions leave.
    Apply(finishOffset);
    co_await DelayScaled(finishWaitSecond * 1000.0);
  } while (IsLoop);
  Object::Destroy(this);
}

void MoveRenderTextureUV::Fields(Archive& ar) {
  ar("IsLoop", IsLoop);
  ar("finishOffset", finishOffset);
  ar("startWaitSecond", startWaitSecond);
  ar("finishWaitSecond", finishWaitSecond);
  ar("durationSecond", durationSecond);
  ar("updateSecond", updateSecond);
}

ENGINE_REGISTER_COMPONENT(MoveRenderTextureUV)
