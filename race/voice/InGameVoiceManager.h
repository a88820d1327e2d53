#pragma once
// The race's voice lines ("PF_InGameVoiceManager"). Most events are queued with a priority
// by situation; every VOICE_COOLTIME seconds the most urgent request is taken and played as
// a chain of up to four lines: a racer's partner, the mascot, the player's partner, a racer's
// partner. Some lines play at once. In the cup race a commentator speaks from its own small
// state machine, and on hunt stages the partner cheers and attacks.
//
// Line names are built from a prefix, the character's name and a variation suffix, and name
// clips of the in-game clip container.
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/audio/clips/MS_InGame_AC_Enum.h"
#include "core/types/SingleRaceUpdateObject.h"
#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/Enum.h"
#include "engine/Object.h"
#include "engine/Tween.h"
#include "flight/move/RaceVoicePlayer.h"
#include "race/racers/InGameAnimationManager.h"
#include "race/voice/StackVoiceProperty.h"

namespace engine {
class AudioSource;
}
class AudioManager;
class SingleRacePartner;
class SingleRaceSceneManager;

#define VOICE_STATE_MEMBERS(X) \
  X(WAIT, 0) X(QUIB, 1) X(PARTNER, 2) X(PREVIOUS_CPU, 3) X(AFTER_CPU, 4) X(GHOST_DEFEAT, 5) X(GHOST_ATTACK, 6) X(ZUMBELI, 7)
#define VOICE_STATE_ZUMBELI_MEMBERS(X)                                                                       \
  X(WAIT, 0) X(NONE, 1) X(PRERACE_DIRECTION_01, 2) X(PRERACE_DIRECTION_02, 3) X(PRERACE_DIRECTION_INTRO, 4) \
  X(INRACE_LASTRAP, 5) X(INRACE_2NDRAP, 6) X(INRACE_RAP_RANK, 7) X(INRACE_CHANGE_RANK, 8) X(INRACE_COMING_NPC, 9)
#define VOICE_DIRECTION_MEMBERS(X) X(RIGHT, 0) X(LEFT, 1)
#define VOICE_CHARACTER_MEMBERS(X) \
  X(Player, 0) X(Mirt, 1) X(Pelva, 2) X(Orvy, 3) X(Selka, 4) X(Brisca, 5) X(Tamarika, 6) X(Gretholde, 7) X(Max, 8)

class InGameVoiceManager : public engine::Component, public SingleRaceUpdateObject, public RaceVoicePlayer {
 public:
  using SITUATION_TYPE = ::SITUATION_TYPE;
  using ACTION_TYPE = ::ACTION_TYPE;
  using EMO_SITUATION = InGameAnimationManager::EMO_SITUATION;
  ENGINE_ENUM_IN_CLASS(VOICE_STATE, int, VOICE_STATE_MEMBERS)
  ENGINE_ENUM_IN_CLASS(VOICE_STATE_ZUMBELI, int, VOICE_STATE_ZUMBELI_MEMBERS)
  ENGINE_ENUM_IN_CLASS(DIRECTION, int, VOICE_DIRECTION_MEMBERS)
  ENGINE_ENUM_IN_CLASS(CHARACTER, int, VOICE_CHARACTER_MEMBERS)

  static constexpr const char* kObjectName = "PF_InGameVoiceManager";
  static constexpr const char* kQuibTag = "Broom/QuibPosition";
  static constexpr int kChainSlots = 4;
  static constexpr int kPartnerSources = 4;

  // ---- Designers' settings ---------------------------------------------------------------
  float VOICE_COOLTIME = 2.0f;
  float RANK_COOLTIME_AFTER_START = 10.0f;
  float DELETE_STACK_TIME = 5.0f;
  int PL_COURSEOUT = 1;
  int PL_RANK = 2;
  int PL_DISTANCE = 3;
  int PL_LAP = 4;
  int PL_REACTION = 5;
  float DELAY_ANIMATION = 1.0f;
  float DELAY_VOICE = 1.0f;
  float DELAY_RETURNPARTNER = 5.0f;
  float voiceVolume_Partner = 1.0f;
  float voiceVolume_Zumbeli = 1.0f;
  float voiceVolume_Quib = 1.0f;
  float voiceVolume_NPC = 1.0f;
  bool isNotPlayPartnerVoice = false;
  bool isNotPlayZumbeliVoice = false;
  // 0 the player's partner, 1 to 3 the partners of racers 1 to 3.
  std::vector<engine::Ref<engine::AudioSource>> partnerAudioSourseArray;
  engine::Ref<SingleRacePartner> singleRaceP;
  engine::Ref<InGameAnimationManager> ingameAM;

  // ---- Run-time state --------------------------------------------------------------------
  VOICE_STATE voiceState = VOICE_STATE::WAIT;
  VOICE_STATE_ZUMBELI voiceState_Zumbeli = VOICE_STATE_ZUMBELI::WAIT;
  float elapsedTime = 0.0f;
  engine::Ref<engine::AudioSource> quibVoiceAudioSource;
  engine::Ref<engine::AudioSource> zumbeliVoiceAudioSource;
  engine::Ref<engine::AudioSource> generalVoiceAudioSource;
  std::string generalVoiceName;
  std::function<void()> generalVoiceEnd;
  engine::Ref<engine::AudioSource> nowUseAudioSource;
  // [0] a racer's partner first, [1] the mascot, [2] the player's partner, [3] a racer's
  // partner after.
  std::array<std::string, kChainSlots> playVoiceStringArray;
  int playPartnerID = -1;
  EMO_SITUATION useEmoSituation = EMO_SITUATION::NONE;
  std::array<int, kPartnerSources> partnerIDArray{};
  std::array<std::string, 8> charaNameArray{"Player", "Mirt",  "Pelva",    "Orvy",
                                            "Selka",  "Brisca", "Tamarika", "Gretholde"};
  std::string playerPartnerName;
  std::string zumbeliPlayVoiceName;
  int currentPlayerRank = 0;
  float timeSinceSceneInit = 0.0f;
  std::vector<StackVoiceProperty> stackVoiceList;
  bool isTutorial = false;
  bool isLumethCup = false;
  bool isRaceStart = false;
  bool isReadyRankChange = false;
  bool isInit = false;
  bool isPlayVoice = false;
  bool isPlayVoice_Zumbeli = false;
  bool isPlayVoice_General = false;
  bool isPlayAnim = false;
  bool isPlayingVoice_DEBUFF = false;
  bool isPartnerClose = false;
  engine::Ref<AudioManager> audioManager;
  engine::Ref<SingleRaceSceneManager> singleRaceSM;

  // ---- Operations ------------------------------------------------------------------------
  void InitSingleRaceSceneManager(bool isLumethCup, bool isTutorial);
  void RaceSceneUpdate() override;
  void UpdateRankChangeVoiceFlag(bool flag);
  void LapNo(int remainingLaps, int character);
  // rank 1 to 4; racerKey "cpu1" to "cpu3" names the racer just passed or just passing.
  void ChangeRank(int rank, bool isUp, const std::string& racerKey);
  void CPUApproachedPlayer(int partnerCharacterID, int racerNumber);
  void CPUOverTakePlayerVoice(int racerNumber);
  void CourseOutVoice();
  void PlayVoiceImmediately(int racer, ACTION_TYPE action, EMO_SITUATION emoSituation);
  void RaceNPCAttack(int racer, int character, DIRECTION direction);
  void PlayVoiceByDirection(ACTION_TYPE action);
  void GeneralVoicePlay(MS_InGame_AC_Enum clip, std::function<void()> onEnd = {});
  void GeneralVoicePlay(const std::string& clipName, std::function<void()> onEnd);
  void PartnerCheerWhenDefeatGhost();
  void PartnerAttack();
  void EndRaceCheerVoice(int rank, bool isLumethCup);
  void WarnItem(int item, int character);
  void SetZumbeliVoiceState(VOICE_STATE_ZUMBELI state);
  void DisacivateRanckChangeVoiceFlag();
  void ResetVoiceState();
  void SetVoiceStack(SITUATION_TYPE situation, ACTION_TYPE action, EMO_SITUATION emoSituation, int partnerID,
                     const std::string& cpuName);

  // RaceVoicePlayer
  void GeneralVoicePlay(const std::string& clipName) override { GeneralVoicePlay(clipName, {}); }
  void UsedItem(int item, int racer) override;
  void BuffPlayer() override;
  void DebuffPlayer() override;
  void DebuffOpponent(int racer) override;
  void PlayVoiceImmediately(int racer, int actionType, int emoSituation) override;
  void RespawnVoice() override;

  // Line names. A variation count n picks one of n equally likely names: no suffix, or
  // "_02" .. "_0n"; 0 and 1 give no suffix.
  static std::string VariationSuffix(int count);
  static std::string BuildVoiceName(std::string_view prefix, std::string_view name, int variationCount = 0);
  // The same name written into `out`, reusing its room (a line played mid-race builds no string).
  static void WriteVoiceName(std::string& out, std::string_view prefix, std::string_view name, int variationCount = 0);
  // The character name of a character id (empty outside 0 to 7).
  std::string CharaName(int characterID) const;

  void Fields(engine::Archive& ar) override;

 private:
  void SelectVoice();
  void SetPlayVoiceString(const StackVoiceProperty& request);
  void ChainStep();
  // One chain step: its line slot, source and volume.
  void RunChainStep(int slot, engine::AudioSource* source, float volume);
  void StartChainLine(VOICE_STATE step);
  void FinishChainLine(VOICE_STATE step);
  void NextChainStep();
  void GhostDefeatStep();
  void GhostAttackStep();
  void ZumbeliStep();
  void ZumbeliPlay(const std::string& clipName);
  void ZumbeliClear();
  void GeneralVoiceStep();
  void EndChain();
  engine::AudioSource* PartnerSource(int index) const;
  engine::AudioSource* ChainSource(VOICE_STATE step) const;
  void PlayOnSource(engine::AudioSource* source, const std::string& clipName, float volume);
  void Animate(int partner, InGameAnimationManager::ANIM_TYPE type);
  void QueueRankByCurrentRank();
  int RaceRank() const;

  // The name of the line played right now (kept, so that its room is reused).
  const std::string& VoiceName(std::string_view prefix, std::string_view name, int variationCount = 0);

  engine::TweenPtr rankReadyCall_;
  std::string voiceName_;
  static constexpr size_t kVoiceNameRoom = 64;
  // The commentator state whose line is playing.
  VOICE_STATE_ZUMBELI zumbeliLineState_ = VOICE_STATE_ZUMBELI::WAIT;
  int generalVoiceFrames_ = 0;
  bool ghostCheerStarted_ = false;
  bool ghostCheerVoiced_ = false;
};

ENGINE_ENUM_TABLE(InGameVoiceManager::VOICE_STATE, VOICE_STATE_MEMBERS)
ENGINE_ENUM_TABLE(InGameVoiceManager::VOICE_STATE_ZUMBELI, VOICE_STATE_ZUMBELI_MEMBERS)
ENGINE_ENUM_TABLE(InGameVoiceManager::DIRECTION, VOICE_DIRECTION_MEMBERS)
ENGINE_ENUM_TABLE(InGameVoiceManager::CHARACTER, VOICE_CHARACTER_MEMBERS)
