/*
 * Carries out one item use as a status change plus its presentation. Init has to run first, since
 * it finds the peers and indexes the Buff rows by integer ID; UseMagic drops calls made before it.
 * UseMagic then checks the racer, looks up the row and branches on the kind, which decides whether
 * the racer passed in is affected, as with dashes and ball hits, or the others, as with the
 * witch's curse. Peers are optional: a missing one loses its own part and the rest goes on.
 */
#include "flight/magic/DealMagicEffectManager.h"

#include <charconv>
#include <string>

#include "core/masterdata/ItemLot.h"
#include "core/masterdata/MasterData.h"
#include "core/save/SaveDataManager.h"
#include "core/sceneflow/GameInstance.h"
#include "core/state/BroomSettingStatusManager.h"
#include "core/state/InputManager.h"
#include "engine/Find.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "flight/magic/BuffEffectTarget.h"
#include "flight/move/BroomTrailEffect.h"
#include "flight/move/FlightSound.h"
#include "flight/move/MagicBroomMove.h"
#include "flight/status/FlightStatusManager.h"

ENGINE_REGISTER_COMPONENT(DealMagicEffectManager)

using namespace engine;
using ITEM = ItemLot::ITEM;

namespace {

bool DifficultyIsHard() {
  SaveDataManager* save = GameInstance::SaveDataManager();
  return save && save->IsDifficultyHard();
}

// The whole text must be a number: "12" gives 12, while "", " 12", "+12" and "12a" fail, as does a
// value too large for an int.
bool ParseId(const std::string& text, int& out) {
  const char* b = text.data();
  const char* e = b + text.size();
  auto r = std::from_chars(b, e, out);
  return r.ec == std::errc() && r.ptr == e && !text.empty();
}

}  // namespace

void DealMagicEffectManager::Fields(Archive& ar) {
  ar("partnerBroomEffectArray", partnerBroomEffectArray);
  ar("playerBroomEffectArray", playerBroomEffectArray);
}

void DealMagicEffectManager::Init(bool tutorial) {
  isTutorial = tutorial;
  inGameVoiceManager = InterfaceOnObject<RaceVoicePlayer>("PF_InGameVoiceManager");
  inGameAnimationManager = InterfaceOnObject<PartnerAnimator>("PF_InGameAnimationManager");
  flightStatusManager = FindObjectOfType<FlightStatusManager>();
  magicBroomMove = nullptr;
  for (GameObject* go : GameObject::FindGameObjectsWithTag("Player"))
    if (auto* m = go->GetComponent<MagicBroomMove>()) {
      magicBroomMove = m;
      break;
    }
  // Rows set by the scene or kept from an earlier Init win over the master data. The dictionary
  // only borrows these pointers, so the rows have to outlive it.
  if (buffStatusArray.empty()) buffStatusArray = MasterData::Instance().BuffPointers();
  buffDictionary.clear();
  for (BuffStatus* row : buffStatusArray) {
    if (!row) continue;
    int id = 0;
    if (!ParseId(row->ID, id)) {
      Debug::LogError("DealMagicEffectManager: the Buff row \"" + row->ID + "\" has no integer ID and is skipped");
      continue;
    }
    if (!buffDictionary.emplace(id, row).second)
      Debug::LogError("DealMagicEffectManager: the Buff ID " + row->ID + " repeats; the first row is kept");
  }
  isInit = true;
}

const BuffStatus* DealMagicEffectManager::Row(int id) const {
  auto it = buffDictionary.find(id);
  return it == buffDictionary.end() ? nullptr : it->second;
}

// An invincible racer is out of reach, except the player on the hard difficulty.
bool DealMagicEffectManager::Blocked(int racer) const {
  // Needs a racer from 0 to 3, as the index is not checked here. An invincible racer 2 is blocked
  // on each difficulty, an invincible player only when it is not hard.
  if (!flightStatusManager || !flightStatusManager->isInvincible[racer]) return false;
  return !(racer == 0 && DifficultyIsHard());
}

float DealMagicEffectManager::Duration(const BuffStatus& row, int racer, bool halvedForGuard) const {
  // Applies to racer 0 alone: a 6 s debuff becomes 3 s with the accessory on, while a
  // computer-controlled racer keeps 6 s.
  if (halvedForGuard && racer == 0)
    if (auto set = GameInstance::BroomSettingStatusManager(); set && set->IsEquippedSpecificAccessory(kDebuffGuardAccessory))
      return row.duration * 0.5f;
  return row.duration;
}

void DealMagicEffectManager::AddRow(const BuffStatus& row, int racer, bool halvedForGuard) {
  if (!flightStatusManager) return;
  flightStatusManager->AddCondition(racer, row.maxSpeed, row.acceleration, row.controll,
                                    Duration(row, racer, halvedForGuard), row.canAvoidDebuff);
}

// The lists are offset by one: racer 2 lights playerBroomEffectArray[1] and
// partnerBroomEffectArray[2], while the player's dash lights only partner trail 0. An index past
// the end or an entry that is no trail is passed over, so short lists are allowed.
void DealMagicEffectManager::TrailEffects(const BuffStatus& row, int racer) {
  auto enable = [&](const std::vector<Ref<Component>>& list, int index) {
    if (index < 0 || index >= static_cast<int>(list.size())) return;
    if (auto trail = InterfaceOf<BroomTrailEffect>(list[static_cast<size_t>(index)].get()))
      trail->EnableDashEffect(row.duration);
  };
  if (racer == 0) {
    enable(partnerBroomEffectArray, 0);
  } else {
    enable(playerBroomEffectArray, racer - 1);
    enable(partnerBroomEffectArray, racer);
  }
}

BuffEffectTarget* DealMagicEffectManager::EffectsOf(int racer) const {
  if (!flightStatusManager) return nullptr;
  return InterfaceOf<BuffEffectTarget>(flightStatusManager->buffEffectManagers[racer].get()).get();
}

void DealMagicEffectManager::PartnerAnimate(int partner, int animType) {
  if (inGameAnimationManager) inGameAnimationManager->PartnerAnimate(partner, animType);
}

void DealMagicEffectManager::PlaySE(const char* clipName) { FlightSound::PlayMasterSceneSE(clipName, 0.5f); }

void DealMagicEffectManager::UseMagic(int magicID, int playerID) {
  if (!isInit) {
    Debug::LogError("DealMagicEffectManager: UseMagic before Init; magic " + std::to_string(magicID) + " is dropped");
    return;
  }
  // Has to come before EffectsOf and Blocked, which index per-racer arrays with this number.
  if (!ValidRacer(playerID)) {
    Debug::LogError("DealMagicEffectManager: no racer " + std::to_string(playerID) + "; magic " +
                    std::to_string(magicID) + " is dropped");
    return;
  }
  const BuffStatus* row = Row(magicID);
  // Only a warning here, because the cases below return on a null row themselves and an unhandled
  // kind still has to reach the default error.
  if (!row) Debug::LogWarning("magicID " + std::to_string(magicID) + "の要素が存在しません");
  const int r = playerID;
  BuffEffectTarget* effects = EffectsOf(r);
  RaceVoicePlayer* voice = inGameVoiceManager.get();
  InputManager* input = GameInstance::InputManager();

  switch (static_cast<ITEM>(magicID)) {
    case ITEM::MUSHROOM_DASH:
      if (!row) return;
      AddRow(*row, r, false);
      if (effects) effects->InitialDashEffectActive();
      PartnerAnimate(r, PartnerAnimator::USE_MAGIC);
      if (r == 0) {
        PlaySE("SE_1PRace_Dash");
        if (voice) voice->UsedItem(magicID, r);
        if (input) input->ControllerHapticOneShot(BaseInputGetter::HapticHand::Both, BaseInputGetter::ShotHapticPreset::Max, 0.1f);
      }
      TrailEffects(*row, r);
      return;
    case ITEM::CURSE_OF_WITCH:
      if (!row) return;
      for (int other = 0; other < RACER_NUM; ++other) {
        // The caster is skipped and each other racer is judged alone: if the player casts while
        // racer 2 is invincible, racers 1 and 3 get the row.
        if (other == r || Blocked(other)) continue;
        AddRow(*row, other, true);
        if (BuffEffectTarget* e = EffectsOf(other)) e->initialCurseEffectActive();
      }
      PartnerAnimate(r, PartnerAnimator::USE_MAGIC);
      if (r == 0) {
        if (voice) voice->DebuffOpponent(r);
      } else {
        PlaySE("SE_1PRace_SpeedDown");
        if (voice) voice->DebuffPlayer();
      }
      return;
    case ITEM::LONG_DASH:
      if (!row) return;
      AddRow(*row, r, false);
      if (effects) effects->InitialLongDashEffectActive();
      PartnerAnimate(r, PartnerAnimator::USE_MAGIC);
      if (r == 0) {
        PlaySE("SE_1PRace_SpeedUp");
        if (voice) voice->BuffPlayer();
      }
      TrailEffects(*row, r);
      return;
    case ITEM::BULLET:
      if (!row) return;
      // Added at full length and without asking Blocked, unlike THORN_BALL and NPC_BULLET.
      AddRow(*row, r, false);
      if (voice) voice->PlayVoiceImmediately(r, RaceVoicePlayer::INRACE_DEBUFF_NPC, RaceVoicePlayer::EMO_SITUATION_NONE);
      return;
    case ITEM::THORN_BALL:
    case ITEM::NPC_BULLET:
      // Here the racer passed in takes the debuff. Blocked ends the case before the look and the
      // sound, so a hit without effect shows nothing.
      if (!row || Blocked(r)) return;
      AddRow(*row, r, true);
      if (effects) effects->initialCurseEffectActive();
      PlaySE("SE_1PRace_SpeedDown");
      return;
    case ITEM::SHINE_BALL:
      if (!row) return;
      AddRow(*row, r, false);
      if (effects) effects->InitialDashEffectActive();
      // Sound and gesture are requested for whichever racer this is; only the voice line is kept
      // to the player.
      PlaySE("SE_1PRace_SpeedUp");
      PartnerAnimate(r, PartnerAnimator::SPEED_UP);
      if (r == 0 && voice) voice->BuffPlayer();
      TrailEffects(*row, r);
      return;
    // Like MUSHROOM_DASH, but without a gesture or vibration.
    case ITEM::START_DASH:
      if (!row) return;
      AddRow(*row, r, false);
      if (effects) effects->InitialDashEffectActive();
      if (r == 0) {
        PlaySE("SE_1PRace_Dash");
        if (voice) voice->UsedItem(magicID, r);
      }
      TrailEffects(*row, r);
      return;
    default:
      Debug::LogError("DealMagicManagerでエラー　　" + EnumName(static_cast<ITEM>(magicID)));
      return;
  }
}
