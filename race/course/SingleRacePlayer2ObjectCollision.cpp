/*
 * Reacts to a trigger contact with the player's collision object by playing a crash sound and
 * requesting a respawn through DecelerationDetection. Start fills in the references this depends
 * on, and OnTriggerEnter then filters each contact by tag and race state.
 */
#include "race/course/SingleRacePlayer2ObjectCollision.h"

#include "core/audio/AudioManager.h"
#include "core/audio/clips/MS_InGame_AC_Enum.h"
#include "core/sceneflow/GameInstance.h"
#include "engine/Archive.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/physics/Collider.h"
#include "flight/move/MagicBroomMove.h"
#include "flight/respawn/DecelerationDetection.h"
#include "race/scene/SingleRaceSceneManager.h"

ENGINE_REGISTER_COMPONENT(SingleRacePlayer2ObjectCollision)

using namespace engine;

void SingleRacePlayer2ObjectCollision::Fields(Archive& ar) {
  ar("singleRaceSM", singleRaceSM);
  ar("magicBM", magicBM);
  ar("decelerationD", decelerationD);
}

void SingleRacePlayer2ObjectCollision::Start() {
  if (magicBM && decelerationD) return;
  GameObject* player = GameObject::FindWithTag("Player");
  if (!player) return;
  // Only empty references are filled, so one set in the scene takes precedence over the lookup.
  if (!magicBM) magicBM = player->GetComponent<MagicBroomMove>();
  if (!decelerationD) decelerationD = player->GetComponent<DecelerationDetection>();
}

void SingleRacePlayer2ObjectCollision::OnTriggerEnter(Collider& other) {
  // The object's own comparison takes the tag as it is (no string made on each contact).
  if (!other.gameObject() || !other.gameObject()->CompareTag(kPlayerCollisionTag)) return;
  // Contacts during a warp or before the race start are ignored, as are all contacts while magicBM
  // is missing.
  if (!magicBM || magicBM->isWarp || !magicBM->isRaceStart) return;
  if (AudioManager* audio = GameInstance::AudioManager())
    audio->PlaySE_2D(AudioContainerType::MasterScene, MS_InGame_AC_Enum::SE_1PRace_Crash, kCrashVolume);
  // Sound and respawn are independent: either still happens when the other's object is missing.
  if (decelerationD) decelerationD->PlayerRespawnFromOtherClass(true, nullptr);
}
