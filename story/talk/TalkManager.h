#pragma once
// The talk master scene's manager: keeps the script rows of the child scene's conversation
// and plays them one by one. It places and animates the characters, moves the player
// between stand points behind a screen wipe, opens speech windows with the lines and their
// voices, shows choices and follows the chosen branch, changes the music, starts scripted
// scene objects and switches serious mode. The dominant trigger advances once the current
// row no longer holds; holding it for 3 s, the end of the script or the hand menu's skip
// button leave the conversation (GotoNextScene), once.
#include <map>
#include <string>
#include <vector>

#include "core/sceneflow/BaseMasterSceneManager.h"
#include "core/sceneflow/PlayerScreenWipe.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextMesh.h"
#include "flight/move/FlightLookup.h"
#include "story/talk/EpisodeInfo.h"
#include "story/talk/TalkCompanions.h"
#include "story/talk/TalkScriptData.h"

class RuntimeAdventurePartUpdateService;

namespace Talk {

class AdventureGlobalMenuController;

class TalkManager : public BaseMasterSceneManager {
 public:
  static constexpr const char* kObjectName = "TalkManager";

  enum class CharacterKey {
    PLAYER = 0,
    MIRT = 1,
    PELVA = 2,
    ORVY = 3,
    SELKA = 4,
    BRISCA = 5,
    TAMARIKA = 6,
    GRETHOLDE = 7,
    QUIB = 8,
    GRETBOT = 9,
    QUIBBROOM = 10,
  };
  static constexpr int kCharacterCount = 10;
  static constexpr int kMaxStandPoint = 20;

  // One kept row, resolved for the text language.
  struct EventStruct {
    int id = 0;
    int charaId = 0;
    std::string charaName;
    int position = 0;
    std::string lookTarget;
    std::string voiceFileName;
    std::string text;
    int motionId = 0;
    int faceId = 0;
    int choice1_text_id = 0;
    int choice1_go_to_id = -1;
    int choice2_text_id = 0;
    int choice2_go_to_id = -1;
    int choice3_text_id = 0;
    int choice3_go_to_id = -1;
    int union_id = 0;
    std::string activeObject;
    std::string bgm_play;
  };

  // The rows of one stage and part in stored order (id 0 never kept), resolved for the
  // language: Japanese names and lines, or the English ones for any other language.
  static std::vector<EventStruct> ResolveRows(const TalkScriptData& data, int stageID, int advPart, bool japanese);
  // A choice's text by its text row id, in the language.
  static std::string ChoiceText(const TalkScriptData& data, int textId, bool japanese);

  // Designers' data.
  engine::Ref<EpisodeInfo> episodeInfo;
  engine::Ref<engine::GameObject> globalMenuRootTransform;
  std::vector<engine::Ref<engine::TextMesh>> nameTexts;
  float blockerTime = 1.5f;
  float defaultSkipTimer = 3.0f;
  float playerHight = 1.6f;
  float charaFadeInTime = 1.3f;
  float charaFadeOutTime = 0.4f;

  // Run-time state.
  int stageID = 0;
  int advPart = 0;
  std::vector<EventStruct> eventStructList;
  int currentEventStructListIndexNum = -1;
  std::map<int, engine::Ref<engine::Transform>> positionDictionary;
  int lastPlayerPosition = 0;
  std::string currentPlayingBGM;
  bool IsBlocked = true;
  bool IsUnlockable = false;
  bool LockControles = true;
  engine::Ref<engine::AudioSource> blockerAudioSource;
  engine::Ref<engine::ParticleSystem> blockerParticle;
  InterfaceRef<TalkTimelineBlocker> blockerTimeline;
  float currentBlockerTimer = 99.0f;
  InterfaceRef<ScriptedTalkObject> eventPlayer;
  int currentChoice1 = -1;
  int currentChoice2 = -1;
  int currentChoice3 = -1;
  int currentUnionID = -1;
  int currentSkipID = -1;
  float currentSkipTimer = 99.0f;
  std::map<int, engine::Ref<engine::GameObject>> characterDictionary;
  std::map<int, engine::Ref<engine::Animator>> advCharactorControllerDictionary;
  std::map<int, InterfaceRef<HeadLookTarget>> advCharactorHeadLookDictionary;
  engine::Ref<engine::Transform> defaultTarget;
  bool isSeriousMode = false;
  engine::Ref<PlayerScreenWipe> playerScreenWipe;
  float hightDifference = 0.0f;
  InterfaceRef<TalkVoicePlayer> talkAudioManager;
  InterfaceRef<SpeechWindows> _advWindowsManager;
  InterfaceRef<ChoicePanel> _advChoicesManager;
  InterfaceRef<CharacterPositionKeeper> dontTouchManager;
  // Set once the conversation has been left; nothing advances after it.
  bool isLeaving = false;

  engine::Task<> SceneInit() override;
  void SceneStart() override;
  void Dispose() override;

  void RunNextEvent();
  void ChooseNext(int nm);
  void IndexJump(int jumpTo);
  // A scripted object registers what holds the row; each given one replaces the stored one.
  void SetBlocker(engine::AudioSource* source, engine::ParticleSystem* particle,
                  InterfaceRef<TalkTimelineBlocker> timeline = {});
  void AutoRunNext();
  void SetUnlocker(bool b);
  engine::GameObject* GetCharacterByID(int id) const;
  void GotoNextScene();
  bool ChoicesWaiting() const;
  engine::Transform* GetPositionByID(int id) const;
  static engine::Vector3 GetHorizontalDirection(engine::Vector3 v);

  void Awake() override;
  void Update() override;
  void Fields(engine::Archive& ar) override;

 private:
  void InitChildScene();
  void CreatePositionDictionary();
  void InitImportData();
  void InitAudio();
  void InitTextWindow();
  void InitCharacter();
  void InitMotion();
  void ValidateRows() const;
  void RunEvent();
  void ResetBlocker();
  void CheckBlockers(float deltaTime);
  void HoldToLeave(float deltaTime);
  void SetCharacterPositionAndRotation(int charaId, engine::Transform* standPoint, engine::Transform* target);
  void SetCharacterPosition(engine::GameObject* chara, engine::Vector3 position);
  void SetCharacterRotation(engine::GameObject* chara, engine::Transform* target);
  void MotionSetTrigger(int charaId);
  void SetCharaLookAt(int charaId, engine::Transform* target);
  void SetMotionAndFace(int charaId, int motion, int face);
  // False when the rest of the row waits for the move to end.
  bool MovePlayer(const EventStruct& row, engine::Transform* target);
  void SetPlayerPosition(int standPoint, engine::Transform* target);
  void PlayBGM(const std::string& name);
  void PlaySE(int charaId, const std::string& voiceName);
  void EnableTextureClip();
  void DisableTextureClip();
  void SetTextureClip(bool on);
  void SetClipIntensity(engine::GameObject* chara, float value, bool onlyBelow);
  engine::Transform* LookTargetOf(const EventStruct& row) const;
  // A delayed call on unscaled time, linked to this runner, that does nothing once another
  // row has started or the conversation has been left.
  void AfterRow(float seconds, std::function<void()> fn);
  bool InRange(int charaId) const { return charaId >= 0 && charaId <= kCharacterCount; }
  void WarnOnce(const char* what);

  bool setUp_ = false;
  int rowSerial_ = 0;
  bool japanese_ = true;
  std::vector<std::string> warned_;
  engine::Ref<AdventureGlobalMenuController> menu_;
};

}  // namespace Talk
