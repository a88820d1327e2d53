#include "race/course/SingleRacePlayer2ObjectCollision.h"

#include "engine/Archive.h"
#include "engine/Registry.h"
#include "engine/physics/Collider.h"
#include "flight/move/MagicBroomMove.h"
#include "flight/respawn/DecelerationDetection.h"

ENGINE_REGISTER_COMPONENT(SingleRacePlayer2ObjectCollision)

using namespace engine;

void SingleRacePlayer2ObjectCollision::Fields(Archive& ar) {
  ar("magicBM", magicBM);
  ar("decelerationD", decelerationD);
}

void SingleRacePlayer2ObjectCollision::OnTriggerEnter(Collider& other) {}
