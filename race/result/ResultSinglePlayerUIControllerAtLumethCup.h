#pragma once
// The cup race's result board. It works like the stage result board but opens with an award
// ceremony: a drum roll, the winner's announcement, the winner's plate with cheers and
// confetti, the player's placing, the other racers' plates and the partner's line for that
// placing; then the race time, the score panel, the task list and the reward panels. It
// presents and never computes: the race scene has paid and saved everything before Show.
#include <map>
#include <vector>
#include "core/audio/clips/MS_InGame_AC_Enum.h"
#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/animation/AnimationCurve.h"
#include "engine/render/TextMesh.h"
#include "engine/vcam/SmoothPath.h"
#include "race/result/ResultBoard.h"
#include "race/result/ResultBoardMotion.h"
#include "race/result/ResultSinglePlayerUIController.h"
#include "race/scene/SingleRaceSceneManager.h"

class InGameAnimationManager;
class InGameVoiceManager;
class RankAndCharacterIcon;
class SingleRacePartner;
class SingleRaceTimeDisplayInSprite;
class StageScoreView;
class TaskListView;

class ResultSinglePlayerUIControllerAtLumethCup : public ResultBoard {
 public:
  using Params = ResultSinglePlayerUIController::Params;
  using CharacterKey = SingleRaceSceneManager::SingleRaceCharacterKey;

  struct PartnerVoiceByRankStruct {
    int rank = 0;
    CharacterKey characterKey = CharacterKey::PLAYER;
    MS_InGame_AC_Enum ACEnum = MS_InGame_AC_Enum::VOD_1PRace_Result_1st;
  };
  enum class ShowViewState {
    WAIT = 0, TITLE = 1, VOICE_DRUM_ROLL = 2, VOICE_WON_PART_1 = 3, VOICE_WON_PART_2 = 4,
    CHARACTER_ICON_OF_TOP = 5, VOICE_RESULT_BY_RANK = 6, CHARACTER_ICON_OF_OTHER = 7,
    VOICE_PARTNER_BY_RANK = 8, TIME = 9, STAGE_SCORE_VIEW = 10, TASK_LIST_VIEW = 11,
    REWARD_IN_THIS_TIME_PANEL = 12,
  };

  // Designers' settings (beside the shared ones of ResultBoard).
  engine::Ref<engine::TextMesh> textTotalTime;
  // One plate per placing, entry 0 for first place.
  std::vector<engine::Ref<RankAndCharacterIcon>> rankAndCharacterIconArray;
  float showViewTimeWait = 1.0f;
  float showViewTimeTitle = 0.7f;
  float playVoiceTimeDrumRoll = 11.0f;
  float playVoiceTimeWonPart1 = 3.0f;
  float playVoiceTimeWonPart2 = 0.5f;
  float showViewTimeCharacterIconOfTop = 3.0f;
  float playVoiceResultByRank = 0.5f;
  float showViewTimeCharacterIconOfOther = 3.0f;
  float playVoicePartnerByRank = 3.0f;
  float showViewTimeTime = 0.7f;
  float showViewTimeStageScoreView = 3.0f;
  float showViewTimeTaskListView = 3.0f;

  // Given by the race scene.
  int numOfNPCInThisRace = 0;
  CharacterKey playerPartnerCharacterKey = CharacterKey::MIRT;

  // Run-time state.
  int playerRankNum = 0;
  std::map<int, CharacterKey> rankAndPartnerCharaKeyDictionary;
  std::map<CharacterKey, MS_InGame_AC_Enum> voiceWon2Dictionary;
  std::map<int, MS_InGame_AC_Enum> voiceResultByRankDictionary;
  std::vector<PartnerVoiceByRankStruct> partnerVoiceByRankStructList;
  std::vector<ShowViewState> showViewStateArray;
  std::map<ShowViewState, float> showViewStateTimeDictionary;
  ShowViewState showViewCurrentState = ShowViewState::WAIT;

  void Init(int stageID, SingleRacePartner* partnerOfPlayer, InGameAnimationManager* animationManager,
            InGameVoiceManager* voiceManager);
  // Fills the voice tables; with two computer racers the two lower plates move side by side.
  void Init(SingleRaceSceneManager* raceSceneManager, int playerPartnerKey, int numOfNPCInThisRace);
  void SetParams(const Params& params);
  void Show();

  void Update() override;
  void Fields(engine::Archive& ar) override;

 private:
  void StateAction(ShowViewState state);
  void PlayVoice(MS_InGame_AC_Enum clip);

  engine::Ref<SingleRaceSceneManager> singleRaceSceneManager;
};
