/*
 * Plays one conversation of a talk scene row by row. SceneInit picks the rows of the scene's stage
 * and part, joins names, texts and voices into them and sets up windows, cast and player;
 * SceneStart then schedules the first row. RunNextEvent and IndexJump move the current index,
 * RunEvent stages the row it points at, and Update lets the trigger go on once no blocker holds.
 * RunEvent raises rowSerial_, so delayed steps of an earlier row drop out, and isLeaving stops the
 * flow once GotoNextScene has begun.
 */
#include "story/talk/TalkManager.h"

#include <algorithm>
#include <set>

#include "core/audio/AudioManager.h"
#include "core/localize/LocalizeManager.h"
#include "core/masterdata/RuntimeAdventurePartUpdateService.h"
#include "core/save/SaveDataManager.h"
#include "core/sceneflow/GameInstance.h"
#include "core/sceneflow/GameManager.h"
#include "core/state/InputManager.h"
#include "core/ui/UIRaycastManager.h"
#include "engine/Find.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "flight/rig/PlayerHandStateChanger.h"
#include "story/talk/AdventureGlobalMenuController.h"
#include "story/talk/TalkSceneRoute.h"

namespace Talk {
namespace {

// Indexed by character id. Slot 0 stays empty because id 0 is the player, whom MovePlayer handles.
const char* const kCharacterTags[TalkManager::kCharacterCount + 1] = {
    "",
    "AdventureCharacter/Mirt",
    "AdventureCharacter/Pelva",
    "AdventureCharacter/Orvy",
    "AdventureCharacter/Selka",
    "AdventureCharacter/Brisca",
    "AdventureCharacter/Tamarika",
    "AdventureCharacter/Gretholde",
    "AdventureCharacter/Quib",
    "AdventureCharacter/Gretbot",
    "AdventureCharacter/QuibBroom",
};

// Motion and face of a listener in serious mode, by character id 1..9.
constexpr int kSeriousMotion[10] = {0, 2, 2, 1, 2, 1, 2, 1, 2, 2};
// Both tables end at index 9, so SetMotionAndFace must test the id before indexing: id 10 would
// read past the end.
constexpr int kSeriousFace[10] = {0, 6, 6, 6, 6, 6, 6, 6, 8, 6};

constexpr const char* kClipKeyword = "TextureClip_ON";
constexpr const char* kClipIntensity = "_ClipIntensity";
// Ids with special cases: 9 is not faded from one stand point to another, and 10 is left active by
// InitMotion and gets no listener pose.
constexpr int kGretbot = 9;
constexpr int kQuibBroom = 10;

// Linear search in which the first of several rows with the same id wins. The pointer leads into
// the vector, so don't keep it across a change of the table.
template <class Row>
const Row* FirstById(const std::vector<Row>& rows, int id) {
  for (const Row& r : rows)
    if (r.id == id) return &r;
  return nullptr;
}

// An unknown id and a "-1" text both come back empty, so callers need only one test for "nothing
// to show".
std::string TextOf(const TalkScriptData& data, int textId, bool japanese) {
  const TalkDataText* row = FirstById(data.text.talkDataTextList, textId);
  if (!row) return "";
  const std::string& text = japanese ? row->jp_text : row->en_text;
  return text == "-1" ? std::string() : text;
}

// Compares squared lengths, so 1e-10 means that points less than 0.00001 units apart count as the
// same place.
bool SamePlace(engine::Vector3 a, engine::Vector3 b) {
  const engine::Vector3 d = a - b;
  return d.x * d.x + d.y * d.y + d.z * d.z < 1e-10f;
}

// Dropping the height keeps a turn upright when the target is higher or lower than the one who
// turns.
engine::Vector3 Horizontal(engine::Vector3 v) { return {v.x, 0, v.z}; }

bool IsTutorialTalk(SC_SceneType child) {
  return child == SC_SceneType::SC_Tutorial_00_GoScene || child == SC_SceneType::SC_Tutorial_00_ReturnScene;
}

// The child scenes for which SceneInit sets the camera to clear to the skybox; for the others it
// leaves the clear flags as they are.
bool UsesSkyBox(SC_SceneType child) {
  switch (child) {
    case SC_SceneType::SC_Episode_05_GoScene:
    case SC_SceneType::SC_Episode_05_ReturnScene:
    case SC_SceneType::SC_Episode_06_ReturnScene:
    case SC_SceneType::SC_Episode_09_GoScene:
    case SC_SceneType::SC_Episode_09_ReturnScene:
    case SC_SceneType::SC_Episode_12_GoScene:
    case SC_SceneType::SC_Episode_14_GoScene:
    case SC_SceneType::SC_Episode_14_ReturnScene:
      return true;
    default:
      return false;
  }
}

}  // namespace

// Keeps the order of the control table, which is the order RunNextEvent plays. An id missing from
// a side table leaves that field empty and the row still runs. Choice texts stay as ids, and
// RunEvent looks them up when the choice opens.
std::vector<TalkManager::EventStruct> TalkManager::ResolveRows(const TalkScriptData& data, int stage, int part,
                                                               bool japanese) {
  std::vector<EventStruct> out;
  for (const TalkDataControl& c : data.control.talkDataControlList) {
    if (c.id == 0 || c.stage_id != stage || c.adv_part != part) continue;
    EventStruct e;
    e.id = c.id;
    e.charaId = c.name_id;
    if (const TalkDataName* n = FirstById(data.name.talkDataNameList, c.name_id))
      e.charaName = japanese ? n->name : n->en_name;
    e.position = c.position;
    e.lookTarget = c.look_target;
    if (const TalkDataVoice* v = FirstById(data.voice.talkDataVoiceList, c.voice_id)) e.voiceFileName = v->file_name;
    e.text = TextOf(data, c.text_id, japanese);
    e.motionId = c.motion_id;
    e.faceId = c.face_id;
    e.choice1_text_id = c.choice1_text_id;
    e.choice1_go_to_id = c.choice1_go_to_id;
    e.choice2_text_id = c.choice2_text_id;
    e.choice2_go_to_id = c.choice2_go_to_id;
    e.choice3_text_id = c.choice3_text_id;
    e.choice3_go_to_id = c.choice3_go_to_id;
    e.union_id = c.union_id;
    e.activeObject = c.active_object;
    e.bgm_play = c.bgm_play;
    out.push_back(std::move(e));
  }
  return out;
}

std::string TalkManager::ChoiceText(const TalkScriptData& data, int textId, bool japanese) {
  return TextOf(data, textId, japanese);
}

void TalkManager::Awake() {
  // The refreshable tables join the debug refresh service of this scene, if it has one.
  if (auto* service = gameObject()->GetComponent<RuntimeAdventurePartUpdateService>()) {
    // These are pointers into the shared instance. The rows that InitImportData resolved are
    // copies, so a change in the tables does not by itself alter them.
    TalkScriptData& data = TalkScriptData::Instance();
    service->talkImportDataControl.push_back(&data.control);
    service->talkImportDataText.push_back(&data.text);
    service->talkImportDataVoice.push_back(&data.voice);
  }
}

// The order matters: InitChildScene sets the stage and part that InitImportData filters by, the
// stand points must be known before ValidateRows checks them, and InitCharacter must fill the
// dictionaries that InitMotion and EnableTextureClip walk through.
engine::Task<> TalkManager::SceneInit() {
  engine::Debug::Log("Adv_SceneInit");
  InitChildScene();
  CreatePositionDictionary();
  InitImportData();
  InitAudio();
  InitTextWindow();
  InitCharacter();
  InitMotion();

  GameManager* gm = GameInstance::GameManager();
  engine::Camera* camera = engine::Camera::main();
  const float headHeight = camera ? camera->transform()->localPosition().y : 0.0f;
  // The lift that brings the head to playerHight; SetPlayerPosition uses it for stand point 0
  // without measuring again.
  hightDifference = playerHight - headHeight;
  SetPlayerPosition(0, nullptr);

  // The pointer starts at the controller in the first tutorial's talks (no wand in hand)
  // and at the wand's tip everywhere else.
  if (UIRaycastManager* pointers = GameInstance::UIRaycastManager()) {
    if (UIRaycaster* pointer = pointers->DominantHandRaycaster.get()) {
      engine::Transform* origin = nullptr;
      if (gm && IsTutorialTalk(gm->currentChildSceneType)) {
        if (InputManager* input = GameInstance::InputManager()) origin = input->dominantTrandform.get();
      } else if (gm) {
        if (auto* hands = dynamic_cast<PlayerHandStateChanger*>(gm->playerHandStateChanger.get()))
          origin = hands->PlayerHand_GripWand_TipTransform();
      }
      if (origin) pointer->RayCreater(origin);
    }
  }

  eventPlayer.reset();
  // Longer than the 2-second wait in SceneStart, so the trigger stays blocked until the first
  // row's ResetBlocker puts blockerTime in its place.
  currentBlockerTimer = 20.0f;
  currentSkipTimer = defaultSkipTimer;
  LockControles = true;

  // Characters look at the player's head when a row names no target; without a camera, the player
  // object stands in for it.
  if (camera) {
    defaultTarget = engine::Ref<engine::Transform>(camera->transform());
  } else if (gm && gm->PlayerObject) {
    defaultTarget = engine::Ref<engine::Transform>(gm->PlayerObject->transform());
  }
  if (camera) {
    camera->farClipPlane = 5000.0f;
    if (gm && UsesSkyBox(gm->currentChildSceneType)) camera->clearFlags = engine::CameraClearFlags::Skybox;
  }
  EnableTextureClip();
  // Set last, because Update does nothing until everything above is in place.
  setUp_ = true;
  co_return;
}

void TalkManager::SceneStart() {
  IsBlocked = true;
  // If a row has already begun when the delay ends, the serial no longer matches and this call
  // doesn't start a second one.
  const int serial = rowSerial_;
  engine::Tweens::DelayedCall(
      2.0f,
      [self = engine::Ref<TalkManager>(this), serial] {
        TalkManager* t = self.get();
        if (t && !t->isLeaving && t->rowSerial_ == serial) t->RunNextEvent();
      },
      true)
      ->SetLink(this);
  // Matches the stand point 0 that SceneInit placed the player on, so a first player row at 0
  // needs no screen wipe.
  lastPlayerPosition = 0;
  playerScreenWipe = engine::Ref<PlayerScreenWipe>(engine::FindObjectOfType<PlayerScreenWipe>());
  if (AdventureGlobalMenuController* menu = menu_.get()) menu->InitBtnSkip();
}

// The clip keyword sits on shared materials, so it has to be switched off again explicitly. The
// fades capture a plain this, so the linked tweens must end together with this component.
void TalkManager::Dispose() {
  DisableTextureClip();
  engine::Tweens::KillLinked(this);
}

// References that are already set win over the search. Without an EpisodeInfo the stage and part
// keep their present values, and the scene goes on with the rows these select.
void TalkManager::InitChildScene() {
  if (!episodeInfo) episodeInfo = engine::Ref<EpisodeInfo>(engine::FindObjectOfType<EpisodeInfo>());
  if (EpisodeInfo* info = episodeInfo.get()) {
    stageID = info->stageID;
    advPart = info->advPart;
  } else {
    engine::Debug::LogError("TalkManager: the child scene has no EpisodeInfo");
  }
  menu_ = engine::Ref<AdventureGlobalMenuController>(engine::FindObjectOfType<AdventureGlobalMenuController>());
  if (!globalMenuRootTransform && menu_) globalMenuRootTransform = menu_->rootTransform;
}

void TalkManager::CreatePositionDictionary() {
  positionDictionary.clear();
  for (int n = 0; n <= kMaxStandPoint; ++n) {
    engine::GameObject* point = engine::GameObject::Find("PF_CharacterPosition_" + std::to_string(n));
    // The first gap ends the search, so the numbers must run without holes: with points 0, 1 and 3
    // in the scene, only 0 and 1 are registered.
    if (!point) break;
    positionDictionary[n] = engine::Ref<engine::Transform>(point->transform());
  }
}

// Falls back to Japanese when there is no localize manager. The language is fixed here for the
// whole talk, choice texts included.
void TalkManager::InitImportData() {
  LocalizeManager* localize = GameInstance::LocalizeManager();
  japanese_ = !localize || localize->CurrentTextLanguage() == LocalizeManager::kJapanese;
  eventStructList = ResolveRows(TalkScriptData::Instance(), stageID, advPart, japanese_);
  // One before the first row, because RunNextEvent increments before it reads.
  currentEventStructListIndexNum = -1;
  ValidateRows();
}

// Only reports: no row is changed or removed, and RunEvent has to cope with the rows named here.
// The set of reported messages keeps identical ones from being logged twice.
void TalkManager::ValidateRows() const {
  std::set<int> ids;
  std::set<std::string> reported;
  auto report = [&](const std::string& what) {
    if (reported.insert(what).second) engine::Debug::LogError("TalkManager: " + what);
  };
  for (const EventStruct& e : eventStructList) {
    if (!ids.insert(e.id).second) report("row id " + std::to_string(e.id) + " appears twice");
    if (e.charaId < 0 || e.charaId > kCharacterCount)
      report("row " + std::to_string(e.id) + " names speaker " + std::to_string(e.charaId) +
             ", not 0 to 10: it runs without window, voice or staging");
    // A first go-to id of -1 marks a row that stages someone. Choice rows place nobody, so their
    // stand point isn't checked.
    if (e.choice1_go_to_id == -1 && !positionDictionary.count(e.position))
      report("row " + std::to_string(e.id) + " names stand point " + std::to_string(e.position) +
             ", which the scene lacks: nobody moves");
    if (!e.lookTarget.empty() && e.lookTarget != "OFF" && !engine::GameObject::Find(e.lookTarget))
      report("row " + std::to_string(e.id) + " looks at \"" + e.lookTarget + "\", which the scene lacks");
    if (e.union_id > 0) {
      const int c1 = e.choice1_go_to_id, c2 = e.choice2_go_to_id, c3 = e.choice3_go_to_id;
      // ChooseNext takes the start of the next branch as the end of the chosen one, which works
      // only in ascending order. Go-to ids 10, 20 and -1 with union 30 pass: 10 < 20, the third is
      // unused and the largest, 20, is below 30. Ids 20 and 10 would be reported.
      const bool ascending = c1 < c2 && (c3 < 0 || c2 < c3) && std::max({c1, c2, c3}) < e.union_id;
      if (!ascending) report("choice row " + std::to_string(e.id) + " has go-to ids that do not ascend to its union");
      if (ChoiceText(TalkScriptData::Instance(), e.choice1_text_id, japanese_).empty())
        report("choice row " + std::to_string(e.id) + " has an empty first choice");
    }
  }
}

void TalkManager::InitAudio() {
  talkAudioManager = InterfaceOnObject<TalkVoicePlayer>("TalkAudioManager");
  if (talkAudioManager) talkAudioManager->Init();
  else WarnOnce("TalkAudioManager");
  // Forgetting the name makes the first row that asks for music start it, whatever was recorded
  // before.
  currentPlayingBGM.clear();
}

void TalkManager::InitTextWindow() {
  for (auto& text : nameTexts)
    if (text) text->ForceMeshUpdate();
  if (!_advWindowsManager) _advWindowsManager = InterfaceOnObject<SpeechWindows>("AdvWindowsManager");
  if (_advWindowsManager) {
    _advWindowsManager->SetManager(this);
    _advWindowsManager->Init();
  } else {
    WarnOnce("AdvWindowsManager");
  }
  if (!_advChoicesManager) _advChoicesManager = InterfaceOnObject<ChoicePanel>("AdvChoicesManager");
  if (_advChoicesManager) {
    _advChoicesManager->SetManager(this);
    _advChoicesManager->Init();
  } else {
    WarnOnce("AdvChoicesManager");
  }
  // -1 means no choice is pending; RunEvent's skip test is off while currentSkipID is negative.
  currentSkipID = currentChoice1 = currentChoice2 = currentChoice3 = currentUnionID = -1;
}

// A character missing from the scene is logged and left out of the dictionaries. The staging
// methods look ids up there and pass over absent ones.
void TalkManager::InitCharacter() {
  characterDictionary.clear();
  advCharactorControllerDictionary.clear();
  advCharactorHeadLookDictionary.clear();
  for (int id = 1; id <= kCharacterCount; ++id) {
    engine::GameObject* chara = engine::GameObject::FindWithTag(kCharacterTags[id]);
    if (!chara) {
      engine::Debug::LogError(std::string("TalkManager: no character tagged \"") + kCharacterTags[id] + "\"");
      continue;
    }
    characterDictionary[id] = engine::Ref<engine::GameObject>(chara);
    if (auto* animator = chara->GetComponentInChildren<engine::Animator>(true))
      advCharactorControllerDictionary[id] = engine::Ref<engine::Animator>(animator);
    InterfaceRef<HeadLookTarget> look;
    chara->VisitHierarchy(true, [&](engine::GameObject* go) {
      look = InterfaceOn<HeadLookTarget>(go);
      // Going on only while nothing is found makes the first match in the hierarchy the one that
      // is kept.
      return !look;
    });
    if (look) advCharactorHeadLookDictionary[id] = look;
  }
}

void TalkManager::InitMotion() {
  for (auto& [id, animator] : advCharactorControllerDictionary) {
    if (!animator) continue;
    animator->SetInteger("Motion", 1);
    animator->SetInteger("Facial", 0);
    animator->SetTrigger("Fire");
  }
  // The markers are only hidden; positionDictionary still holds their transforms for placing the
  // cast and the player.
  for (auto& [n, point] : positionDictionary)
    if (point) point->gameObject()->SetActive(false);
  dontTouchManager = InterfaceOnObject<CharacterPositionKeeper>("PF_CharacterDontTouchManager");
  if (dontTouchManager) dontTouchManager->GetCharacterPosition();
  else WarnOnce("PF_CharacterDontTouchManager");
  // Ids 1 to 9 stay hidden until a row stages them, when SetCharacterPositionAndRotation activates
  // them again.
  for (int id = 1; id < kQuibBroom; ++id)
    if (engine::GameObject* chara = GetCharacterByID(id)) chara->SetActive(false);
}

void TalkManager::WarnOnce(const char* what) {
  if (std::find(warned_.begin(), warned_.end(), what) != warned_.end()) return;
  warned_.emplace_back(what);
  engine::Debug::LogWarning(std::string("TalkManager: the scene has no \"") + what + "\"; that step is skipped");
}

// Runs fn only if the row that asked for it is still current and the talk isn't ending. If a jump
// takes rowSerial_ from 7 to 8 during the delay, the call does nothing. Callers may capture a
// plain this, because the reference is tested before fn runs.
void TalkManager::AfterRow(float seconds, std::function<void()> fn) {
  const int serial = rowSerial_;
  engine::Tweens::DelayedCall(
      seconds,
      [self = engine::Ref<TalkManager>(this), serial, fn = std::move(fn)] {
        TalkManager* t = self.get();
        if (t && !t->isLeaving && t->rowSerial_ == serial) fn();
      },
      true)
      ->SetLink(this);
}

// ---- advancing -------------------------------------------------------------------------

void TalkManager::RunNextEvent() {
  if (isLeaving) return;
  ++currentEventStructListIndexNum;
  // With five rows the step from index 4 to 5 leaves the scene. An empty list leaves on the first
  // call, as -1 becomes 0.
  if (currentEventStructListIndexNum >= static_cast<int>(eventStructList.size())) {
    GotoNextScene();
    return;
  }
  RunEvent();
}

// Drops what the last row waited for, so that its voice or effect can't hold the new one, and
// starts the minimum time before the trigger counts.
void TalkManager::ResetBlocker() {
  blockerAudioSource.reset();
  blockerParticle.reset();
  blockerTimeline.reset();
  IsBlocked = true;
  currentBlockerTimer = blockerTime;
}

// A named target beats the motion rule: motions 5, 6 and 10 look at nothing only when the row
// names no target. "OFF" and a name the scene lacks both give null, which SetCharaLookAt turns
// into UnsetTarget.
engine::Transform* TalkManager::LookTargetOf(const EventStruct& row) const {
  if (row.lookTarget == "OFF") return nullptr;
  if (!row.lookTarget.empty()) {
    engine::GameObject* target = engine::GameObject::Find(row.lookTarget);
    return target ? target->transform() : nullptr;
  }
  if (row.motionId == 5 || row.motionId == 6 || row.motionId == 10) return nullptr;
  return defaultTarget.get();
}

void TalkManager::RunEvent() {
  // From here on, delayed steps that AfterRow took on for earlier rows no longer fire.
  ++rowSerial_;
  ResetBlocker();
  // A copy: a jump below replaces the current row.
  const EventStruct row = eventStructList[currentEventStructListIndexNum];

  // The object the last row started ends before this row stages anyone.
  if (eventPlayer) {
    // The member is cleared first, so a call back into the manager from EventOnDisabled finds no
    // object to end a second time.
    auto ended = eventPlayer;
    eventPlayer.reset();
    ended->EventOnDisabled();
  }

  // Keeps the talk from running into the branches that weren't chosen. With go-to ids 10, 20 and
  // 30 and union 40, the first choice sets currentSkipID to 20: rows 10 to 19 play, and reaching
  // row 20 jumps to 40. Row 40 itself fails the last test and plays, as do the rows after it.
  if (currentSkipID >= 0 && row.id >= currentSkipID && row.id < currentUnionID) {
    IndexJump(currentUnionID);
    return;
  }

  const bool known = InRange(row.charaId);
  if (row.choice1_go_to_id == -1 && known) {
    engine::Transform* target = LookTargetOf(row);
    if (row.charaId != 0) {
      SetCharacterPositionAndRotation(row.charaId, GetPositionByID(row.position), target);
      engine::Debug::Log("Adv_SetFace");
      SetMotionAndFace(row.charaId, row.motionId, row.faceId);
    } else if (!MovePlayer(row, target)) {
      // MovePlayer has already scheduled the next row, so the rest of this one is left out.
      return;
    }
  }

  // Only the cast, ids 1 to 10, speaks in a window. A row without one goes to the else branch, the
  // only place where choices open.
  if (known && row.charaId != 0 && !row.text.empty()) {
    engine::Debug::Log("SetNewData Text:" + row.text);
    if (_advWindowsManager) {
      engine::Transform* point = GetPositionByID(row.position);
      _advWindowsManager->SetNewData(row.charaId, point ? point->position() : engine::Vector3{}, row.charaName,
                                     row.text);
    }
    engine::Debug::Log("PlaySE:" + row.voiceFileName);
    // Copied out because row is a local and will be gone when the delayed call runs.
    const int speaker = row.charaId;
    const std::string voice = row.voiceFileName;
    AfterRow(0.4f, [this, speaker, voice] { PlaySE(speaker, voice); });
    currentBlockerTimer = blockerTime;
  } else {
    if (_advWindowsManager) _advWindowsManager->Init();
    engine::Debug::Log("TalkManager:CurrentEvent:" + std::to_string(currentEventStructListIndexNum) +
                       " || Current ID:" + std::to_string(row.id) + " || Union ID:" + std::to_string(row.union_id));
    if (row.union_id > 0) {
      engine::Debug::Log("TalkManager:Run Choices Setup");
      const TalkScriptData& data = TalkScriptData::Instance();
      if (ChoiceText(data, row.choice1_text_id, japanese_).empty()) {
        // Nothing to show: waiting for a choice would hold the talk for ever.
        engine::Debug::LogError("TalkManager: choice row " + std::to_string(row.id) +
                                " has no first choice; going on at its union row");
        IndexJump(row.union_id);
        return;
      }
      currentChoice1 = row.choice1_go_to_id;
      currentChoice2 = row.choice2_go_to_id;
      currentChoice3 = row.choice3_go_to_id;
      // A new choice ends the skip range of the one before; ChooseNext sets it again if a later
      // branch has to be skipped.
      currentSkipID = -1;
      currentUnionID = row.union_id;
      if (_advChoicesManager) {
        _advChoicesManager->SetChoices(ChoiceText(data, row.choice1_text_id, japanese_),
                                       ChoiceText(data, row.choice2_text_id, japanese_),
                                       ChoiceText(data, row.choice3_text_id, japanese_));
      }
    }
  }

  // An empty name leaves the music alone, and the name already playing isn't started over. "STOP"
  // also clears the record, so the same piece can be started again later.
  if (!row.bgm_play.empty() && row.bgm_play != currentPlayingBGM) {
    if (row.bgm_play == "STOP") {
      engine::Debug::Log("StopBGM");
      if (talkAudioManager) talkAudioManager->StopBGM();
      currentPlayingBGM.clear();
    } else {
      PlayBGM(row.bgm_play);
    }
  }

  // The mode changes after this row has been staged, so the new poses appear from the next row
  // that stages a character.
  if (row.activeObject == "SeriousMode_On") {
    isSeriousMode = true;
  } else if (row.activeObject == "SeriousMode_Off") {
    isSeriousMode = false;
  } else if (!row.activeObject.empty()) {
    auto scripted = InterfaceOnObject<ScriptedTalkObject>(row.activeObject);
    if (!scripted) {
      engine::Debug::LogError("ActiveObjectの参照に失敗");
    } else {
      // The object stays in eventPlayer until the next RunEvent, which ends it before staging
      // anyone.
      eventPlayer = scripted;
      eventPlayer->OnPlay(this);
    }
  }

  // A row with nothing to read goes on at once; a speaker outside the cast counts as such.
  const bool silent = !known || (row.text.empty() && row.voiceFileName.empty());
  // A choice row is silent too but must wait for ChooseNext, hence the test of union_id. Several
  // silent rows in a row run nested within one call.
  if (silent && row.union_id <= 0) RunNextEvent();
}

// 0 is the first choice, 1 the second and anything higher the third; negative numbers are ignored.
// The start of the next branch becomes the skip point. An unused next branch of -1 fails the
// comparison, so no skip is set and the chosen branch runs on into the union row.
void TalkManager::ChooseNext(int nm) {
  if (isLeaving || nm < 0) return;
  if (nm == 0) {
    if (currentChoice2 >= currentChoice1) currentSkipID = currentChoice2;
    IndexJump(currentChoice1);
  } else if (nm == 1) {
    if (currentChoice3 >= currentChoice2) currentSkipID = currentChoice3;
    IndexJump(currentChoice2);
  } else {
    IndexJump(currentChoice3);
  }
}

// Finds the first row with that id, searching from the start, so a jump may also lead backwards.
void TalkManager::IndexJump(int jumpTo) {
  if (isLeaving) return;
  int index = -1;
  for (std::size_t i = 0; i < eventStructList.size(); ++i) {
    if (eventStructList[i].id == jumpTo) {
      index = static_cast<int>(i);
      break;
    }
  }
  // An unknown id doesn't stop the talk: it goes on with the row after the current one.
  if (index < 0) {
    engine::Debug::LogError("TalkManager: no row with id " + std::to_string(jumpTo) + " to jump to; going on");
    if (_advChoicesManager) _advChoicesManager->ResetPanel();
    RunNextEvent();
    return;
  }
  engine::Debug::Log("IndexJump || index:" + std::to_string(index) + " currentSkipID:" + std::to_string(currentSkipID) +
                     " currentUnion:" + std::to_string(currentUnionID));
  currentEventStructListIndexNum = index;
  RunEvent();
  if (_advChoicesManager) _advChoicesManager->ResetPanel();
}

// A null argument leaves the blocker of that kind as it is. ResetBlocker drops them all at the
// next row, so one set here holds at most for the current row.
void TalkManager::SetBlocker(engine::AudioSource* source, engine::ParticleSystem* particle,
                             InterfaceRef<TalkTimelineBlocker> timeline) {
  if (source) blockerAudioSource = engine::Ref<engine::AudioSource>(source);
  if (particle) blockerParticle = engine::Ref<engine::ParticleSystem>(particle);
  if (timeline) blockerTimeline = timeline;
  IsBlocked = true;
}

void TalkManager::AutoRunNext() {
  if (isLeaving) return;
  ResetBlocker();
  SetUnlocker(true);
  RunNextEvent();
}

// The timeline and the timer are tested at the moment of the call only; Update then reads the
// stored result.
void TalkManager::SetUnlocker(bool b) { IsUnlockable = b && !blockerTimeline && currentBlockerTimer <= 0; }

bool TalkManager::ChoicesWaiting() const { return _advChoicesManager && _advChoicesManager->IsWaitingChoice(); }

engine::GameObject* TalkManager::GetCharacterByID(int id) const {
  auto it = characterDictionary.find(id);
  return it == characterDictionary.end() ? nullptr : it->second.get();
}

engine::Transform* TalkManager::GetPositionByID(int id) const {
  auto it = positionDictionary.find(id);
  return it == positionDictionary.end() ? nullptr : it->second.get();
}

engine::Vector3 TalkManager::GetHorizontalDirection(engine::Vector3 v) { return Horizontal(v).normalized(); }

// ---- each frame ------------------------------------------------------------------------

void TalkManager::CheckBlockers(float deltaTime) {
  // The first blocker found decides alone, in this order: timer, audio, particles, timeline. While
  // an audio source is held, a particle system set beside it is not asked. An open choice blocks
  // only when none of them is set.
  if (currentBlockerTimer > 0) {
    currentBlockerTimer -= deltaTime;
    IsBlocked = currentBlockerTimer > 0;
  } else if (engine::AudioSource* source = blockerAudioSource.get()) {
    IsBlocked = source->isPlaying();
  } else if (engine::ParticleSystem* particle = blockerParticle.get()) {
    IsBlocked = particle->isPlaying();
  } else if (blockerTimeline) {
    IsBlocked = blockerTimeline->IsTimelinePlaying();
  } else {
    IsBlocked = ChoicesWaiting();
  }
  // True only for waits longer than the normal one. With a blockerTime of 1, MovePlayer raises the
  // timer to 6, and the lock lasts until it has run down to 1.
  LockControles = currentBlockerTimer > blockerTime;
}

// The trigger must be held without a break for defaultSkipTimer seconds, as letting go starts the
// count afresh. The controller vibrates during the last second as a warning.
void TalkManager::HoldToLeave(float deltaTime) {
  InputManager* input = GameInstance::InputManager();
  if (!input) return;
  if (input->dominantTriggerPress) {
    // The hold has already ended the talk, so keeping the trigger down must not do it again.
    if (currentSkipTimer <= 0) return;
    currentSkipTimer -= deltaTime;
    if (currentSkipTimer < 1.0f)
      input->ControllerHapticOneShot(BaseInputGetter::HapticHand::Dominant, BaseInputGetter::ShotHapticPreset::Low,
                                     0.05f);
    if (currentSkipTimer <= 0) {
      // Keeps LockControles set after leaving has begun, as long as blockerTime is below 10.
      currentBlockerTimer = 10.0f;
      GotoNextScene();
    }
  } else if (!isLeaving) {
    currentSkipTimer = defaultSkipTimer;
  }
}

void TalkManager::Update() {
  if (!setUp_) return;
  const float dt = engine::Time::deltaTime();
  // Runs before the trigger is read, so a press is judged by this frame's state and not by the
  // last one's.
  CheckBlockers(dt);
  InputManager* input = GameInstance::InputManager();
  const engine::GameObject* menuRoot = globalMenuRootTransform.get();
  const bool menuOpen = menuRoot && menuRoot->activeSelf();
  if ((!IsBlocked || IsUnlockable) && input && input->dominantTriggerDown && !menuOpen) RunNextEvent();
  HoldToLeave(dt);
}

// ---- staging ---------------------------------------------------------------------------

void TalkManager::SetClipIntensity(engine::GameObject* chara, float value, bool onlyBelow) {
  // Writes to shared materials, so anything else drawn with the same material fades along.
  // Materials without the property are skipped.
  for (engine::Renderer* r : chara->GetComponentsInChildren<engine::Renderer>(true)) {
    auto material = r->sharedMaterial();
    if (!material || !material->HasProperty(kClipIntensity)) continue;
    // Raises but never lowers: with a value of 1, a material at 0.4 goes to 1 and one already at 1
    // isn't written.
    if (onlyBelow && material->GetFloat(kClipIntensity) >= value) continue;
    material->SetFloat(kClipIntensity, value);
  }
}

void TalkManager::SetCharacterPositionAndRotation(int charaId, engine::Transform* standPoint,
                                                  engine::Transform* target) {
  engine::GameObject* chara = GetCharacterByID(charaId);
  // Without a stand point the character isn't even activated, so one that is hidden stays hidden.
  if (!chara || !standPoint) return;
  chara->SetActive(true);
  const engine::Vector3 point = standPoint->position();
  // A point this low takes the character there at once, without fade, turn, look target or
  // trigger.
  if (point.y < -10.0f) {
    chara->transform()->SetPosition(point);
    return;
  }
  // A change of place is hidden by a fade: the intensity falls to 0, the character is moved and
  // turned, and it rises to 1 again. Id 9 skips this and keeps its place, as does anyone already
  // standing there.
  if (charaId != kGretbot && !SamePlace(chara->transform()->position(), point)) {
    engine::Ref<engine::GameObject> charaRef(chara);
    engine::Ref<engine::Transform> targetRef(target);
    // Shared by both tweens and their callbacks, since it must outlive this call; the fade-in
    // starts from the 0 where the fade-out ended.
    auto fade = std::make_shared<float>(1.0f);
    engine::Tweens::To([fade] { return *fade; },
                      [this, charaRef, fade](float v) {
                        *fade = v;
                        if (engine::GameObject* c = charaRef.get()) SetClipIntensity(c, v, false);
                      },
                      0.0f, charaFadeOutTime)
        ->SetLink(this)
        .OnComplete([this, charaId, charaRef, targetRef, point, fade] {
          engine::GameObject* c = charaRef.get();
          if (!c) return;
          // Position comes before rotation, because SetCharacterRotation takes the direction from
          // where the character stands now.
          SetCharacterPosition(c, point);
          if (engine::Transform* t = targetRef.get()) SetCharacterRotation(c, t);
          SetCharaLookAt(charaId, targetRef.get());
          MotionSetTrigger(charaId);
          engine::Tweens::To([fade] { return *fade; },
                            [this, charaRef, fade](float v) {
                              *fade = v;
                              if (engine::GameObject* ch = charaRef.get()) SetClipIntensity(ch, v, false);
                            },
                            1.0f, charaFadeInTime)
              ->SetLink(this);
        });
    return;
  }
  // No fade-in runs on this path, so nothing else here would bring a partly clipped character back
  // to full intensity.
  if (stageID == 0 && advPart == 0) SetClipIntensity(chara, 1.0f, true);
  MotionSetTrigger(charaId);
  SetCharaLookAt(charaId, target);
}

void TalkManager::SetCharacterPosition(engine::GameObject* chara, engine::Vector3 position) {
  chara->transform()->SetPosition(position);
}

void TalkManager::SetCharacterRotation(engine::GameObject* chara, engine::Transform* target) {
  const engine::Vector3 dir = Horizontal(target->position() - chara->transform()->position());
  // Closer than 0.0001 units there is no usable direction, so the present rotation is kept.
  if (dir.x * dir.x + dir.z * dir.z < 1e-8f) return;
  chara->transform()->SetRotation(engine::Quaternion::LookRotation(dir));
}

void TalkManager::MotionSetTrigger(int charaId) {
  auto it = advCharactorControllerDictionary.find(charaId);
  if (it != advCharactorControllerDictionary.end() && it->second) it->second->SetTrigger("Fire");
}

void TalkManager::SetCharaLookAt(int charaId, engine::Transform* target) {
  // Ids 8 to 10 don't turn their heads, even if InitCharacter found a head look component on them.
  if (charaId > 7) return;
  auto it = advCharactorHeadLookDictionary.find(charaId);
  if (it == advCharactorHeadLookDictionary.end() || !it->second) return;
  if (target) it->second->SetNewTarget(target);
  else it->second->UnsetTarget();
}

// Sets the speaker's pose from the row and puts the others in a listening pose: motion 2 and face
// 0, or the table values in serious mode, where id 8 gets motion 2 and face 8. The speaker gets no
// trigger here, because SetCharacterPositionAndRotation fires it, after a move only once the
// fade-out is over.
void TalkManager::SetMotionAndFace(int charaId, int motion, int face) {
  for (auto& [id, animator] : advCharactorControllerDictionary) {
    engine::Animator* a = animator.get();
    if (!a) continue;
    if (id == charaId) {
      a->SetBool("isSerious", isSeriousMode);
      a->SetInteger("Motion", motion);
      a->SetInteger("Facial", face);
    } else if (id >= 1 && id <= kGretbot) {
      a->SetInteger("Motion", isSeriousMode ? kSeriousMotion[id] : 2);
      a->SetInteger("Facial", isSeriousMode ? kSeriousFace[id] : 0);
      a->SetBool("isSerious", isSeriousMode);
      a->SetTrigger("Fire");
    }
  }
}

// True lets RunEvent go on with this row; false means that a wipe is running and the next row
// follows on its own after 3 seconds.
bool TalkManager::MovePlayer(const EventStruct& row, engine::Transform* target) {
  if (row.position == lastPlayerPosition) {
    SetPlayerPosition(row.position, target);
    return true;
  }
  // Added to the blockerTime that ResetBlocker has just set, which lifts the timer over the limit
  // above which CheckBlockers locks the controls.
  currentBlockerTimer += 5.0f;
  IsBlocked = true;
  if (PlayerScreenWipe* wipe = playerScreenWipe.get()) wipe->WipeOUT(1.0f);
  const int standPoint = row.position;
  engine::Ref<engine::Transform> targetRef(target);
  // The placement and the wipe's opening always follow, or the screen would stay closed.
  engine::Tweens::DelayedCall(
      2.0f,
      [self = engine::Ref<TalkManager>(this), standPoint, targetRef] {
        TalkManager* t = self.get();
        if (!t || t->isLeaving) return;
        t->SetPlayerPosition(standPoint, targetRef.get());
        if (PlayerScreenWipe* wipe = t->playerScreenWipe.get()) wipe->WipeIN(1.0f);
      },
      true)
      ->SetLink(this);
  // Unlike the placement, this step is dropped when another row has begun in the meantime, as
  // happens when a silent row with an object goes on at once.
  AfterRow(3.0f, [this] { RunNextEvent(); });
  lastPlayerPosition = row.position;
  // A row that names an object must still reach the end of RunEvent, where that object is started.
  return !row.activeObject.empty();
}

void TalkManager::SetPlayerPosition(int standPoint, engine::Transform* target) {
  GameManager* gm = GameInstance::GameManager();
  engine::GameObject* rig = gm ? gm->PlayerObject.get() : nullptr;
  if (!rig) return;
  // Stand point 0 is a fixed place and heading that needs no marker in the scene, and any target
  // is ignored.
  if (standPoint == 0) {
    rig->transform()->SetPosition({0, hightDifference, 2.5f});
    rig->transform()->SetRotation(engine::Quaternion::Euler(0, 180, 0));
    return;
  }
  engine::Transform* point = GetPositionByID(standPoint);
  if (!point) return;
  engine::Camera* camera = engine::Camera::main();
  // Measured again because the head height may have changed since the last placement. With
  // playerHight 1.5 and the camera at 1.2, the rig is raised by 0.3.
  hightDifference = playerHight - (camera ? camera->transform()->localPosition().y : 0.0f);
  rig->transform()->SetPosition(point->position() + engine::Vector3{0, hightDifference, 0});
  // The default target is the player's own head or body, which gives no direction to turn to, so
  // the marker's rotation counts instead.
  if (!target || target == defaultTarget.get()) {
    rig->transform()->SetRotation(point->rotation());
  } else {
    const engine::Vector3 dir = Horizontal(target->position() - point->position());
    if (dir.x * dir.x + dir.z * dir.z > 1e-8f) rig->transform()->SetRotation(engine::Quaternion::LookRotation(dir));
  }
}

void TalkManager::PlayBGM(const std::string& name) {
  if (talkAudioManager) talkAudioManager->PlayBGM(name);
  engine::Debug::Log("PlayBGM" + name);
  // Recorded even without an audio player, so later rows with the same name don't ask again.
  currentPlayingBGM = name;
}

// Other voices are stopped first so that two lines don't overlap. The source that plays becomes
// the row's blocker, and the trigger then waits until the voice has ended.
void TalkManager::PlaySE(int charaId, const std::string& voiceName) {
  if (voiceName.empty() || voiceName == "-1") return;
  if (AudioManager* audio = GameInstance::AudioManager()) audio->AllVoiceStop();
  if (!talkAudioManager) return;
  if (engine::AudioSource* source = talkAudioManager->PlayVoice(charaId, voiceName)) {
    blockerAudioSource = engine::Ref<engine::AudioSource>(source);
  }
  IsBlocked = true;
}

void TalkManager::EnableTextureClip() { SetTextureClip(true); }

void TalkManager::DisableTextureClip() { SetTextureClip(false); }

void TalkManager::SetTextureClip(bool on) {
  for (auto& [id, chara] : characterDictionary) {
    if (!chara) continue;
    for (engine::Renderer* r : chara->GetComponentsInChildren<engine::Renderer>(true))
      if (auto m = r->sharedMaterial()) on ? m->EnableKeyword(kClipKeyword) : m->DisableKeyword(kClipKeyword);
  }
}

// ---- leaving ---------------------------------------------------------------------------

void TalkManager::GotoNextScene() {
  if (isLeaving) return;
  // Set before the route is worked out and loaded: from here on rows, jumps and delayed steps
  // return early, and a second call does nothing.
  isLeaving = true;
  GameManager* gm = GameInstance::GameManager();
  SaveDataManager* save = GameInstance::SaveDataManager();
  // Inputs whose manager is absent keep their defaults, so a route is still worked out without a
  // save or game manager.
  TalkSceneRoute::Inputs in;
  in.stageID = stageID;
  in.advPart = advPart;
  if (gm) {
    in.currentChild = gm->currentChildSceneType;
    in.headset = gm->currentHMDDevice;
  }
  if (save) {
    in.allPartnersJoined = save->IsAllPartnersJoinedInLumethCup();
    in.clearCount = [save](int stage) { return save->CheckStageClearCount(stage); };
  }
  const TalkSceneRoute route = TalkSceneRoute::For(in);
  if (route.clearsFirstTutorial && save) save->ClearFirstTutorial();
  if (gm) {
    if (route.toMyRoom) gm->MyRoomSceneLoad(route.fade);
    else gm->MasterSceneLoad(route.master, route.child, route.fade);
  }
  // Cuts off a line still being spoken; only the source held as the current blocker is stopped.
  if (engine::AudioSource* source = blockerAudioSource.get()) source->Stop();
}

// The strings identify the values in the archive, so a renamed one, playerHight included, would no
// longer match data stored under the old name.
void TalkManager::Fields(engine::Archive& ar) {
  BaseMasterSceneManager::Fields(ar);
  ar("globalMenuRootTransform", globalMenuRootTransform);
  ar("nameTexts", nameTexts);
  ar("blockerTime", blockerTime);
  ar("defaultSkipTimer", defaultSkipTimer);
  ar("playerHight", playerHight);
  ar("charaFadeInTime", charaFadeInTime);
  ar("charaFadeOutTime", charaFadeOutTime);
}

}  // namespace Talk

ENGINE_REGISTER_COMPONENT_AS(Talk::TalkManager, TalkManager)
