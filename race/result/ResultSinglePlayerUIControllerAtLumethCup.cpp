/*
 * Runs the cup's result presentation, where voice clips and character plates lead up to the winner
 * and then to the player's own placing. The Init taking a stage sets up the timeline and hides the
 * blocks; the Init taking the race scene builds the voice tables and must run before SetParams,
 * which walks the placings by the number of opponents stored there. SetParams leaves behind
 * playerRankNum and a character for each placing found, from which StateAction later picks its
 * clips. Show starts the run, and Update enters one state after another until none is left.
 */
#include "race/result/ResultSinglePlayerUIControllerAtLumethCup.h"

#include <cstdlib>
#include "core/audio/AudioManager.h"
#include "core/sceneflow/GameInstance.h"
#include "core/util/Util.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "race/hud/SingleRaceTimeDisplayInSprite.h"
#include "race/racers/SingleRaceCPU.h"
#include "race/racers/SingleRacePartner.h"
#include "race/result/RankAndCharacterIcon.h"
#include "race/result/StageScoreView.h"
#include "race/result/TaskListView.h"
#include "race/voice/InGameVoiceManager.h"

ENGINE_REGISTER_COMPONENT(ResultSinglePlayerUIControllerAtLumethCup)

void ResultSinglePlayerUIControllerAtLumethCup::Fields(engine::Archive& ar) {
  SharedFields(ar);
  ar("textTotalTime", textTotalTime);
  ar("rankAndCharacterIconArray", rankAndCharacterIconArray);
  ar("showViewTimeWait", showViewTimeWait);
  ar("showViewTimeTitle", showViewTimeTitle);
  ar("playVoiceTimeDrumRoll", playVoiceTimeDrumRoll);
  ar("playVoiceTimeWonPart1", playVoiceTimeWonPart1);
  ar("playVoiceTimeWonPart2", playVoiceTimeWonPart2);
  ar("showViewTimeCharacterIconOfTop", showViewTimeCharacterIconOfTop);
  ar("playVoiceResultByRank", playVoiceResultByRank);
  ar("showViewTimeCharacterIconOfOther", showViewTimeCharacterIconOfOther);
  ar("playVoicePartnerByRank", playVoicePartnerByRank);
  ar("showViewTimeTime", showViewTimeTime);
  ar("showViewTimeStageScoreView", showViewTimeStageScoreView);
  ar("showViewTimeTaskListView", showViewTimeTaskListView);
}

namespace {
using result_board::Active;
using result_board::ObjectOf;
using Key = SingleRaceSceneManager::SingleRaceCharacterKey;
using Clip = MS_InGame_AC_Enum;
constexpr float kVoiceVolume = 0.5f;
constexpr float kPlateF = 1.2f;

// "MIRT" -> "Mirt": the clip names spell the characters so.
std::string ClipName(Key key) {
  std::string n = engine::EnumName(key);
  // The first letter is kept and the rest lowered. The cast to unsigned char matters because
  // std::tolower is undefined for negative values other than EOF.
  for (size_t i = 1; i < n.size(); ++i) n[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(n[i])));
  return n;
}
// Clip names are put together from text, so a character without a matching clip shows up as an
// error while the tables are built. The first-place clip is used in its stead, so each table entry
// holds a valid clip.
Clip ClipNamed(const std::string& name) {
  const auto clip = engine::EnumParse<Clip>(name);
  if (!clip) engine::Debug::LogError("ResultSinglePlayerUIControllerAtLumethCup: no clip \"" + name + "\"");
  return clip.value_or(Clip::VOD_1PRace_Result_1st);
}
}  // namespace

void ResultSinglePlayerUIControllerAtLumethCup::Init(int stageID, SingleRacePartner* partnerOfPlayer,
                                                     InGameAnimationManager*, InGameVoiceManager* voiceManager) {
  stageIDNum = stageID;
  partner = partnerOfPlayer;
  inGameVoiceManager = voiceManager;
  for (auto& lap : lapTimeTextArray)
    if (lap) lap->Init(false);
  // For the voice states the time is the room given to a clip: the timeline does not know when a
  // clip ends, so a value shorter than the clip lets the next state start over it.
  showViewStateTimeDictionary = {
      {ShowViewState::WAIT, showViewTimeWait},
      {ShowViewState::TITLE, showViewTimeTitle},
      {ShowViewState::VOICE_DRUM_ROLL, playVoiceTimeDrumRoll},
      {ShowViewState::VOICE_WON_PART_1, playVoiceTimeWonPart1},
      {ShowViewState::VOICE_WON_PART_2, playVoiceTimeWonPart2},
      {ShowViewState::CHARACTER_ICON_OF_TOP, showViewTimeCharacterIconOfTop},
      {ShowViewState::VOICE_RESULT_BY_RANK, playVoiceResultByRank},
      {ShowViewState::CHARACTER_ICON_OF_OTHER, showViewTimeCharacterIconOfOther},
      {ShowViewState::VOICE_PARTNER_BY_RANK, playVoicePartnerByRank},
      {ShowViewState::TIME, showViewTimeTime},
      {ShowViewState::STAGE_SCORE_VIEW, showViewTimeStageScoreView},
      {ShowViewState::TASK_LIST_VIEW, showViewTimeTaskListView},
      {ShowViewState::REWARD_IN_THIS_TIME_PANEL, 0.0f},
  };
  showViewStateArray.clear();
  // The map is walked in key order, so the states play in the order of their enumerator values and
  // not in the order written above. A new state needs a value that puts it at its place in the
  // show.
  for (const auto& [state, seconds] : showViewStateTimeDictionary) showViewStateArray.push_back(state);
  showViewStateArrayCurrentIndex = 0;
  showViewCurrentState = showViewStateArray[0];
  showViewCurrentStateCompletionTime = showViewStateTimeDictionary[showViewCurrentState];
  showViewCurrentStateElapsedTime = 0.0f;
  for (engine::GameObject* o : {title.get(), time.get(), ObjectOf(stageScoreView), ObjectOf(taskListView),
                                ObjectOf(rewardInThisTimePanel), ObjectOf(rewardInFirstTimePanel), btnRetry.get(),
                                btnNextAdventure.get(), saveFailedNotice.get()})
    Active(o, false);
  for (const auto& plate : rankAndCharacterIconArray) Active(plate, false);
  partnerMovePathLength = partnerMovePath ? partnerMovePath->PathLength() : 0.0f;
  challengeClearInPreviousRaceArray = std::vector<bool>(3, false);
  if (engine::GameObject* s = ObjectOf(stageScoreView)) scoreLocalPositionAtAppear = s->transform()->localPosition();
  if (engine::GameObject* t = ObjectOf(taskListView)) taskListLocalPositionAtAppear = t->transform()->localPosition();
  if (taskListView) taskListView->Init();
  if (stageScoreView) stageScoreView->Init();
}

void ResultSinglePlayerUIControllerAtLumethCup::Init(SingleRaceSceneManager* raceSceneManager, int playerPartnerKey,
                                                     int npcCount) {
  singleRaceSceneManager = raceSceneManager;
  playerPartnerCharacterKey = static_cast<CharacterKey>(playerPartnerKey);
  numOfNPCInThisRace = npcCount;
  voiceWon2Dictionary.clear();
  // For MIRT this looks up VOD_1PRace_MirtWon. PLAYER has an entry as well, since the player can
  // be the winner.
  for (const auto& member : engine::EnumMembers<Key>())
    voiceWon2Dictionary[member.value] = ClipNamed("VOD_1PRace_" + ClipName(member.value) + "Won");
  voiceResultByRankDictionary = {{1, Clip::VOD_1PRace_Result_1st},
                                 {2, Clip::VOD_1PRace_Result_2nd},
                                 {3, Clip::VOD_1PRace_Result_3rd},
                                 {4, Clip::VOD_1PRace_Result_4th}};
  partnerVoiceByRankStructList.clear();
  for (int rank = 1; rank <= 4; ++rank) {
    // Second and third place share a line: for MIRT both ranks give VOD_1PRace_Result_2nd3rd_Mirt.
    const char* line = rank == 1 ? "1st" : rank == 4 ? "4th" : "2nd3rd";
    for (const auto& member : engine::EnumMembers<Key>()) {
      // These lines are looked up by the partner's character, so PLAYER needs none.
      if (member.value == Key::PLAYER) continue;
      partnerVoiceByRankStructList.push_back(
          {rank, member.value, ClipNamed(std::string("VOD_1PRace_Result_") + line + "_" + ClipName(member.value))});
    }
  }
  // With two opponents there are three plates to show, and the second and third are put side by
  // side at the same height, about 0.25 to either side of x = 0. Other numbers keep the designed
  // places.
  if (numOfNPCInThisRace == 2 && rankAndCharacterIconArray.size() >= 3) {
    if (RankAndCharacterIcon* p = rankAndCharacterIconArray[1].get())
      p->transform()->SetLocalPosition(engine::Vector3(-0.251f, -0.184f, 0));
    if (RankAndCharacterIcon* p = rankAndCharacterIconArray[2].get())
      p->transform()->SetLocalPosition(engine::Vector3(0.249f, -0.184f, 0));
  }
}

void ResultSinglePlayerUIControllerAtLumethCup::SetParams(const Params& params) {
  for (size_t i = 0; i < params.lapTimes.size(); ++i) {
    if (i >= lapTimeTextArray.size() || !lapTimeTextArray[i]) {
      engine::Debug::LogWarning(
          engine::Format("ResultSinglePlayerUIControllerAtLumethCup: no display for lap {0}", i + 1));
      continue;
    }
    ResultSinglePlayerUIController::ShowLapTime(lapTimeTextArray[i].get(), std::strtof(params.lapTimes[i].c_str(), nullptr));
  }
  if (engine::TextMesh* t = textTotalTime.get())
    t->SetText(Util::SecondsToMMSSWithMillisecond(std::strtof(params.totalTime.c_str(), nullptr)));
  rankAndPartnerCharaKeyDictionary.clear();
  // The placings run from 1 to the opponents plus the player, so to 3 for two opponents. A placing
  // without a racer is reported and gets neither a plate nor a character.
  for (int k = 1; k <= numOfNPCInThisRace + 1; ++k) {
    auto it = params.rankDictionary.find(k);
    engine::GameObject* racer = it != params.rankDictionary.end() ? it->second.get() : nullptr;
    if (!racer) {
      engine::Debug::LogWarning(engine::Format("ResultSinglePlayerUIControllerAtLumethCup: no racer in placing {0}", k));
      continue;
    }
    // PLAYER stays for the player and also for a racer whose partner cannot be found.
    Key key = Key::PLAYER;
    if (racer->CompareTag("Player")) {
      playerRankNum = k;
    } else if (SingleRaceCPU* cpu = racer->GetComponent<SingleRaceCPU>(); cpu && cpu->partner) {
      key = cpu->partner->characterKey;
    } else {
      engine::Debug::LogWarning(
          engine::Format("ResultSinglePlayerUIControllerAtLumethCup: the racer in placing {0} has no partner", k));
    }
    const size_t plate = static_cast<size_t>(k - 1);
    if (plate < rankAndCharacterIconArray.size() && rankAndCharacterIconArray[plate])
      rankAndCharacterIconArray[plate]->Init(k, key);
    else engine::Debug::LogWarning(engine::Format("ResultSinglePlayerUIControllerAtLumethCup: no plate for placing {0}", k));
    // For the player this stores the partner's character, while the plate above was given PLAYER.
    // VOICE_WON_PART_2 therefore has to check playerRankNum before it looks here.
    rankAndPartnerCharaKeyDictionary[k] = racer->CompareTag("Player") ? playerPartnerCharacterKey : key;
  }
}





void ResultSinglePlayerUIControllerAtLumethCup::Show() {
  result_board::FillScoreAndTasks(Panels(), stageIDNum, true, isBestRecord, isBestRingPassageRate);
  gameObject()->SetActive(true);
  // This jingle goes out as a sound effect, while the result jingle is played as BGM later, in
  // VOICE_PARTNER_BY_RANK, and so follows the timeline instead of a fixed delay.
  PlayVoice(Clip::JINGLE_1P_Race_End);
  progressState = ProgressState::PARTNER_MOVE_AND_SHOW_VIEW;
  if (SingleRacePartner* p = partner.get()) p->StartMoveAtResult(ObjectOf(partnerMoveTarget));
}




// Also carries the jingle and the cheers, all at the same volume; without an audio manager it is
// silent and the timeline runs on.
void ResultSinglePlayerUIControllerAtLumethCup::PlayVoice(Clip clip) {
  if (AudioManager* a = GameInstance::AudioManager()) a->PlaySE_2D(AudioContainerType::MasterScene, clip, kVoiceVolume);
}

void ResultSinglePlayerUIControllerAtLumethCup::Update() {
  if (progressState != ProgressState::PARTNER_MOVE_AND_SHOW_VIEW) return;
  const float dt = engine::Time::deltaTime();
  // In the cup the partner cheers without its line (the voice manager knows the flag).
  if (StepPartnerMove(dt)) EndPartnerMove(true, playerRankNum);
  if (const auto next = result_board::NextShowState(dt, showViewStateArray, showViewStateTimeDictionary,
                                                    showViewStateArrayCurrentIndex, showViewCurrentState,
                                                    showViewCurrentStateElapsedTime, showViewCurrentStateCompletionTime))
    StateAction(*next);
}

void ResultSinglePlayerUIControllerAtLumethCup::StateAction(ShowViewState state) {
  switch (state) {
    case ShowViewState::WAIT:
      break;
    case ShowViewState::TITLE:
      result_board::SlideIn(title.get(), 0.5f);
      break;
    case ShowViewState::VOICE_DRUM_ROLL:
      PlayVoice(Clip::VOD_1PRace_DrumRoll);
      break;
    case ShowViewState::VOICE_WON_PART_1:
      PlayVoice(Clip::VOD_1PRace_AfterDrumRoll);
      break;
    case ShowViewState::VOICE_WON_PART_2: {
      // A player in first place is announced as PLAYER, since the table would name the partner.
      const Key winner = playerRankNum == 1 ? Key::PLAYER : rankAndPartnerCharaKeyDictionary[1];
      if (auto it = voiceWon2Dictionary.find(winner); it != voiceWon2Dictionary.end()) PlayVoice(it->second);
      break;
    }
    case ShowViewState::CHARACTER_ICON_OF_TOP:
      if (!rankAndCharacterIconArray.empty()) result_board::PopIn(ObjectOf(rankAndCharacterIconArray[0]), kPlateF);
      // The cheers and the confetti come whoever has won.
      PlayVoice(Clip::SE_1PRace_Cheers2);
      if (SingleRaceSceneManager* m = singleRaceSceneManager.get()) m->ShowConfetti();
      break;
    case ShowViewState::VOICE_RESULT_BY_RANK:
      // A placing outside 1 to 4 has no clip and passes in silence.
      if (auto it = voiceResultByRankDictionary.find(playerRankNum); it != voiceResultByRankDictionary.end())
        PlayVoice(it->second);
      break;
    case ShowViewState::CHARACTER_ICON_OF_OTHER:
      // Starts at 1 because plate 0 belongs to CHARACTER_ICON_OF_TOP. Two opponents bring in
      // plates 1 and 2 in the same frame, and the array size limits the count when there are fewer
      // plates.
      for (int i = 1; i <= numOfNPCInThisRace && i < static_cast<int>(rankAndCharacterIconArray.size()); ++i)
        result_board::PopIn(ObjectOf(rankAndCharacterIconArray[static_cast<size_t>(i)]), kPlateF);
      break;
    case ShowViewState::VOICE_PARTNER_BY_RANK:
      // The list holds one line for each pair of rank and partner character, so the search stops
      // at the first match: a player in third place with MIRT gets the 2nd3rd line.
      for (const PartnerVoiceByRankStruct& line : partnerVoiceByRankStructList) {
        if (line.rank == playerRankNum && line.characterKey == playerPartnerCharacterKey) {
          PlayVoice(line.ACEnum);
          break;
        }
      }
      result_board::PlayBGM("JINGLE_1P_Race_Result");
      break;
    case ShowViewState::TIME:
      result_board::PopIn(time.get(), kPlateF);
      break;
    case ShowViewState::STAGE_SCORE_VIEW:
      result_board::PopIn(ObjectOf(stageScoreView), 1.4f, nullptr, engine::Ease::InQuart);
      break;
    case ShowViewState::TASK_LIST_VIEW:
      result_board::StartTaskList(this, Panels(), stageIDNum, challengeClearInPreviousRaceArray,
                                  challengeClearInThisRaceArray, uiChangeIcon.get(), boxColliderScoreAndTaskList.get());
      break;
    case ShowViewState::REWARD_IN_THIS_TIME_PANEL:
      // The items are started once the panel has reached its resting scale.
      result_board::PopIn(ObjectOf(rewardInThisTimePanel), 1.4f, [this] {
        if (rewardInThisTimePanel) rewardInThisTimePanel->ItemDisplayStart();
      });
      break;
  }
}




