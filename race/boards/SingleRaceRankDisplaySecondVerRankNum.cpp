/*
 * Shows the picture of a placing and pulses its scale. Init finds the renderer RankSetting draws
 * to, and each RankSetting call replaces the pulse of the call before.
 */
#include "race/boards/SingleRaceRankDisplaySecondVerRankNum.h"

#include <algorithm>
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Transform.h"

ENGINE_REGISTER_COMPONENT(SingleRaceRankDisplaySecondVerRankNum)

void SingleRaceRankDisplaySecondVerRankNum::Fields(engine::Archive& ar) { ar("spriteArray", spriteArray); }

void SingleRaceRankDisplaySecondVerRankNum::Init() {
  spriteRenderer = gameObject()->GetComponent<engine::SpriteRenderer>();
  if (!spriteRenderer) engine::Debug::LogWarning("SingleRaceRankDisplaySecondVerRankNum.Init: no sprite renderer");
}

void SingleRaceRankDisplaySecondVerRankNum::RankSetting(int rank, bool isRankUp) {
  if (spriteRenderer && !spriteArray.empty()) {
    // With four pictures, rank 6 shows the fourth, at index 3. The empty check above keeps the
    // clamp's upper bound from falling below its lower one.
    const int r = std::clamp(rank, 1, static_cast<int>(spriteArray.size()));
    spriteRenderer->sprite = spriteArray[static_cast<size_t>(r - 1)];
  }
  // A pulse still running would write the same scale as the new one.
  if (pulse_) pulse_->tween()->Kill();
  // A better placing swells to 1.0 and any other shrinks to 0.6; both then settle at 0.8.
  const float a = isRankUp ? 1.0f : 0.6f;
  engine::Ref<engine::GameObject> self = gameObject();
  auto scaleTo = [self](float s, float seconds) {
    return engine::Tweens::To([self] { return self ? self->transform()->localScale() : engine::Vector3(); },
                              [self](engine::Vector3 v) {
                                if (self) self->transform()->SetLocalScale(v);
                              },
                              engine::Vector3(s, s, 0.0f), seconds);
  };
  pulse_.emplace();
  pulse_->Append(scaleTo(a, 0.15f));
  pulse_->Append(scaleTo(0.8f, 0.2f));
  pulse_->tween()->SetLink(this);
}
