/*
 * Turns the rings about the y axis each frame, scaled by frame time; a factor of 0.5 gives 15
 * degrees per second.
 */
#include "room/broomview/PassiveSkillView.h"

#include "engine/Registry.h"
#include "engine/Time.h"

void PassiveSkillView::Update() {
  const float dt = engine::Time::deltaTime();
  for (size_t i = 0; i < decoRings.size() && i < rotateSpeeds.size(); ++i)
    if (auto* ring = decoRings[i].get()) ring->Rotate(RotateVec3 * (dt * rotateSpeeds[i]));
}

ENGINE_REGISTER_COMPONENT(PassiveSkillView)
