/*
 * Runs one stage as a list of steps kept in parallel arrays, all read at nowSteopNo. ClassInit
 * finds the scene's objects; after a delay StartInit copies the stage's rows and calls Init, which
 * prepares the objects to show and, after another delay, presents the first step. From then on
 * Update asks the monitoring manager about the current proceed id, and NextStep, BackStep or
 * NextScene moves on. Two values guard the changes: isDelayEnd pauses the asking after each one,
 * and stepChangeCount tells a delayed voice line that its step has passed.
 */
#include "story/tutorial/TutorialProgressManager.h"

#include <set>

#include "core/audio/AudioClipEnums.h"
#include "core/audio/AudioManager.h"
#include "core/dialog/DialogManager.h"
#include "core/localize/LocalizeManager.h"
#include "core/sceneflow/GameInstance.h"
#include "core/sceneflow/GameManager.h"
#include "engine/Enum.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "flight/effects/BuffEffectManager.h"
#include "flight/respawn/PlayerStatus.h"
#include "story/tutorial/TutorialBulletFireManager.h"
#include "story/tutorial/TutorialData.h"
#include "story/tutorial/TutorialDialogResourceManager.h"
#include "story/tutorial/TutorialManager.h"
#include "story/tutorial/TutorialPlayerMonitoringManager.h"

ENGINE_REGISTER_COMPONENT(TutorialProgressManager)

namespace {

constexpr const char* kNone = "";
constexpr int kProceedSound = static_cast<int>(MS_Tutorial_AC_Enum::SE_TitleButton2);

template <class E>
std::vector<std::string> MemberNames() {
  // The table names voice clips as text, so the enum's member names are collected for VoiceCheck
  // to compare with.
  std::vector<std::string> out;
  for (const auto& entry : engine::EnumMembers<E>()) out.emplace_back(entry.name);
  return out;
}

std::vector<std::string> ClipNamesOfStage(int stageNo) {
  switch (stageNo) {
    case 0: return MemberNames<SC_Tutorial_00_AC_Enum>();
    case 1: return MemberNames<SC_Tutorial_01_AC_Enum>();
    case 2: return MemberNames<SC_Tutorial_02_AC_Enum>();
    case 3: return MemberNames<SC_Tutorial_03_AC_Enum>();
    case 4: return MemberNames<SC_Tutorial_04_AC_Enum>();
    // An unknown stage gets an empty list, and VoiceCheck then reports each of its voices as not
    // found.
    default: return {};
  }
}

template <class T>
T* ComponentOnObject(const char* name) {
  engine::GameObject* go = engine::GameObject::Find(name);
  return go ? go->GetComponent<T>() : nullptr;
}

SC_SceneType CurrentChildScene() {
  GameManager* gm = GameInstance::GameManager();
  return gm ? gm->currentChildSceneType : SC_SceneType::None;
}

}  // namespace

void TutorialProgressManager::Fields(engine::Archive& ar) { ar("stageNo", stageNo); }

// TutorialManager::SkipTutorial uses this too. The first tutorial leads to its own gameplay part,
// which has no entry here and so ends the chain with None.
SC_SceneType TutorialProgressManager::NextSceneOf(SC_SceneType current) {
  switch (current) {
    case SC_SceneType::SC_Tutorial_00: return SC_SceneType::SC_Tutorial_00_GamePlay;
    case SC_SceneType::SC_Tutorial_01: return SC_SceneType::SC_SinglePlayer_Map_01;
    case SC_SceneType::SC_Tutorial_02: return SC_SceneType::SC_SinglePlayer_Map_02;
    case SC_SceneType::SC_Tutorial_03: return SC_SceneType::SC_SinglePlayer_Map_03;
    case SC_SceneType::SC_Tutorial_04: return SC_SceneType::SC_SinglePlayer_Map_04_Hunt;
    default: return SC_SceneType::None;
  }
}

// Only reports, and changes no step. It walks the rows in play order and remembers what earlier
// steps would have set up; step numbers in the text start at 1.
std::vector<std::string> TutorialProgressManager::StepWarnings(const std::vector<StepRow>& steps, int positions) {
  std::vector<std::string> out;
  bool measured = false;
  bool ghostSeen = false;
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const int id = steps[i].proceedId;
    const std::string step = "step " + std::to_string(i + 1) + " (proceed " + std::to_string(id) + ")";
    if ((id == 2 || id == 4) && !measured)
      out.push_back(step + " asks for a crouch before the head was measured by a proceed-1 step");
    // Firing is switched on when NextStep enters a proceed-12 step, so a proceed-11 step depends
    // on one before it.
    if (id == 11 && !ghostSeen) out.push_back(step + " waits for a shot before a proceed-12 step allows firing");
    // The first step is presented by Init, not entered through NextStep, so the actions tied to
    // entering a step do not run for it.
    if (id == 12 && i == 0) out.push_back(step + " waits for a shot as the first step, which never allows firing");
    if (id == 10) out.push_back(step + " waits for an item, but no item box is drawn outside the gameplay scenes");
    if (id < 0 && i == 0) out.push_back(step + " is a choice as the first step, which has no step to go back to");
    // With 3 positions, 0 to 2 are accepted and 3 is reported.
    if (steps[i].dialogPosition < 0 || steps[i].dialogPosition > positions - 1)
      out.push_back(step + " names dialog position " + std::to_string(steps[i].dialogPosition) + " of " +
                    std::to_string(positions));
    // Noted after the tests, so a step counts as preparation only for the rows that follow it.
    if (id == 1) measured = true;
    if (id == 12) ghostSeen = true;
  }
  return out;
}

void TutorialProgressManager::ClassInit() {
  // A table that was set beforehand is kept; the shared one is only the default.
  if (!tutorialData) tutorialData = &TutorialData::Instance();
  if (auto* resources = ComponentOnObject<TutorialDialogResourceManager>(TutorialDialogResourceManager::kObjectName)) {
    tutorialDialogResourceManager = engine::Ref<TutorialDialogResourceManager>(resources);
    dialogManager = engine::Ref<DialogManager>(resources->GetDialogManager());
  }
  playerStatus = engine::Ref<PlayerStatus>(engine::FindObjectOfType<PlayerStatus>());
  if (engine::GameObject* position = engine::GameObject::Find("TutorialDialogPosition_00"))
    tutorialDialogTransform = engine::Ref<engine::Transform>(position->transform());
  else
    engine::Debug::LogError("TutorialProgressManager: no \"TutorialDialogPosition_00\" in the scene");
  // Only the first tutorial's wind needs the current step, so only there does the tutorial manager
  // get a link back to this one.
  if (CurrentChildScene() == SC_SceneType::SC_Tutorial_00) {
    if (auto* manager = ComponentOnObject<TutorialManager>(TutorialManager::kObjectName)) {
      tutorialManager = engine::Ref<TutorialManager>(manager);
      manager->tutorialProgressManager = engine::Ref<TutorialProgressManager>(this);
    }
  }
  // The counter must start at 0 here, because StartInit counts it up once per row.
  stepValue = 0;
  nowSteopNo = 0;
  tutorialVoiceList = ClipNamesOfStage(stageNo);
  // StartInit looks up the managers of the scene, so it is put off for a while. SetLink ties the
  // call to this component, because the lambda holds a bare this.
  engine::Tweens::DelayedCall(kStartInitDelay, [this] { StartInit(); }, true)->SetLink(this);
}

void TutorialProgressManager::StartInit() {
  monitoringManager = engine::Ref<TutorialPlayerMonitoringManager>(
      ComponentOnObject<TutorialPlayerMonitoringManager>(TutorialPlayerMonitoringManager::kObjectName));
  tutorialBulletFireManager = engine::Ref<TutorialBulletFireManager>(
      ComponentOnObject<TutorialBulletFireManager>(TutorialBulletFireManager::kObjectName));
  buffEffectManager = engine::Ref<BuffEffectManager>(ComponentOnObject<BuffEffectManager>("PF_BuffEffectManager"));
  const TutorialData& data = *tutorialData;
  const std::size_t rows = data.stage_idArray.size();
  for (std::size_t i = 0; i < rows; ++i) {
    // Rows of other stages are skipped. The order of the rest in the table becomes the order of
    // the steps.
    if (data.stage_idArray[i] != stageNo) continue;
    // A column shorter than the stage column gives an empty text or 0 instead of a read past its
    // end, which keeps the step arrays equally long.
    auto at = [&](const std::vector<std::string>& v) { return i < v.size() ? v[i] : std::string(); };
    auto atInt = [&](const std::vector<std::int32_t>& v) { return i < v.size() ? v[i] : 0; };
    tutorialText.push_back(at(data.dialog_textArray));
    tutorialRetryText.push_back(at(data.retry_dialog_textArray));
    tutorialTextureName.push_back(at(data.dialog_textureArray));
    tutorialMovieName.push_back(at(data.dialog_movieArray));
    tutorialProceedID.push_back(atInt(data.proceed_idArray));
    tutorialDialogPosition.push_back(atInt(data.dialog_positionArray));
    tutorialActiveObjectName.push_back(at(data.active_objectArray));
    tutorialVoice.push_back(at(data.dialog_voiceArray));
    // Equals the length of each step array, so one range check on the step number serves them all.
    ++stepValue;
  }
  // Init comes before the flag, so Update asks nothing until the lists and objects are ready.
  Init();
  isInitEnd = true;
  if (stepValue == 0)
    engine::Debug::LogError("TutorialProgressManager: the step table has no rows for stage " + std::to_string(stageNo) +
                            "; the scene goes on to the next one");
}

// Predicts how many entries dialogPosition will have once Init's delayed call has added the
// default one, so that the warnings can be given earlier. The first child is left out, as in Init:
// 4 children and a default position give 3 + 1 = 4, so positions 0 to 3 are valid.
int TutorialProgressManager::CandidatePositionCount() const {
  int count = 0;
  if (engine::GameObject* parent = engine::GameObject::FindWithTag("SinglePlay/PlayerStartPosition"))
    count += std::max(0, parent->transform()->childCount() - 1);
  if (engine::GameObject::FindWithTag("Dialog/DefaultPosition")) ++count;
  return count;
}

void TutorialProgressManager::Init() {
  if (TutorialDialogResourceManager* resources = tutorialDialogResourceManager.get())
    tutorialAudioSource = resources->audioSource;
  // One lookup per name: several steps may show the same object.
  std::map<std::string, engine::Ref<engine::GameObject>> found;
  // Sized to match the steps; a step that shows nothing keeps a null entry.
  tutorialActiveObject.assign(tutorialActiveObjectName.size(), {});
  for (std::size_t i = 0; i < tutorialActiveObjectName.size(); ++i) {
    std::string& name = tutorialActiveObjectName[i];
    // A name of at most kMaxNoObjectName characters means that the step shows no object.
    if (name.size() <= kMaxNoObjectName) {
      name = kNone;
      continue;
    }
    auto it = found.find(name);
    // A failed lookup is stored as well, so a name used by several steps is searched for and
    // warned about once.
    if (it == found.end()) {
      engine::GameObject* go = engine::GameObject::Find(name);
      if (!go) engine::Debug::LogWarning("TutorialProgressManager: step " + std::to_string(i + 1) + " shows \"" + name +
                                         "\", which is not an active object of the loaded scenes");
      it = found.emplace(name, engine::Ref<engine::GameObject>(go)).first;
    }
    tutorialActiveObject[i] = it->second;
  }
  // Hiding waits until every name has been looked up. Find sees only active objects, so hiding a
  // parent earlier could make a child named by a later step impossible to find.
  for (auto& [name, go] : found)
    if (go) go->SetActive(false);

  std::vector<StepRow> steps;
  for (int i = 0; i < stepValue; ++i) steps.push_back({tutorialProceedID[i], tutorialDialogPosition[i]});
  for (const std::string& warning : StepWarnings(steps, CandidatePositionCount()))
    engine::Debug::LogWarning("TutorialProgressManager: stage " + std::to_string(stageNo) + ": " + warning);

  dialogPosition.clear();
  if (engine::GameObject* parent = engine::GameObject::FindWithTag("SinglePlay/PlayerStartPosition")) {
    auto* t = parent->transform();
    // Starts at 1 to leave out the first child, in step with CandidatePositionCount.
    for (int c = 1; c < t->childCount(); ++c) dialogPosition.emplace_back(t->GetChild(c));
  }
  engine::Tweens::DelayedCall(kPresentDelay, [this] {
    // The default position is added after the children, so it takes the last index, and before the
    // first step is shown, so that a row may name it.
    if (engine::GameObject* def = engine::GameObject::FindWithTag("Dialog/DefaultPosition"))
      dialogPosition.emplace_back(def->transform());
    // An empty stage has no step to present; Update moves it on to the next scene.
    if (stepValue == 0) return;
    TextureMovieCheck();
    ActiveObjectSetActive();
    VoiceCheck();
  }, true)->SetLink(this);
}

// Null before the rows are loaded and after the last step. The pointer leads into a vector, so use
// it at once and do not keep it.
const int* TutorialProgressManager::CurrentProceedID() const {
  if (nowSteopNo < 0 || nowSteopNo >= stepValue || nowSteopNo >= static_cast<int>(tutorialProceedID.size()))
    return nullptr;
  return &tutorialProceedID[static_cast<std::size_t>(nowSteopNo)];
}

bool TutorialProgressManager::IsDialogOpen() const {
  const DialogManager* manager = dialogManager.get();
  return manager && manager->IsDialogTransformComplete();
}

void TutorialProgressManager::Update() {
  // Nothing is asked until the settling time has passed and the steps are loaded. The frame that
  // completes the wait still returns, so asking starts on the next one.
  if (!isDelayEnd || !isInitEnd) {
    delayTimeCnt += engine::Time::deltaTime();
    if (delayTimeCnt > kSettleSeconds) {
      delayTimeCnt = 0.0f;
      isDelayEnd = true;
    }
    return;
  }
  // Set by NextScene, this keeps the load from being requested again on each following frame.
  if (isProgressEnd) return;
  if (stepValue == 0) {
    GameManager* gm = GameInstance::GameManager();
    // With no steps the stage ends at once, but a load still in progress is allowed to finish
    // first.
    if (gm && !gm->IsLoading) NextScene();
    return;
  }
  const int* current = CurrentProceedID();
  TutorialPlayerMonitoringManager* monitor = monitoringManager.get();
  if (!current || !monitor) return;
  const int id = *current;
  if (monitor->ProceedIDCheck(id)) {
    // A success before the dialog has fully opened does not move on. The monitor has already reset
    // its timer, so a timed hold counts again from 0.
    if (!IsDialogOpen()) return;
    AudioManager* audio = GameInstance::AudioManager();
    // The plain trigger step (id 0) moves on without this sound.
    if (id != 0 && audio) audio->PlaySE_2D(AudioContainerType::MasterScene, kProceedSound, kEffectVolume);
    if (id == 9)
      if (BuffEffectManager* buff = buffEffectManager.get()) buff->PlayerCurseMagicEffectActive();
    NextStep();
  } else if (id < 0) {
    // A choice step: the dominant trigger goes on and the other one goes back. This branch does
    // not wait for the dialog to open.
    const int answer = monitor->RetryCheck(id);
    if (answer == 1) NextStep();
    else if (answer == 2) BackStep();
  }
}

void TutorialProgressManager::Present() {
  VoiceCheck();
  TextureMovieCheck();
  ActiveObjectSetActive();
}

// Closes the gate in Update again, so for kSettleSeconds no input is read and one press or hold
// cannot finish two steps in a row.
void TutorialProgressManager::AfterStepChange() { isDelayEnd = false; }

void TutorialProgressManager::NextStep() {
  // Must run before the step number changes, since it hides the object of the current step. If the
  // next step shows the same object, Present switches it on again.
  ActiveObjectDeactive();
  ++stepChangeCount;
  ++nowSteopNo;
  // After the last step the number equals stepValue, so CurrentProceedID gives null, and the
  // raised change count drops a voice line still waiting.
  if (nowSteopNo >= stepValue) {
    NextScene();
    return;
  }
  Present();
  const int id = tutorialProceedID[static_cast<std::size_t>(nowSteopNo)];
  // Entering these two steps unlocks something for the player: 12 allows firing, and 2 lifts the
  // stop that TutorialManager::InitPlayer set. BackStep does not lock them again.
  if (id == 12) {
    if (TutorialBulletFireManager* fire = tutorialBulletFireManager.get()) fire->isCanFire = true;
  } else if (id == 2) {
    if (PlayerStatus* status = playerStatus.get()) status->isForcedStop = false;
  }
  AfterStepChange();
}

void TutorialProgressManager::BackStep() {
  // Raised even if the step stays at 0, because Present queues the voice again and the line queued
  // before must not play as well.
  ++stepChangeCount;
  // Going back from the first step stays on it.
  if (nowSteopNo > 0) --nowSteopNo;
  Present();
  AfterStepChange();
}

void TutorialProgressManager::NextScene() {
  // Set first, so that Update stops even when there is no next scene or no game manager to load
  // it.
  isProgressEnd = true;
  const SC_SceneType next = NextSceneOf(CurrentChildScene());
  if (next == SC_SceneType::None) return;
  if (GameManager* gm = GameInstance::GameManager())
    gm->MasterSceneLoad(ISMS_SceneType::MS_SinglePlayer_Gameplay_ja_JP, next, true);
}

void TutorialProgressManager::VoiceCheck() {
  if (nowSteopNo < 0 || nowSteopNo >= static_cast<int>(tutorialVoice.size())) return;
  const std::string& clip = tutorialVoice[static_cast<std::size_t>(nowSteopNo)];
  bool known = false;
  for (const std::string& name : tutorialVoiceList)
    if (name == clip) {
      known = true;
      break;
    }
  // A clip that is not in this stage's enum is never passed to the player; the step goes on
  // without a new line.
  if (!known) {
    engine::Debug::LogError("Voiceが見つかりませんでした");
    return;
  }
  // The previous step's line is cut now, not when the new one starts after the delay.
  if (engine::AudioSource* source = tutorialAudioSource.get(); source && source->isPlaying()) source->Stop();
  // The count is stored with the call. If it was 4 when queued and another step change makes it 5
  // before the delay ends, the line is dropped. The lambda also takes its own copy of the clip
  // name.
  const int change = stepChangeCount;
  engine::Tweens::DelayedCall(kVoiceDelay, [this, change, clip] {
    if (change != stepChangeCount) return;
    AudioManager* audio = GameInstance::AudioManager();
    engine::AudioSource* source = tutorialAudioSource.get();
    if (!audio || !source) return;
    engine::Debug::Log("TutorialProgressManager: voice " + clip);
    audio->PlayVoice_3D(AudioContainerType::Scene, clip, source, kVoiceVolume);
  }, true)->SetLink(this);
}

void TutorialProgressManager::TextureMovieCheck() {
  if (nowSteopNo < 0 || nowSteopNo >= stepValue) return;
  const auto i = static_cast<std::size_t>(nowSteopNo);
  const int row = tutorialDialogPosition[i];
  // The size is converted to int before 1 is taken away. With no positions this gives -1, so row 0
  // is caught; in unsigned arithmetic it would wrap round to a huge number.
  if (row > static_cast<int>(dialogPosition.size()) - 1 || row < 0) {
    engine::Debug::LogError(
        "DialogPositionの数が足りません。DialogPositionのマスターデータでの指定を「0」にするか、DialogPositionを追加してください。");
    dialogPositionNo = 0;
  } else {
    dialogPositionNo = row;
  }
  TutorialDialogResourceManager* resources = tutorialDialogResourceManager.get();
  if (!resources) return;
  LocalizeManager* localize = GameInstance::LocalizeManager();
  // The table's text is a key for the localize manager; without that manager the dialog's text is
  // empty.
  const std::string text = localize ? localize->GetText(tutorialText[i]) : std::string();
  engine::Transform* at = tutorialDialogTransform.get();
  engine::Debug::Log("TutorialProgressManager: step " + std::to_string(nowSteopNo + 1) + " of " +
                     std::to_string(stepValue) + ", proceed " + std::to_string(tutorialProceedID[i]));
  // A picture name wins over a video name, and plain text is shown only when a row has neither. A
  // name that is not found opens nothing for this step.
  if (!tutorialTextureName[i].empty()) {
    const int sprite = resources->CheckTextureName(tutorialTextureName[i]);
    if (sprite != TutorialDialogResourceManager::kNotFound) resources->ShowTextAndImage(text, sprite, at, nullptr, true);
  } else if (!tutorialMovieName[i].empty()) {
    const int video = resources->CheckMovieName(tutorialMovieName[i]);
    if (video != TutorialDialogResourceManager::kNotFound)
      resources->ShowTextAndVideo(text, video, at, nullptr, true, false, true);
  } else {
    resources->ShowText(text, true, at, nullptr, true);
  }
}

void TutorialProgressManager::ActiveObjectSetActive() {
  if (nowSteopNo < 0 || nowSteopNo >= static_cast<int>(tutorialActiveObject.size())) return;
  engine::GameObject* go = tutorialActiveObject[static_cast<std::size_t>(nowSteopNo)].get();
  // Null for a step that shows nothing and for an object that was not found by name.
  if (!go) return;
  go->SetActive(true);
  activeObject = engine::Ref<engine::GameObject>(go);
}

void TutorialProgressManager::ActiveObjectDeactive() {
  if (nowSteopNo < 0 || nowSteopNo >= static_cast<int>(tutorialActiveObject.size())) return;
  // Chooses by the step number, so callers have to hide the object before they change that number.
  if (engine::GameObject* go = tutorialActiveObject[static_cast<std::size_t>(nowSteopNo)].get()) go->SetActive(false);
}

void TutorialProgressManager::GetTextureName(int i) {
  // The conditional yields a temporary vector in both cases, which the const reference keeps alive
  // to the end of the function.
  const auto& names = tutorialData ? tutorialData->dialog_textureArray : std::vector<std::string>{};
  // Here i counts rows of the whole table, not steps of this stage; an index out of range or an
  // empty name adds nothing.
  if (i >= 0 && i < static_cast<int>(names.size()) && !names[static_cast<std::size_t>(i)].empty())
    tutorialTextureName.push_back(names[static_cast<std::size_t>(i)]);
}

void TutorialProgressManager::PauseVoice(bool pause) {
  engine::AudioSource* source = tutorialAudioSource.get();
  if (!source) return;
  if (pause) {
    // Only a line that was really playing is marked, so resuming cannot start one that had ended
    // or not begun.
    if (source->isPlaying()) {
      source->Pause();
      isVoicePlayed = true;
    }
  } else {
    RestartVoice();
  }
}

void TutorialProgressManager::RestartVoice() {
  engine::AudioSource* source = tutorialAudioSource.get();
  // The mark is cleared once used, so when pause and focus events both end for one interruption,
  // the second call changes nothing.
  if (source && isVoicePlayed && !source->isPlaying()) {
    source->UnPause();
    isVoicePlayed = false;
  }
}

void TutorialProgressManager::OnApplicationPause(bool paused) { PauseVoice(paused); }
// Focus has the opposite sense to pause: losing it pauses the voice and regaining it resumes.
void TutorialProgressManager::OnApplicationFocus(bool focused) { PauseVoice(!focused); }
