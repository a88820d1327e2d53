/*
 * Update reads the turn from the player's MagicBroomMove and turns it into one signed value,
 * YawBendRate, which drives both the effect pivot and the orbit speed of the four particle
 * systems. Without that component nothing is changed.
 */
#include "flight/worldfx/PlayerWindEffectBender.h"

#include <algorithm>

#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "flight/move/MagicBroomMove.h"

using namespace engine;

void PlayerWindEffectBender::Start() {
  if (GameObject* player = GameObject::FindWithTag("Player")) magicBroomMove = player->GetComponent<MagicBroomMove>();
}

void PlayerWindEffectBender::Update() {
  MagicBroomMove* move = magicBroomMove.get();
  if (!move) return;
  const float z = move->smoothedZ;
  if (z == 0.0f) {
    // Back towards straight, one frame's time at a time (it steps over zero and back).
    if (YawBendRate > 0) YawBendRate -= Time::deltaTime();
    else YawBendRate += Time::deltaTime();
  } else {
    // The size comes from smoothedZ and the side from the sign of rotationSensitivityPoint. For
    // example, 1.2 with a negative sensitivity is capped to 0.8 and becomes -0.8, which puts the
    // pivot at x = 0.48 and turns it 8 degrees.
    YawBendRate = std::min(z, MaxBend);
    if (move->rotationSensitivityPoint < 0) YawBendRate = -YawBendRate;
  }
  if (GameObject* pivot = EffectPivot.get()) {
    pivot->transform()->SetLocalPosition({-0.6f * YawBendRate, 0, 3});
    pivot->transform()->SetLocalEulerAngles({0, -10.0f * YawBendRate, 0});
  }
  for (const auto& effect : {Low, Mid, High, Dash})
    if (ParticleSystem* ps = effect.get()) ps->velocityOverLifetime.orbitalY = MinMaxCurve(YawBendRate);
}

void PlayerWindEffectBender::Fields(Archive& ar) {
  ar("Low", Low);
  ar("Mid", Mid);
  ar("High", High);
  ar("Dash", Dash);
  ar("EffectPivot", EffectPivot);
}

ENGINE_REGISTER_COMPONENT(PlayerWindEffectBender)
