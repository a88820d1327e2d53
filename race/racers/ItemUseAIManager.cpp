/*
 * Makes the item and attack decisions for whichever racer is passed in, one frame step at a time.
 * The look-ahead stores an item point on the racer, AimForItem takes a box from that stored point,
 * and the passed check measures against it, so the look-ahead has to come first. TryUseMagic and
 * AttackToPlayer run on timers kept on the racer and advanced by frame time. When a curse or a
 * shot is due they play the voice at once and leave the effect itself to a delayed call, which
 * checks that racer and manager still exist.
 */
#include "race/racers/ItemUseAIManager.h"

#include "core/masterdata/ItemLot.h"
#include "core/util/Util.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "flight/magic/DealMagicEffectManager.h"
#include "race/course/PassPointManager.h"
#include "race/items/ItemGeneratePoint.h"
#include "race/items/ItemLotService.h"
#include "race/racers/InGameAnimationManager.h"
#include "race/racers/SingleRaceCPU.h"
#include "race/scene/SingleRaceSceneManager.h"
#include "race/voice/InGameVoiceManager.h"

ENGINE_REGISTER_COMPONENT(ItemUseAIManager)

using namespace engine;
using ITEM = ItemLot::ITEM;

namespace {

constexpr int kMushroom = static_cast<int>(ITEM::MUSHROOM_DASH);
constexpr int kCurse = static_cast<int>(ITEM::CURSE_OF_WITCH);
constexpr int kLongDash = static_cast<int>(ITEM::LONG_DASH);

// Leaves itemElapsedTimer alone: the next TryUseMagic call finds hasItem false and sets it back to
// 0.
void Drop(SingleRaceCPU& racer) {
  racer.hasItem = false;
  racer.hasItemID = 0;
}

}  // namespace

bool ItemUseAIManager::thinkItemUseTiming(int itemID, float t, int m, bool s) {
  switch (itemID) {
    case 1: return s && t >= 3.0f;
    case 2: return t >= 4.0f;
    case 3: return s && t >= 3.0f;
    case 4: return s && m >= 30;
    default: return false;
  }
}

// Overwrites the stored point on every call, with null too, so a point found earlier is forgotten
// once the look-ahead finds nothing.
bool ItemUseAIManager::IsApproachedTheItemGeneratePoint(SingleRaceCPU& racer) {
  ItemGeneratePoint* point = nullptr;
  if (racer.passPointManager && racer.targetPassPoint)
    point = racer.passPointManager->GetItemGeneratePoint(racer.targetPassPoint.get(), kLookAheadDistance);
  racer.targetItemGeneratePoint = point;
  return point != nullptr;
}

void ItemUseAIManager::AimForItem(SingleRaceCPU& racer) {
  racer.targetItem = racer.targetItemGeneratePoint ? racer.targetItemGeneratePoint->GetItem() : nullptr;
}

bool ItemUseAIManager::IsPassedTargetItemGeneratePoint(SingleRaceCPU& racer) {
  // No point counts as passed, which lets a chase without a target end.
  if (!racer.targetItemGeneratePoint) return true;
  Transform* point = racer.targetItemGeneratePoint->transform();
  const Vector3 toRacer = racer.transform()->position() - point->position();
  // The offset is turned into the point's own axes, so z is the distance along its forward
  // direction. For a point at z 10 facing +z, a racer at z 12 gives 2 and is past it; at z 8 it
  // gives -2 and is not.
  return point->InverseTransformDirection(toRacer).z > 0;
}

void ItemUseAIManager::TryUseMagic(SingleRaceCPU& racer) {
  if (!racer.hasItem) {
    racer.itemElapsedTimer = 0;
    return;
  }
  // The warning relies on the timer still being exactly 0, so this test must stay ahead of the
  // addition below; afterwards it would not fire for a newly held item.
  if (racer.hasItemID == kCurse && racer.itemElapsedTimer == 0.0f && racer.inGameVoiceManager)
    racer.inGameVoiceManager->WarnItem(kCurse, racer.npcID);
  racer.itemElapsedTimer += Time::deltaTime();
  // The hold has to exceed 3 s; at exactly 3.0 the racer still waits.
  if (racer.itemElapsedTimer <= kItemHoldTimeBeforeUse) return;

  switch (racer.hasItemID) {
    case kMushroom:
      // Off a straight the item stays in hand and the timer runs on, so the dash comes on the
      // first straight frame after the hold time.
      if (!racer.IsStraighCurrentRoute) return;
      if (racer.dealMagicEffectManager) racer.dealMagicEffectManager->UseMagic(kMushroom, racer.npcID);
      if (racer.inGameVoiceManager) racer.inGameVoiceManager->UsedItem(kMushroom, racer.npcID);
      if (racer.ingameAM) racer.ingameAM->PartnerAnimate(racer.npcID, InGameAnimationManager::ANIM_TYPE::SPEED_UP);
      Drop(racer);
      return;
    case kCurse:
      // A curse passes the 3 s check but waits here until 4 s. With the 1 s delay below, the cast
      // lands about 5 s after pick-up.
      if (racer.itemElapsedTimer < kCurseHoldTime) return;
      break;
    case kLongDash:
      // A racer never dashes with a long dash: it casts the curse on the others instead.
      if (!racer.IsStraighCurrentRoute) return;
      break;
    // An item id without a case of its own stays in the racer's hand.
    default:
      return;
  }
  if (racer.inGameVoiceManager)
    racer.inGameVoiceManager->PlayVoiceImmediately(racer.npcID, InGameVoiceManager::ACTION_TYPE::INRACE_NPC_USEMAGIC,
                                                   InGameVoiceManager::EMO_SITUATION::NONE);
  // The item goes before the cast is scheduled; otherwise the next frame would find it still held
  // and schedule a second cast.
  Drop(racer);
  // On unscaled time, so a pause does not hold the cast back; linked to the racer, so a racer
  // gone in the meantime (a retry) casts nothing.
  Ref<SingleRaceCPU> caster(&racer);
  // The manager is held by a checked reference too, because the delayed call runs a method on it.
  Ref<ItemUseAIManager> self(this);
  Tweens::DelayedCall(
      kCurseDelay,
      [caster, self] {
        if (caster && self) self->UseDebuffMagic(*caster);
      },
      true)
      ->SetLink(&racer);
}

// Casts the curse by constant, not by hasItemID, which was cleared when the cast was scheduled. A
// spent long dash therefore ends in the same effect.
void ItemUseAIManager::UseDebuffMagic(SingleRaceCPU& racer) {
  if (racer.dealMagicEffectManager) racer.dealMagicEffectManager->UseMagic(kCurse, racer.npcID);
  if (racer.inGameVoiceManager) racer.inGameVoiceManager->UsedItem(kCurse, racer.npcID);
  if (racer.ingameAM) racer.ingameAM->PartnerAnimate(racer.npcID, InGameAnimationManager::ANIM_TYPE::USE_MAGIC);
}

void ItemUseAIManager::DrawTimeIntervalForAttackToPlayer(SingleRaceCPU& racer) {
  racer.timeIntervalForAttackToPlayer =
      Random::Range(racer.timeIntervalForAttackToPlayerMin, racer.timeIntervalForAttackToPlayerMax);
}

void ItemUseAIManager::InitAttackToPlayer(SingleRaceCPU& racer) { DrawTimeIntervalForAttackToPlayer(racer); }

void ItemUseAIManager::AttackToPlayer(SingleRaceCPU& racer) {
  racer.elapsedTimeSinceAttackToPlayer += Time::deltaTime();
  if (racer.elapsedTimeSinceAttackToPlayer < racer.timeIntervalForAttackToPlayer) return;
  if (IsPossibleToAttackToPlayer(racer)) ReadyToBulletFiring(racer);
  // The timer restarts and a new interval is drawn even when no shot was possible, so a racer out
  // of range waits a whole interval before it tries again.
  racer.elapsedTimeSinceAttackToPlayer = 0;
  DrawTimeIntervalForAttackToPlayer(racer);
}

bool ItemUseAIManager::IsPossibleToAttackToPlayer(SingleRaceCPU& racer) {
  SingleRaceSceneManager* race = racer.singleRaceSceneManager.get();
  if (!race) return false;
  using Key = SingleRaceSceneManager::SingleRacePersonKey;
  // Positive when the racer is ahead: with the player 500 from the goal and the racer 460, the
  // lead is 40. Only a racer in front shoots, even if the configured minimum were negative.
  const float lead =
      race->GetDistanceToGoalByPersonKey(Key::PLAYER) - race->GetDistanceToGoalByPersonKey(static_cast<Key>(racer.personKey));
  if (lead < 0 || lead < racer.distancePossibleAttackToPlayerMin || lead > racer.distancePossibleAttackToPlayerMax)
    return false;
  if (!racer.passPointManager || !race->playerTargetPassPoint) return false;
  // The straight is checked from the player's target pass point over just the gap between the two.
  return racer.passPointManager->CheckStraightCourse(race->playerTargetPassPoint.get(), lead);
}

void ItemUseAIManager::ReadyToBulletFiring(SingleRaceCPU& racer) {
  SingleRaceSceneManager* race = racer.singleRaceSceneManager.get();
  using Direction = InGameVoiceManager::DIRECTION;
  // The side is as the player sees it, and LEFT when there is no race or player. It is fixed here
  // so that the voice and the bullet's offset 0.5 s later agree, even if the racer crosses over
  // meanwhile.
  const Direction side = race && race->player && Util::IsPositionInRight(race->player.get(), racer.transform()->position())
                             ? Direction::RIGHT
                             : Direction::LEFT;
  if (racer.inGameVoiceManager) racer.inGameVoiceManager->RaceNPCAttack(racer.npcID, racer.characterID, side);
  Ref<SingleRaceCPU> shooter(&racer);
  Ref<ItemUseAIManager> self(this);
  Tweens::DelayedCall(
      kShotDelay,
      [shooter, self, side] {
        if (shooter && self) self->BulletFiring(*shooter, static_cast<int>(side));
      },
      true)
      ->SetLink(&racer);
}

void ItemUseAIManager::BulletFiring(SingleRaceCPU& racer, int direction) {
  // A direction other than LEFT takes the right-hand offset.
  const Vector3 offset = direction == static_cast<int>(InGameVoiceManager::DIRECTION::LEFT)
                             ? racer.diffFiringPosAndSelfPosInLeftOfPlayer
                             : racer.diffFiringPosAndSelfPosInRightOfPlayer;
  Transform* t = racer.transform();
  // The offset is measured along the racer's own axes: (1, 0, 2) means 1 to her right and 2 ahead,
  // whichever way she faces.
  const Vector3 at = t->position() + t->right() * offset.x + t->up() * offset.y + t->forward() * offset.z;
  if (!racer.npcBulletManager) {
    Debug::LogWarning("ItemUseAIManager: racer " + std::to_string(racer.npcID) + " has no bullet pool to fire into");
    return;
  }
  racer.npcBulletManager->FireNPCBullet(RacerBulletPool::STRAIHT, at);
}
