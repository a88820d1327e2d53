#pragma once
// The step cycle of one tutorial scene: takes the rows of its stage from the step table,
// shows each step's instruction (text, text and picture, or text and looping video), plays its
// voice and shows its object, and moves on when the detectors report the step's action. A
// second after every step change nothing is checked, so a press meant for the last step does
// not also pass the new one. After the last step it loads the stage that follows.
#include <map>
#include <string>
#include <vector>

#include "core/types/SceneTypes.h"
#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/audio/AudioSource.h"

class TutorialData;
class TutorialDialogResourceManager;
class TutorialPlayerMonitoringManager;
class TutorialBulletFireManager;
class TutorialManager;
class DialogManager;
class PlayerStatus;
class BuffEffectManager;

class TutorialProgressManager : public engine::Component {
 public:
  static constexpr const char* kObjectName = "TutorialProgressManager";
  static constexpr float kStartInitDelay = 2.0f;
  static constexpr float kPresentDelay = 1.0f;
  static constexpr float kVoiceDelay = 1.0f;
  static constexpr float kSettleSeconds = 1.0f;
  static constexpr float kVoiceVolume = 0.5f;
  static constexpr float kEffectVolume = 0.5f;
  // An active_object value this long or shorter names no object ("-1", "none", "").
  static constexpr std::size_t kMaxNoObjectName = 9;

  // One step as the table gives it, for the checks below.
  struct StepRow {
    int proceedId = 0;
    int dialogPosition = 0;
  };

  // Designers' data. Without a table set, the shipped one is used.
  TutorialData* tutorialData = nullptr;
  int stageNo = 0;

  // Steps of this stage.
  int stepValue = 0;
  int nowSteopNo = 0;
  std::vector<std::string> tutorialText;
  std::vector<std::string> tutorialRetryText;
  std::vector<std::string> tutorialVoice;
  std::vector<std::string> tutorialTextureName;
  std::vector<std::string> tutorialMovieName;
  std::vector<int> tutorialProceedID;
  std::vector<int> tutorialDialogPosition;
  std::vector<std::string> tutorialActiveObjectName;
  std::vector<engine::Ref<engine::GameObject>> tutorialActiveObject;
  std::vector<std::string> tutorialVoiceList;
  std::vector<engine::Ref<engine::Transform>> dialogPosition;
  int dialogPositionNo = 0;
  engine::Ref<engine::Transform> tutorialDialogTransform;
  engine::Ref<engine::GameObject> activeObject;
  engine::Ref<engine::AudioSource> tutorialAudioSource;

  // Timer and flags. `delayTimeCnt` is the settle timer (seconds).
  float delayTimeCnt = 0.0f;
  bool isDelayEnd = false;
  bool isInitEnd = false;
  bool isProgressEnd = false;
  bool isVoicePlayed = false;
  // Counts step changes, so a voice scheduled for a step stays silent once it was left.
  int stepChangeCount = 0;

  // Found at start.
  engine::Ref<TutorialDialogResourceManager> tutorialDialogResourceManager;
  engine::Ref<DialogManager> dialogManager;
  engine::Ref<TutorialPlayerMonitoringManager> monitoringManager;
  engine::Ref<TutorialBulletFireManager> tutorialBulletFireManager;
  engine::Ref<TutorialManager> tutorialManager;
  engine::Ref<PlayerStatus> playerStatus;
  engine::Ref<BuffEffectManager> buffEffectManager;

  void ClassInit();
  void StartInit();
  void Init();
  void NextStep();
  void BackStep();
  void NextScene();
  void VoiceCheck();
  void TextureMovieCheck();
  void ActiveObjectSetActive();
  void ActiveObjectDeactive();
  void PauseVoice(bool pause);
  void RestartVoice();
  void GetTextureName(int i);
  // The current step's proceed id, or none past the last step.
  const int* CurrentProceedID() const;

  // The stage that follows a tutorial scene (None for any other scene).
  static SC_SceneType NextSceneOf(SC_SceneType current);
  // What makes a stage's steps impossible to pass, one line each: a crouch (2, 4) before
  // the head was measured (1), a shot check (11) before the ghost step (12) that allows
  // firing, a ghost step first, an item step (10, no item boxes here), a choice first, a
  // dialog position beyond the `positions` candidates.
  static std::vector<std::string> StepWarnings(const std::vector<StepRow>& steps, int positions);

  void Update() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationFocus(bool focused) override;
  void Fields(engine::Archive& ar) override;

 private:
  void Present();
  void AfterStepChange();
  int CandidatePositionCount() const;
  bool IsDialogOpen() const;
};
