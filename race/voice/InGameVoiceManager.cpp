/*
 * Chooses and plays the spoken lines of a race. Race events become requests in stackVoiceList;
 * RaceSceneUpdate lets SelectVoice take one once the cooldown is over and no chain is running,
 * SetPlayVoiceString turns it into four clip names, and ChainStep plays them in turn: rival,
 * mascot, player's partner, rival again. Hunt reactions take over the same voiceState, while
 * immediate lines, general lines and the commentator run beside the chain with their own state.
 * InitSingleRaceSceneManager must come before the updates have any effect, and requests are
 * accepted only after UpdateRankChangeVoiceFlag(true).
 */
#include "race/voice/InGameVoiceManager.h"

#include <algorithm>
#include <limits>

#include "core/audio/AudioManager.h"
#include "core/save/SaveDataManager.h"
#include "core/sceneflow/GameInstance.h"
#include "core/sceneflow/GameManager.h"
#include "engine/Find.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "race/racers/SingleRacePartner.h"
#include "race/scene/SingleRaceSceneManager.h"

ENGINE_REGISTER_COMPONENT(InGameVoiceManager)

using namespace engine;

namespace {

using ANIM = InGameAnimationManager::ANIM_TYPE;
using EMO = InGameAnimationManager::EMO_SITUATION;
// Shared by playing and searching: GeneralVoiceStep finds a running line only if it looks in the
// container GeneralVoicePlay started it from.
constexpr AudioContainerType kContainer = AudioContainerType::MasterScene;
// A partnership level from which the partner greets the player as an old friend.
constexpr int kFamiliarPartnershipLevel = 5;
// Frames a general line is looked for among the effect sources before it counts as ended
// (effects start at the end of the frame they were asked for).
constexpr int kGeneralVoiceSearchFrames = 3;

}  // namespace

void InGameVoiceManager::Fields(Archive& ar) {
  ar("VOICE_COOLTIME", VOICE_COOLTIME);
  ar("RANK_COOLTIME_AFTER_START", RANK_COOLTIME_AFTER_START);
  ar("DELETE_STACK_TIME", DELETE_STACK_TIME);
  // Among the PL_ levels a smaller number is more urgent. SelectVoice also recognises a distance
  // request by comparing its level with PL_DISTANCE, so another situation given the same number,
  // RANK excepted, would be handled as a distance request.
  ar("PL_COURSEOUT", PL_COURSEOUT);
  ar("PL_RANK", PL_RANK);
  ar("PL_DISTANCE", PL_DISTANCE);
  ar("PL_LAP", PL_LAP);
  ar("PL_REACTION", PL_REACTION);
  // These three delays are compared with elapsedTime, which PartnerCheerWhenDefeatGhost sets to
  // zero. DELAY_RETURNPARTNER should be the longest, because passing it ends the state and with it
  // the chance to start the animation or the voice.
  ar("DELAY_ANIMATION", DELAY_ANIMATION);
  ar("DELAY_VOICE", DELAY_VOICE);
  ar("DELAY_RETURNPARTNER", DELAY_RETURNPARTNER);
  ar("voiceVolume_Partner", voiceVolume_Partner);
  ar("voiceVolume_Zumbeli", voiceVolume_Zumbeli);
  ar("voiceVolume_Quib", voiceVolume_Quib);
  ar("voiceVolume_NPC", voiceVolume_NPC);
  ar("isNotPlayPartnerVoice", isNotPlayPartnerVoice);
  ar("isNotPlayZumbeliVoice", isNotPlayZumbeliVoice);
  ar("partnerAudioSourseArray", partnerAudioSourseArray);
  ar("singleRaceP", singleRaceP);
  ar("ingameAM", ingameAM);
}

// ---- names ----------------------------------------------------------------------------

namespace {
// A clip's member name written into a kept line slot (no string made).
template <class E>
void AssignName(std::string& out, E value) {
  // Copies the name into the string that is already there, so its room is reused. A value without
  // a listed member falls through to EnumName.
  for (const auto& entry : engine::EnumMembers<E>())
    if (entry.value == value) {
      out.assign(entry.name);
      return;
    }
  out = engine::EnumName(value);
}
}  // namespace

// The first variation carries no number, so a draw of 1 gives an empty suffix and a draw of 2
// gives "_02". The fixed "_0" suits single digits only: 10 would become "_010".
std::string InGameVoiceManager::VariationSuffix(int count) {
  if (count <= 1) return {};
  const int k = Random::Range(1, count + 1);
  return k == 1 ? std::string() : "_0" + std::to_string(k);
}

std::string InGameVoiceManager::BuildVoiceName(std::string_view prefix, std::string_view name, int variationCount) {
  std::string out;
  WriteVoiceName(out, prefix, name, variationCount);
  return out;
}

// Overwrites out before it reads name, so neither view may point into out. With the prefix
// "VOD_1PRace_Rank1_" and a count of 2, the result ends either in the bare name or in the name
// plus "_02".
void InGameVoiceManager::WriteVoiceName(std::string& out, std::string_view prefix, std::string_view name,
                                        int variationCount) {
  out.assign(prefix);
  out.append(name);
  out.append(VariationSuffix(variationCount));  // a few characters: no heap
}

// Returns the shared voiceName_ buffer, which the next call overwrites. Use the result at once, or
// copy it if it must outlive another call.
const std::string& InGameVoiceManager::VoiceName(std::string_view prefix, std::string_view name, int variationCount) {
  WriteVoiceName(voiceName_, prefix, name, variationCount);
  return voiceName_;
}

// An ID outside the table gives an empty name instead of an error; ChangeRank passes such a name
// on, and the rival's closing line is then left out.
std::string InGameVoiceManager::CharaName(int characterID) const {
  if (characterID < 0 || characterID >= static_cast<int>(charaNameArray.size())) return {};
  return charaNameArray[static_cast<size_t>(characterID)];
}

// ---- set-up ---------------------------------------------------------------------------

void InGameVoiceManager::InitSingleRaceSceneManager(bool cup, bool tutorial) {
  audioManager = GameInstance::AudioManager();
  // Room for the longest line names, so that a line chosen mid-race builds no string.
  for (std::string& line : playVoiceStringArray) line.reserve(kVoiceNameRoom);
  voiceName_.reserve(kVoiceNameRoom);
  // A reference that is already set is kept. Otherwise the current master scene manager is tried
  // first, and the cast yields null if it is of another type, in which case the scene is searched.
  if (!singleRaceSM) {
    GameManager* gm = GameInstance::GameManager();
    if (gm) singleRaceSM = dynamic_cast<SingleRaceSceneManager*>(gm->currentMasterSceneManager.get());
    if (!singleRaceSM) singleRaceSM = FindObjectOfType<SingleRaceSceneManager>();
  }
  voiceState = VOICE_STATE::WAIT;
  if (GameObject* quib = GameObject::FindWithTag(kQuibTag)) {
    // Reuses the mascot's own source if it has one and adds one if not, so a tagged object is
    // enough for the QUIB step to be heard.
    quibVoiceAudioSource = quib->GetComponent<AudioSource>();
    if (!quibVoiceAudioSource) quibVoiceAudioSource = quib->AddComponent<AudioSource>();
  } else {
    Debug::LogWarning(std::string("InGameVoiceManager: no object tagged \"") + kQuibTag + "\"; the mascot is silent");
  }
  playVoiceStringArray = {};
  if (SingleRaceSceneManager* race = singleRaceSM.get()) {
    // Fixes the numbering used throughout: slot 0 is the player, slots 1 to 3 are the CPU racers.
    // partnerAudioSourseArray follows the same order, so one racer number finds both the name and
    // the source.
    partnerIDArray = {race->playerPartnerID, race->cpu1PartnerID, race->cpu2PartnerID, race->cpu3PartnerID};
    if (!singleRaceP) singleRaceP = race->partnerOfPlayer;
    // Without sources from the scene each partner speaks from her own object.
    if (partnerAudioSourseArray.size() < kPartnerSources) partnerAudioSourseArray.resize(kPartnerSources);
    for (int i = 0; i < kPartnerSources; ++i) {
      // A source assigned in the scene wins over one found here.
      if (partnerAudioSourseArray[static_cast<size_t>(i)]) continue;
      // The NPC list has no entry for the player, so it is shifted by one: source 2 comes from
      // npcPartnerList[1]. If the list is too short the source stays empty, and RunChainStep
      // passes over that speaker.
      SingleRacePartner* partner = i == 0 ? race->partnerOfPlayer.get()
                                   : static_cast<size_t>(i - 1) < race->npcPartnerList.size()
                                       ? race->npcPartnerList[static_cast<size_t>(i - 1)].get()
                                       : nullptr;
      if (!partner) continue;
      AudioSource* source = partner->GetComponent<AudioSource>();
      if (!source) source = partner->gameObject()->AddComponent<AudioSource>();
      partnerAudioSourseArray[static_cast<size_t>(i)] = source;
    }
  } else {
    Debug::LogWarning("InGameVoiceManager: no race scene manager; the partners are unknown");
  }
  if (!ingameAM)
    if (GameObject* go = GameObject::Find(InGameAnimationManager::kObjectName))
      ingameAM = go->GetComponent<InGameAnimationManager>();
  // Kept as a copy for the whole race, so it has to be read after partnerIDArray is filled; a
  // later change of the ID would not reach the player's lines.
  playerPartnerName = CharaName(partnerIDArray[0]);
  isLumethCup = cup;
  isTutorial = tutorial;
  // Set last, because RaceSceneUpdate does nothing until it is true.
  isInit = true;
}

// ---- per frame ------------------------------------------------------------------------

void InGameVoiceManager::RaceSceneUpdate() {
  if (!isInit) return;
  // This clock stamps the requests in SetVoiceStack and measures their age in SelectVoice. It is
  // separate from elapsedTime, which is reset with each selection.
  timeSinceSceneInit += Time::deltaTime();
  // Selection comes before the chain step, so a request chosen in this frame can already begin its
  // first step in the same frame.
  SelectVoice();
  if (!isNotPlayPartnerVoice) ChainStep();
  if (!isNotPlayZumbeliVoice) ZumbeliStep();
  if (isPlayVoice_General) GeneralVoiceStep();
}

// ---- requests -------------------------------------------------------------------------

int InGameVoiceManager::RaceRank() const {
  // The race manager's rank is preferred; the rank last reported to ChangeRank serves only when
  // there is no manager.
  SingleRaceSceneManager* race = singleRaceSM.get();
  return race ? race->playerRank : currentPlayerRank;
}

void InGameVoiceManager::UpdateRankChangeVoiceFlag(bool flag) {
  // A waiting call is dropped first. Otherwise a second start would leave two calls running, and a
  // stop would still be followed by the ready call.
  if (rankReadyCall_) {
    rankReadyCall_->Kill();
    rankReadyCall_.reset();
  }
  if (!flag) {
    isRaceStart = false;
    isReadyRankChange = false;
    return;
  }
  // Opens the queue at once, while rank changes stay blocked until the delay below has passed.
  // Lap, distance and reaction requests can therefore be spoken earlier than rank lines.
  isRaceStart = true;
  Ref<InGameVoiceManager> self(this);
  rankReadyCall_ = Tweens::DelayedCall(
      RANK_COOLTIME_AFTER_START,
      [self] {
        // The call may outlive the component, so the reference is tested before use.
        if (!self) return;
        self->isReadyRankChange = true;
        // Rank changes during the wait were not queued, so the place held at its end is announced
        // instead.
        self->QueueRankByCurrentRank();
      },
      true);
  rankReadyCall_->SetLink(this);
}

// Only the place is known here, not who passed whom. Places 2 and 3 use the falling-rank actions,
// and the empty rival name keeps the closing rival line out of the chain.
void InGameVoiceManager::QueueRankByCurrentRank() {
  ACTION_TYPE action;
  switch (RaceRank()) {
    case 1: action = ACTION_TYPE::INRACE_RANK_1ST; break;
    case 2: action = ACTION_TYPE::INRACE_RANK_2DN_DOWN; break;
    case 3: action = ACTION_TYPE::INRACE_RANK_3RD_DOWN; break;
    case 4: action = ACTION_TYPE::INRACE_RANK_4TH; break;
    default: return;
  }
  SetVoiceStack(SITUATION_TYPE::RANK, action, EMO::NONE, 0, {});
}

void InGameVoiceManager::LapNo(int remainingLaps, int character) {
  if (remainingLaps != 1) return;
  // Sets the commentator's state directly, replacing whatever was there; it does not go through
  // the queue or wait for its cooldown.
  if (isLumethCup) voiceState_Zumbeli = VOICE_STATE_ZUMBELI::INRACE_RAP_RANK;
  SetVoiceStack(SITUATION_TYPE::LAP, ACTION_TYPE::INRACE_LAST_RAP, EMO::LASTRAP, 0, {});
}

void InGameVoiceManager::ChangeRank(int rank, bool isUp, const std::string& racerKey) {
  // Stored even while rank lines are blocked, since the commentator builds clip names from it and
  // RaceRank may fall back on it.
  currentPlayerRank = rank;
  if (!isReadyRankChange) return;
  if (isLumethCup) voiceState_Zumbeli = VOICE_STATE_ZUMBELI::INRACE_CHANGE_RANK;
  // The key names the other racer involved: "cpu2" becomes racer 2, whose partner name is read
  // from partnerIDArray[2]. For an unknown key racer stays 0 and the name empty, so the request is
  // still queued but without a rival's line.
  int racer = 0;
  std::string name;
  if (racerKey == "cpu1") racer = 1;
  else if (racerKey == "cpu2") racer = 2;
  else if (racerKey == "cpu3") racer = 3;
  else Debug::LogError("例外発生" + racerKey);
  if (racer != 0) name = CharaName(partnerIDArray[static_cast<size_t>(racer)]);
  ACTION_TYPE action;
  EMO emo;
  // The direction matters only for places 2 and 3. First place can only be reached by rising and
  // last only by falling, so isUp is not consulted there.
  switch (rank) {
    case 1: action = ACTION_TYPE::INRACE_RANK_1ST, emo = EMO::RANK_UP; break;
    case 2:
      action = isUp ? ACTION_TYPE::INRACE_RANK_2ND_UP : ACTION_TYPE::INRACE_RANK_2DN_DOWN;
      emo = isUp ? EMO::RANK_UP : EMO::RANK_DOWN;
      break;
    case 3:
      action = isUp ? ACTION_TYPE::INRACE_RANK_3RD_UP : ACTION_TYPE::INRACE_RANK_3RD_DOWN;
      emo = isUp ? EMO::RANK_UP : EMO::RANK_DOWN;
      break;
    case 4: action = ACTION_TYPE::INRACE_RANK_4TH, emo = EMO::RANK_DOWN; break;
    default: return;
  }
  SetVoiceStack(SITUATION_TYPE::RANK, action, emo, racer, name);
}

void InGameVoiceManager::CPUApproachedPlayer(int partnerCharacterID, int racerNumber) {
  if (isLumethCup) voiceState_Zumbeli = VOICE_STATE_ZUMBELI::INRACE_COMING_NPC;
  // This is a character ID and not a racer number, so the name comes from the CHARACTER enum
  // instead of partnerIDArray. racerNumber is what later selects the source.
  const auto character = static_cast<CHARACTER>(partnerCharacterID);
  const std::string name = EnumIsDefined(character) ? EnumName(character) : std::string();
  SetVoiceStack(SITUATION_TYPE::DISTANCE, ACTION_TYPE::INRACE_NPC_INCOMING, EMO::NONE, racerNumber, name);
}

void InGameVoiceManager::CPUOverTakePlayerVoice(int racerNumber) {
  // Starts at 1 because slot 0 belongs to the player's own partner. The line is played directly,
  // outside the queue and its cooldown.
  if (racerNumber < 1 || racerNumber >= kPartnerSources) return;
  const std::string name = CharaName(partnerIDArray[static_cast<size_t>(racerNumber)]);
  PlayOnSource(PartnerSource(racerNumber), VoiceName("VOD_1PRace_RankDown_NPC_", name, 2), voiceVolume_NPC);
}

void InGameVoiceManager::RespawnVoice() {
  SetVoiceStack(SITUATION_TYPE::RESPAWN, ACTION_TYPE::INRACE_RESPAWN, EMO::NONE, 0, {});
}

void InGameVoiceManager::CourseOutVoice() {
  SetVoiceStack(SITUATION_TYPE::RESPAWN, ACTION_TYPE::INRACE_COURSEOUT, EMO::NONE, 0, {});
}

void InGameVoiceManager::UsedItem(int item, int racer) {
  if (item == 1 && racer == 0) PlayVoiceImmediately(0, ACTION_TYPE::INRACE_BUFF_ME, EMO::NONE);
  else if (item == 2 && racer != 0)
    SetVoiceStack(SITUATION_TYPE::REACTION, ACTION_TYPE::INRACE_DEBUFF_NPC, EMO::USEMAGIC, racer, {});
}

void InGameVoiceManager::BuffPlayer() { PlayVoiceImmediately(0, ACTION_TYPE::INRACE_BUFF_ME, EMO::NONE); }

// While a chain for an earlier curse is still running, SetVoiceStack drops this request, so
// repeated hits do not pile up.
void InGameVoiceManager::DebuffPlayer() {
  SetVoiceStack(SITUATION_TYPE::REACTION, ACTION_TYPE::INRACE_DEBUFF_ME, EMO::DEBUFF, 0, {});
}

void InGameVoiceManager::DebuffOpponent(int racer) {
  const std::string name =
      racer >= 0 && racer < kPartnerSources ? CharaName(partnerIDArray[static_cast<size_t>(racer)]) : std::string();
  // The INRACE_BUFF_NPC action leads to the SpeedDown2NPC clips. It fills only the mascot and
  // partner slots, so the racer's name is carried along but not spoken.
  SetVoiceStack(SITUATION_TYPE::REACTION, ACTION_TYPE::INRACE_BUFF_NPC, EMO::USEMAGIC, racer, name);
}

void InGameVoiceManager::WarnItem(int item, int character) {}

// Queues a request for SelectVoice. Requests made outside the started race or in the tutorial are
// dropped, not kept for later. New entries go to the end, and SelectVoice relies on that order to
// tell older from newer.
void InGameVoiceManager::SetVoiceStack(SITUATION_TYPE situation, ACTION_TYPE action, EMO_SITUATION emoSituation,
                                       int partnerID, const std::string& cpuName) {
  if (!isRaceStart || isTutorial) return;
  if (situation == SITUATION_TYPE::REACTION && action == ACTION_TYPE::INRACE_DEBUFF_ME && isPlayingVoice_DEBUFF) return;
  StackVoiceProperty request;
  switch (situation) {
    case SITUATION_TYPE::RESPAWN: request.situationPriorityLevel = PL_COURSEOUT; break;
    case SITUATION_TYPE::RANK: request.situationPriorityLevel = PL_RANK; break;
    case SITUATION_TYPE::DISTANCE: request.situationPriorityLevel = PL_DISTANCE; break;
    case SITUATION_TYPE::LAP: request.situationPriorityLevel = PL_LAP; break;
    case SITUATION_TYPE::REACTION: request.situationPriorityLevel = PL_REACTION; break;
  }
  request.situationType = situation;
  request.actionType = action;
  request.emoSituation = emoSituation;
  request.partnerID = partnerID;
  request.cpuName = cpuName;
  // The time of the request, so that SelectVoice can discard it once it has waited
  // DELETE_STACK_TIME.
  request.callSinceScneInit = timeSinceSceneInit;
  stackVoiceList.push_back(std::move(request));
}

// ---- selection ------------------------------------------------------------------------

void InGameVoiceManager::SelectVoice() {
  // The cooldown counts from one selection to the next, not from the end of the speech. If a chain
  // lasts longer than VOICE_COOLTIME, the next request can be taken as soon as the state is back
  // at WAIT.
  elapsedTime += Time::deltaTime();
  if (stackVoiceList.empty() || elapsedTime <= VOICE_COOLTIME || voiceState != VOICE_STATE::WAIT) return;
  // Restarted before stale requests are removed, so even a selection that finds nothing left to
  // say costs a full cooldown.
  elapsedTime = 0.0f;
  voiceState = VOICE_STATE::PREVIOUS_CPU;

  // A request that has waited too long no longer fits the race. With DELETE_STACK_TIME at 5, one
  // stamped at 10.0 is removed by a selection at 15.0 or later.
  std::erase_if(stackVoiceList, [this](const StackVoiceProperty& r) {
    return timeSinceSceneInit - r.callSinceScneInit >= DELETE_STACK_TIME;
  });
  if (stackVoiceList.empty()) {
    voiceState = VOICE_STATE::WAIT;
    return;
  }

  // The most urgent request; of equals the earliest, which was queued first.
  size_t taken = 0;
  // The strict comparison keeps the first of equals: with levels 3, 1, 1 the entry at index 1 is
  // taken.
  for (size_t i = 1; i < stackVoiceList.size(); ++i)
    if (stackVoiceList[i].situationPriorityLevel < stackVoiceList[taken].situationPriorityLevel) taken = i;
  // Copied because the erasures below move or destroy the queue's entries while the request is
  // still needed.
  const StackVoiceProperty request = stackVoiceList[taken];
  useEmoSituation = request.emoSituation;

  if (request.situationType == SITUATION_TYPE::RANK) {
    // Only the newest rank is still true; its emotion goes with its lines.
    size_t newest = taken;
    // The queue is in order of arrival, so the last match is the newest. If the player rose to 1st
    // and then fell to 2nd, only the fall to 2nd is spoken.
    for (size_t i = 0; i < stackVoiceList.size(); ++i)
      if (stackVoiceList[i].situationType == SITUATION_TYPE::RANK) newest = i;
    const StackVoiceProperty rank = stackVoiceList[newest];
    useEmoSituation = rank.emoSituation;
    SetPlayVoiceString(rank);
    // The older rank requests go too; left in the queue, they would later announce a place that
    // has since changed.
    std::erase_if(stackVoiceList, [](const StackVoiceProperty& r) { return r.situationType == SITUATION_TYPE::RANK; });
  } else if (request.situationPriorityLevel == PL_DISTANCE) {
    SetPlayVoiceString(request);
    // The index is valid only until something is removed, so the chosen entry goes first and the
    // others of its kind after it.
    stackVoiceList.erase(stackVoiceList.begin() + static_cast<std::ptrdiff_t>(taken));
    std::erase_if(stackVoiceList,
                  [](const StackVoiceProperty& r) { return r.situationType == SITUATION_TYPE::DISTANCE; });
  } else {
    SetPlayVoiceString(request);
    stackVoiceList.erase(stackVoiceList.begin() + static_cast<std::ptrdiff_t>(taken));
    // Several curses queued before this one was chosen are answered by a single chain.
    if (request.actionType == ACTION_TYPE::INRACE_DEBUFF_ME)
      std::erase_if(stackVoiceList,
                    [](const StackVoiceProperty& r) { return r.actionType == ACTION_TYPE::INRACE_DEBUFF_ME; });
  }
}

// Fills the four slots of the chain: 0 for the rival speaking first, 1 for the mascot, 2 for the
// player's partner, 3 for the rival speaking last. A slot left empty is skipped by RunChainStep.
// playPartnerID decides whose source slots 0 and 3 use.
void InGameVoiceManager::SetPlayVoiceString(const StackVoiceProperty& request) {
  playPartnerID = request.partnerID;
  const std::string& P = playerPartnerName;
  const std::string& C = request.cpuName;
  auto& s = playVoiceStringArray;
  for (std::string& line : s) line.clear();  // keeps their room
  switch (request.actionType) {
    case ACTION_TYPE::INRACE_LAST_RAP:
      AssignName(s[1], MS_InGame_AC_Enum::VOD_1PRace_RapLast_Quib);
      WriteVoiceName(s[2], "VOD_1PRace_RapLast_", P, 2);
      break;
    case ACTION_TYPE::INRACE_NPC_INCOMING:
      WriteVoiceName(s[0], "VOD_1PRace_ComingBehind_NPC_", C);
      AssignName(s[1], MS_InGame_AC_Enum::VOD_1PRace_ComingBehind_Quib);
      WriteVoiceName(s[2], "VOD_1PRace_ComingBehind_", P, 2);
      break;
    case ACTION_TYPE::INRACE_RANK_1ST:
      AssignName(s[1], MS_InGame_AC_Enum::VOD_1PRace_Rank1_Quib);
      WriteVoiceName(s[2], "VOD_1PRace_Rank1_", P, 2);
      // Without a rival's name there is no one to answer, as with requests from
      // QueueRankByCurrentRank. The test keeps the slot empty instead of leaving a name with only
      // its prefix.
      if (!C.empty()) WriteVoiceName(s[3], "VOD_1PRace_RankUp_NPC_", C);
      break;
    case ACTION_TYPE::INRACE_RANK_2ND_UP:
      AssignName(s[1], MS_InGame_AC_Enum::VOD_1PRace_Rank2_Quib);
      WriteVoiceName(s[2], "VOD_1PRace_RankUp_", P, 2);
      if (!C.empty()) WriteVoiceName(s[3], "VOD_1PRace_RankUp_NPC_", C);
      break;
    case ACTION_TYPE::INRACE_RANK_2DN_DOWN:
      AssignName(s[1], MS_InGame_AC_Enum::VOD_1PRace_Rank2_Quib);
      WriteVoiceName(s[2], "VOD_1PRace_RankDown_", P, 2);
      if (!C.empty()) WriteVoiceName(s[3], "VOD_1PRace_RankDown_NPC_", C, 2);
      break;
    case ACTION_TYPE::INRACE_RANK_3RD_UP:
      AssignName(s[1], MS_InGame_AC_Enum::VOD_1PRace_Rank3_Quib);
      WriteVoiceName(s[2], "VOD_1PRace_RankUp_", P, 2);
      if (!C.empty()) WriteVoiceName(s[3], "VOD_1PRace_RankUp_NPC_", C);
      break;
    case ACTION_TYPE::INRACE_RANK_3RD_DOWN:
      AssignName(s[1], MS_InGame_AC_Enum::VOD_1PRace_Rank3_Quib);
      WriteVoiceName(s[2], "VOD_1PRace_RankDown_", P, 2);
      if (!C.empty()) WriteVoiceName(s[3], "VOD_1PRace_RankDown_NPC_", C, 2);
      break;
    case ACTION_TYPE::INRACE_RANK_4TH:
      AssignName(s[1], MS_InGame_AC_Enum::VOD_1PRace_Rank4_Quib);
      WriteVoiceName(s[2], "VOD_1PRace_Rank4_", P, 2);
      break;
    case ACTION_TYPE::INRACE_BUFF_ME:
      AssignName(s[1], MS_InGame_AC_Enum::VOD_1PRace_SpeedUp_Quib);
      WriteVoiceName(s[2], "VOD_1PRace_SpeedUp_", P, 3);
      break;
    case ACTION_TYPE::INRACE_DEBUFF_ME:
      AssignName(s[1], MS_InGame_AC_Enum::VOD_1PRace_SpeedDown_Quib);
      WriteVoiceName(s[2], "VOD_1PRace_SpeedDown_", P, 3);
      // Holds back new curse requests in SetVoiceStack until EndChain or ResetVoiceState clears
      // it.
      isPlayingVoice_DEBUFF = true;
      break;
    case ACTION_TYPE::INRACE_BUFF_NPC:
      AssignName(s[1], MS_InGame_AC_Enum::VOD_1PRace_SpeedDown2NPC_Quib);
      WriteVoiceName(s[2], "VOD_1PRace_SpeedDown2NPC_", P, 3);
      break;
    case ACTION_TYPE::INRACE_COURSEOUT:
      AssignName(s[1], MS_InGame_AC_Enum::VOD_1PRace_CourseOut1_Quib);
      WriteVoiceName(s[2], "VOD_1PRace_CourseOut1_", P);
      break;
    case ACTION_TYPE::INRACE_RESPAWN:
      AssignName(s[1], MS_InGame_AC_Enum::VOD_1PRace_CourseOut2_Quib);
      WriteVoiceName(s[2], "VOD_1PRace_CourseOut2_", P);
      break;
    default:
      break;  // no line: the chain passes silently
  }
}

// ---- the chain ------------------------------------------------------------------------

AudioSource* InGameVoiceManager::PartnerSource(int index) const {
  // Gives null for an index out of range, including the -1 that FinishChainLine stores, so callers
  // must test the result.
  if (index < 0 || index >= static_cast<int>(partnerAudioSourseArray.size())) return nullptr;
  return partnerAudioSourseArray[static_cast<size_t>(index)].get();
}

// Both rival steps use the racer of the current request, while the PARTNER step speaks from slot 0
// whoever the request was about.
AudioSource* InGameVoiceManager::ChainSource(VOICE_STATE step) const {
  switch (step) {
    case VOICE_STATE::PREVIOUS_CPU:
    case VOICE_STATE::AFTER_CPU: return PartnerSource(playPartnerID);
    case VOICE_STATE::QUIB: return quibVoiceAudioSource.get();
    case VOICE_STATE::PARTNER: return PartnerSource(0);
    default: return nullptr;
  }
}

// Does one step per frame, so an empty slot costs a frame. With only the partner's slot filled,
// the first two frames pass over slots 0 and 1 and her line starts in the third.
void InGameVoiceManager::ChainStep() {
  switch (voiceState) {
    case VOICE_STATE::PREVIOUS_CPU: RunChainStep(0, ChainSource(voiceState), voiceVolume_NPC); break;
    case VOICE_STATE::QUIB: RunChainStep(1, ChainSource(voiceState), voiceVolume_Quib); break;
    case VOICE_STATE::PARTNER: RunChainStep(2, ChainSource(voiceState), voiceVolume_Partner); break;
    case VOICE_STATE::AFTER_CPU: RunChainStep(3, ChainSource(voiceState), voiceVolume_NPC); break;
    case VOICE_STATE::GHOST_DEFEAT: GhostDefeatStep(); break;
    case VOICE_STATE::GHOST_ATTACK: GhostAttackStep(); break;
    default: break;
  }
}

// Runs in two phases told apart by isPlayVoice: the first call starts the line or skips the slot,
// later calls wait until the source falls silent and then move on.
void InGameVoiceManager::RunChainStep(int slot, AudioSource* source, float volume) {
  if (!isPlayVoice) {
    const std::string& line = playVoiceStringArray[static_cast<size_t>(slot)];
    if (line.empty()) {
      NextChainStep();
      return;
    }
    if (!source) {
      Debug::LogError("IngameVoiceManagerでMissingエラー");
      NextChainStep();
      return;
    }
    StartChainLine(voiceState);
    PlayOnSource(source, line, volume);
    // Later frames watch this source rather than looking it up again, so the wait stays with the
    // speaker that was actually started.
    nowUseAudioSource = source;
    isPlayVoice = true;
    return;
  }
  AudioSource* playing = nowUseAudioSource.get();
  // The source can disappear while its line plays. The chain then moves on, since waiting for it
  // would block all later selections.
  if (!playing) {
    Debug::LogError("IngameVoiceManagerでMissingエラー");
    nowUseAudioSource.reset();
    isPlayVoice = false;
    if (voiceState == VOICE_STATE::AFTER_CPU) EndChain();
    else NextChainStep();
    return;
  }
  if (playing->isPlaying()) return;
  isPlayVoice = false;
  // Has to run before NextChainStep, because the clean-up depends on the step that has just ended.
  FinishChainLine(voiceState);
  NextChainStep();
}

void InGameVoiceManager::StartChainLine(VOICE_STATE step) {
  // Only the partner's step has movement attached. A request without an emotion gets the general
  // cheer, and isPartnerClose lets ResetVoiceState send her back if the line is cut short.
  if (step != VOICE_STATE::PARTNER) return;
  if (useEmoSituation == EMO::NONE) Animate(0, ANIM::CHEER_L);
  else if (ingameAM) ingameAM->PartnerEmotion(0, useEmoSituation);
  if (singleRaceP) singleRaceP->MoveCloseToThePlayer();
  isPartnerClose = true;
}

// Clearing the clip does more than tidy up: PlayVoiceImmediately speaks a speed-up line only from
// a source without a clip, so a clip left on the partner's source would keep her silent.
void InGameVoiceManager::FinishChainLine(VOICE_STATE step) {
  AudioSource* source = nowUseAudioSource.get();
  switch (step) {
    case VOICE_STATE::PREVIOUS_CPU:
      if (source) source->SetClip(nullptr);
      break;
    case VOICE_STATE::QUIB:
      break;  // the mascot keeps its clip
    case VOICE_STATE::PARTNER:
      if (source) source->SetClip(nullptr);
      if (singleRaceP) singleRaceP->MoveToUsualPosition();
      isPartnerClose = false;
      break;
    case VOICE_STATE::AFTER_CPU:
      playPartnerID = -1;
      if (source) source->SetClip(nullptr);
      break;
    default:
      break;
  }
  nowUseAudioSource.reset();
}

// AFTER_CPU is the last step and falls into the default, which ends the chain and frees the state
// for the next selection.
void InGameVoiceManager::NextChainStep() {
  switch (voiceState) {
    case VOICE_STATE::PREVIOUS_CPU: voiceState = VOICE_STATE::QUIB; break;
    case VOICE_STATE::QUIB: voiceState = VOICE_STATE::PARTNER; break;
    case VOICE_STATE::PARTNER: voiceState = VOICE_STATE::AFTER_CPU; break;
    default: EndChain(); break;
  }
}

void InGameVoiceManager::EndChain() {
  nowUseAudioSource.reset();
  isPlayVoice = false;
  isPlayingVoice_DEBUFF = false;
  playVoiceStringArray = {};
  voiceState = VOICE_STATE::WAIT;
}

// Clears the progress of a chain or hunt reaction but leaves voiceState to the caller, which must
// set it next. Queued requests are kept and go on ageing. A line already sounding is only
// forgotten here, not stopped.
void InGameVoiceManager::ResetVoiceState() {
  elapsedTime = 0.0f;
  nowUseAudioSource.reset();
  isPlayVoice = false;
  isPlayAnim = false;
  // A partner brought close by an interrupted line goes back, and an interrupted curse
  // chain no longer holds back the next one.
  if (isPartnerClose && singleRaceP) singleRaceP->MoveToUsualPosition();
  isPartnerClose = false;
  isPlayingVoice_DEBUFF = false;
  playVoiceStringArray = {};
  ghostCheerStarted_ = false;
  ghostCheerVoiced_ = false;
}

void InGameVoiceManager::Animate(int partner, ANIM type) {
  if (ingameAM) ingameAM->PartnerAnimate(partner, type);
}

void InGameVoiceManager::PlayOnSource(AudioSource* source, const std::string& clipName, float volume) {
  if (!source) {
    Debug::LogWarning("InGameVoiceManager: no sound source for " + clipName);
    return;
  }
  source->volume = volume;
  // Falls back on the game's current manager when none was stored, which is the case for lines
  // requested before set-up.
  if (AudioManager* am = audioManager ? audioManager.get() : GameInstance::AudioManager())
    am->PlayVoice_3D(kContainer, clipName, source);
}

// ---- hunts ----------------------------------------------------------------------------

void InGameVoiceManager::PartnerCheerWhenDefeatGhost() {
  // Interrupts a running chain. While the state is GHOST_DEFEAT, SelectVoice takes no request, so
  // the cheer is not interrupted from the queue.
  ResetVoiceState();
  voiceState = VOICE_STATE::GHOST_DEFEAT;
}

void InGameVoiceManager::PartnerAttack() {
  ResetVoiceState();
  voiceState = VOICE_STATE::GHOST_ATTACK;
}

// A small timeline over elapsedTime, in which flags make each part happen once. With delays of
// 0.5, 1 and 3 the partner comes close at once, cheers after 0.5, speaks after 1 and goes back
// after 3. ResetVoiceState clears the flags for the next cheer.
void InGameVoiceManager::GhostDefeatStep() {
  if (!ghostCheerStarted_) {
    ghostCheerStarted_ = true;
    if (singleRaceP) singleRaceP->MoveCloseToThePlayer();
    isPartnerClose = true;
    Animate(0, ANIM::STORE_WAND);
  }
  if (elapsedTime > DELAY_ANIMATION && !isPlayAnim) {
    isPlayAnim = true;
    Animate(0, ANIM::CHEER_L);
  }
  if (elapsedTime > DELAY_VOICE && !ghostCheerVoiced_) {
    ghostCheerVoiced_ = true;
    PlayOnSource(PartnerSource(0), VoiceName("VOD_1PHunt_Praise_", playerPartnerName, 3), voiceVolume_Partner);
  }
  if (elapsedTime > DELAY_RETURNPARTNER) {
    if (singleRaceP) singleRaceP->MoveToUsualPosition();
    isPartnerClose = false;
    Animate(0, ANIM::HOLD_WAND);
    // elapsedTime is not reset here, so a queued request may be taken as soon as that time exceeds
    // VOICE_COOLTIME.
    voiceState = VOICE_STATE::WAIT;
  }
  elapsedTime += Time::deltaTime();
}

// Lasts a single frame: the state returns to WAIT without waiting for the voice to end.
void InGameVoiceManager::GhostAttackStep() {
  PlayOnSource(PartnerSource(0), VoiceName("VOD_1PHunt_Attack_", playerPartnerName, 3), voiceVolume_Partner);
  Animate(0, ANIM::USE_MAGIC);
  voiceState = VOICE_STATE::WAIT;
}

// ---- immediate lines ------------------------------------------------------------------

void InGameVoiceManager::PlayVoiceImmediately(int racer, int actionType, int emoSituation) {
  // The numbers must match the values of the two enums; an action without a case below ends in the
  // logged error.
  PlayVoiceImmediately(racer, static_cast<ACTION_TYPE>(actionType), static_cast<EMO>(emoSituation));
}

// Speaks at once, without the queue, its cooldown or the check for a started race. The emotion is
// accepted but has no effect on the line.
void InGameVoiceManager::PlayVoiceImmediately(int racer, ACTION_TYPE action, EMO_SITUATION) {
  const std::string racerPartner =
      racer >= 0 && racer < kPartnerSources ? CharaName(partnerIDArray[static_cast<size_t>(racer)]) : std::string();
  AudioSource* source = PartnerSource(racer);
  switch (action) {
    case ACTION_TYPE::INRACE_BUFF_ME:
      // A source keeps its clip until a chain step clears it, so a speed-up line is not
      // repeated over the one before.
      if (source && !source->clip())
        PlayOnSource(source, VoiceName("VOD_1PRace_SpeedUp_", playerPartnerName, 3), voiceVolume_Partner);
      break;
    case ACTION_TYPE::INRACE_DEBUFF_NPC:
      PlayOnSource(source, VoiceName("VOD_1PRace_SpeedDown2NPC_NPC_", racerPartner, 3), voiceVolume_NPC);
      break;
    case ACTION_TYPE::INRACE_NPC_USEMAGIC:
      PlayOnSource(source, VoiceName("VOD_1PRace_SpeedDown2PC_", racerPartner), voiceVolume_NPC);
      break;
    case ACTION_TYPE::ENDRACE_RANK_1ST:
      PlayOnSource(PartnerSource(0), VoiceName("VOD_1PRace_Result_1st_", playerPartnerName), voiceVolume_Partner);
      break;
    case ACTION_TYPE::ENDRACE_RANK_2ND3RD:
      PlayOnSource(PartnerSource(0), VoiceName("VOD_1PRace_Result_2nd3rd_", playerPartnerName),
                   voiceVolume_Partner);
      break;
    case ACTION_TYPE::ENDRACE_RANK_4TH:
      PlayOnSource(PartnerSource(0), VoiceName("VOD_1PRace_Result_4th_", playerPartnerName), voiceVolume_Partner);
      break;
    default:
      Debug::LogError("IngameVoiceManagerで例外発生" + EnumName(action));
      break;
  }
}

void InGameVoiceManager::RaceNPCAttack(int racer, int character, DIRECTION direction) {
  PlayVoiceImmediately(racer, ACTION_TYPE::INRACE_NPC_USEMAGIC, EMO::NONE);
  if (ingameAM) ingameAM->CPUAnimate(racer, direction == DIRECTION::LEFT ? ANIM::LOOK_BACK_R : ANIM::LOOK_BACK_L);
}

void InGameVoiceManager::PlayVoiceByDirection(ACTION_TYPE action) {
  switch (action) {
    case ACTION_TYPE::PRERACE_CHEER:
    case ACTION_TYPE::PRERACE_CEER_LUMETH: {
      // Stays 0 when there is no save data, no list or no entry for the partner, which selects the
      // "_01" greeting.
      int level = 0;
      if (SaveDataManager* save = GameInstance::SaveDataManager())
        if (auto levels = save->GetPartnershipLevel()) {
          // Partner IDs count from 1 and the list from 0, so ID 1 reads entry 0. An ID of 0 gives
          // -1 and is caught by the range test.
          const int index = partnerIDArray[0] - 1;
          if (index >= 0 && index < static_cast<int>(levels->size())) level = (*levels)[static_cast<size_t>(index)];
        }
      const char* prefix = action == ACTION_TYPE::PRERACE_CHEER ? "VOD_1PRace_Start_" : "VOD_LumethCup_Start_";
      // With the limit at 5, level 4 still gets "_01" and level 5 is the first to get "_02".
      const char* suffix = level < kFamiliarPartnershipLevel ? "_01" : "_02";
      PlayOnSource(PartnerSource(0), std::string(prefix) + playerPartnerName + suffix, voiceVolume_Partner);
      break;
    }
    case ACTION_TYPE::PRERACE_TANDRIL:
      PlayOnSource(PartnerSource(0), "VOD_1PRace_Tandril_" + playerPartnerName, voiceVolume_Partner);
      break;
    case ACTION_TYPE::PRERACE_QUIB:
      // Played as a 2D effect, so this line works even if no mascot source was found at set-up.
      if (AudioManager* am = audioManager ? audioManager.get() : GameInstance::AudioManager())
        am->PlaySE_2D(kContainer, MS_InGame_AC_Enum::VOD_1PRace_Start_Quib, voiceVolume_Quib);
      break;
    case ACTION_TYPE::ENDRACE_RANK_1ST:
    case ACTION_TYPE::ENDRACE_RANK_2ND3RD:
    case ACTION_TYPE::ENDRACE_RANK_4TH:
      PlayVoiceImmediately(0, action, EMO::NONE);
      break;
    default:
      break;
  }
}

void InGameVoiceManager::EndRaceCheerVoice(int rank, bool cup) {
  ACTION_TYPE action;
  switch (rank) {
    case 1: action = ACTION_TYPE::ENDRACE_RANK_1ST; break;
    case 2:
    case 3: action = ACTION_TYPE::ENDRACE_RANK_2ND3RD; break;
    case 4: action = ACTION_TYPE::ENDRACE_RANK_4TH; break;
    // An unknown place leaves before the animation as well as the voice.
    default: return;
  }
  // In the cup only the partner's spoken line is left out; the animation follows in both cases.
  if (!cup) PlayVoiceImmediately(0, action, EMO::NONE);
  Animate(0, ANIM::SPEED_UP);
}

// ---- general lines --------------------------------------------------------------------

void InGameVoiceManager::GeneralVoicePlay(MS_InGame_AC_Enum clip, std::function<void()> onEnd) {
  GeneralVoicePlay(EnumName(clip), std::move(onEnd));
}

// Holds one general line at a time. A second call takes over the name and the callback, so the
// callback of a line still running is replaced and not called.
void InGameVoiceManager::GeneralVoicePlay(const std::string& clipName, std::function<void()> onEnd) {
  isPlayVoice_General = true;
  generalVoiceEnd = std::move(onEnd);
  generalVoiceName = clipName;
  // Forgets the previous source and frame count, so that GeneralVoiceStep searches afresh for the
  // new clip.
  generalVoiceAudioSource.reset();
  generalVoiceFrames_ = 0;
  if (AudioManager* am = audioManager ? audioManager.get() : GameInstance::AudioManager())
    am->PlaySE_2D(kContainer, clipName, voiceVolume_Zumbeli);
}

void InGameVoiceManager::GeneralVoiceStep() {
  AudioManager* am = audioManager ? audioManager.get() : GameInstance::AudioManager();
  // The source is not known when the line is requested, so it is looked up by clip name in each
  // frame until found.
  if (!generalVoiceAudioSource && am) generalVoiceAudioSource = am->GetSE_AS(kContainer, generalVoiceName);
  bool ended = generalVoiceAudioSource && !generalVoiceAudioSource->isPlaying();
  // A line that never started (an unknown clip, or no free effect source) ends at once, so
  // whoever waits for it goes on.
  if (!generalVoiceAudioSource && ++generalVoiceFrames_ > kGeneralVoiceSearchFrames) ended = true;
  if (!ended) return;
  // The callback is moved out and the state cleared before it is called, because it may start
  // another general line. Clearing afterwards would wipe out that new line.
  std::function<void()> done = std::move(generalVoiceEnd);
  generalVoiceEnd = {};
  generalVoiceName.clear();
  isPlayVoice_General = false;
  generalVoiceAudioSource.reset();
  if (done) done();
}

// ---- the commentator ------------------------------------------------------------------

void InGameVoiceManager::SetZumbeliVoiceState(VOICE_STATE_ZUMBELI state) { voiceState_Zumbeli = state; }

// Closes the queue to new requests. Those already waiting can still be selected, since SelectVoice
// does not look at these flags.
void InGameVoiceManager::DisacivateRanckChangeVoiceFlag() {
  isRaceStart = false;
  isReadyRankChange = false;
}

void InGameVoiceManager::ZumbeliPlay(const std::string& clipName) {
  isPlayVoice_Zumbeli = true;
  zumbeliPlayVoiceName = clipName;
  // Race events may change voiceState_Zumbeli while the line plays, so the state it was started
  // for is remembered for the decision at its end.
  zumbeliLineState_ = voiceState_Zumbeli;
  PlayOnSource(zumbeliVoiceAudioSource.get(), clipName, voiceVolume_Zumbeli);
}

// Also used to cut a line short, so it stops the source before taking the clip away.
void InGameVoiceManager::ZumbeliClear() {
  isPlayVoice_Zumbeli = false;
  zumbeliPlayVoiceName.clear();
  if (zumbeliVoiceAudioSource) {
    zumbeliVoiceAudioSource->Stop();
    zumbeliVoiceAudioSource->SetClip(nullptr);
  }
}

void InGameVoiceManager::ZumbeliStep() {
  if (!zumbeliVoiceAudioSource) zumbeliVoiceAudioSource = GetComponent<AudioSource>();
  using Z = VOICE_STATE_ZUMBELI;
  const Z state = voiceState_Zumbeli;
  // Only these four states have lines; in the others the step leaves the source and any state
  // untouched.
  if (state != Z::INRACE_2NDRAP && state != Z::INRACE_RAP_RANK && state != Z::INRACE_CHANGE_RANK &&
      state != Z::INRACE_COMING_NPC)
    return;
  if (!zumbeliVoiceAudioSource) {
    Debug::LogWarning("InGameVoiceManager: no sound source for the commentator");
    voiceState_Zumbeli = Z::WAIT;
    return;
  }
  // Places 2 and 3 have no rank-change line. Reaching one of them also cuts off whatever the
  // commentator is saying at that moment.
  if (state == Z::INRACE_CHANGE_RANK && (currentPlayerRank == 2 || currentPlayerRank == 3)) {
    ZumbeliClear();
    voiceState_Zumbeli = Z::WAIT;
    return;
  }
  if (!isPlayVoice_Zumbeli) {
    switch (state) {
      case Z::INRACE_2NDRAP: ZumbeliPlay(EnumName(MS_InGame_AC_Enum::VOD_LumethCup_Rap2_Zumbeli)); break;
      case Z::INRACE_RAP_RANK: {
        const int rank = currentPlayerRank;
        // Places 2 and 3 share one clip, so rank 3 gives "VOD_LumethCup_Rap_2nd3th_Zumbeli". Any
        // number other than 1 to 3 falls to "4th".
        const char* place = rank == 1 ? "1st" : (rank == 2 || rank == 3) ? "2nd3th" : "4th";
        ZumbeliPlay(std::string("VOD_LumethCup_Rap_") + place + "_Zumbeli");
        break;
      }
      case Z::INRACE_CHANGE_RANK:
        // Ranks 2 and 3 have already returned above, so in a field of four this builds the name
        // for 1 or 4.
        ZumbeliPlay("VOD_LumethCup_Rank" + std::to_string(currentPlayerRank) + "_Zumbeli");
        break;
      case Z::INRACE_COMING_NPC: ZumbeliPlay(EnumName(MS_InGame_AC_Enum::VOD_LumethCup_ComingBehind_Zumbeli)); break;
      default: break;
    }
    return;
  }
  if (zumbeliVoiceAudioSource->isPlaying()) return;
  // Clearing comes before the next state is chosen, so a following line can start in the next
  // frame. After the INRACE_2NDRAP line the state moves to INRACE_RAP_RANK and the player's place
  // is announced; otherwise the commentator returns to WAIT.
  ZumbeliClear();
  // A state entered while another state's line played does not get a line of its own.
  voiceState_Zumbeli = (state == Z::INRACE_2NDRAP && zumbeliLineState_ == Z::INRACE_2NDRAP) ? Z::INRACE_RAP_RANK : Z::WAIT;
}
