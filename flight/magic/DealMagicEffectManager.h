#pragma once
// Applies an item or magic by its kind (ItemLot::ITEM) to a racer slot (0 the player, 1 to 3
// the computer-controlled racers): adds the kind's row of the "Buff" worksheet as a timed
// condition of the flight status and plays the effect's looks, sounds, voices, partner
// gesture and vibration. One per race scene, on the object "PF_DealMagicEffectManager";
// the race's set-up calls Init.
#include <map>
#include <vector>

#include "core/masterdata/BuffStatus.h"
#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/Enum.h"
#include "flight/move/FlightLookup.h"
#include "flight/move/RaceVoicePlayer.h"
#include "flight/magic/PartnerAnimator.h"

class FlightStatusManager;
class MagicBroomMove;
class BuffEffectTarget;

#define DEAL_MAGIC_SINGLERACE_MEMBERS(X) X(PLAYER, 0) X(NPC1, 1) X(NPC2, 2) X(NPC3, 3)

class DealMagicEffectManager : public engine::Component {
 public:
  ENGINE_ENUM_IN_CLASS(SINGLERACE, int, DEAL_MAGIC_SINGLERACE_MEMBERS)

  static constexpr int RACER_NUM = 4;
  static constexpr const char* kObjectName = "PF_DealMagicEffectManager";
  // The accessory that halves the debuffs' durations on the player.
  static constexpr int kDebuffGuardAccessory = 9;

  // The rows of the "Buff" worksheet; the game's master data when the scene gives none.
  std::vector<BuffStatus*> buffStatusArray;
  // The rows by their ID read as an integer.
  std::map<int, BuffStatus*> buffDictionary;
  // Trails (components that are BroomTrailEffects): of the partners (0 the player's, 1 to 3
  // the racers') and of the computer-controlled racers (0 to 2 for racers 1 to 3).
  std::vector<engine::Ref<engine::Component>> partnerBroomEffectArray;
  std::vector<engine::Ref<engine::Component>> playerBroomEffectArray;
  bool isTutorial = false;
  bool isInit = false;

  // Peers found by Init.
  InterfaceRef<RaceVoicePlayer> inGameVoiceManager;
  InterfaceRef<PartnerAnimator> inGameAnimationManager;
  engine::Ref<FlightStatusManager> flightStatusManager;
  engine::Ref<MagicBroomMove> magicBroomMove;

  void Init(bool tutorial);
  // Applies item `magicID` to racer `playerID`.
  void UseMagic(int magicID, int playerID);

  void Fields(engine::Archive& ar) override;

 private:
  const BuffStatus* Row(int id) const;
  bool Blocked(int racer) const;
  float Duration(const BuffStatus& row, int racer, bool halvedForGuard) const;
  void AddRow(const BuffStatus& row, int racer, bool halvedForGuard);
  void TrailEffects(const BuffStatus& row, int racer);
  BuffEffectTarget* EffectsOf(int racer) const;
  void PartnerAnimate(int partner, int animType);
  void PlaySE(const char* clipName);
  static bool ValidRacer(int racer) { return racer >= 0 && racer < RACER_NUM; }
};

ENGINE_ENUM_TABLE(DealMagicEffectManager::SINGLERACE, DEAL_MAGIC_SINGLERACE_MEMBERS)
