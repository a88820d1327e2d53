#pragma once
// On a timed-hunt ghost's collider object (a direct child of the ghost): the kind the kill
// counts as.
#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/Enum.h"

#define SINGLE_PLAY_HUNT_GHOST_TYPE_MEMBERS(X) X(NORMAL, 0) X(SEEKER, 1)
ENGINE_ENUM(SinglePlayHuntGhostType, int, SINGLE_PLAY_HUNT_GHOST_TYPE_MEMBERS)

class SinglePlayHuntGhostCollider : public engine::Component {
 public:
  SinglePlayHuntGhostType ghostType = SinglePlayHuntGhostType::NORMAL;
  void Fields(engine::Archive& ar) override { ar("ghostType", ghostType); }
};
