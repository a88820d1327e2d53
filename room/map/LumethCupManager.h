#pragma once
// The cup panel on the stage map: a balloon of the campaign's progress, the seven partner
// witches with their partnership levels, and, once the first twelve stages are cleared, the
// partner selection that loads the cup race on one of three maps. While the selection is open
// the stage pins are locked (and stage 14's pin takes stage 1's place once every partner has
// joined the cup).
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/save/SaveDataManager.h"
#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/Enum.h"
#include "engine/GameObject.h"
#include "engine/Tween.h"
#include "engine/animation/Animator.h"
#include "engine/input/Keyboard.h"
#include "engine/physics/Collider.h"
#include "engine/render/FilledImage.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextMesh.h"
#include "room/map/LumethCupIconObject.h"

class SelectMapSceneManager;
class UIRaycaster;

#define LUMETH_CUP_UI_STATE_MEMBERS(X) X(Locked, 0) X(Unlocked, 1) X(Unlocked_SelectChara, 2)

class LumethCupManager : public engine::Component {
 public:
  ENGINE_ENUM_IN_CLASS(UIState, int, LUMETH_CUP_UI_STATE_MEMBERS)
  static constexpr int PARTNERSHIP_ICON_MAX = 7;
  static constexpr int CupStages = 12;
  static constexpr const char* StateParameter = "State";
  static constexpr int StateLockedIdle = 10, StateLockedHover = 11, StateUnlockedIdle = 20, StateUnlockedHover = 21,
                       StateSelect = 22;
  static constexpr float DecoTurnSeconds = 10.0f;
  static constexpr std::array<float, 7> DecoStops{0, 50, 100, 150, 200, 250, 300};

  // Designers' data.
  engine::Ref<engine::Animator> animator;
  engine::Ref<SelectMapSceneManager> SelectMapSceneManagerRef;
  engine::Ref<engine::GameObject> ObjLockedObject, ObjLockedMainObject, ObjFukidasi, ObjLockedPartnership,
      ObjLockedPartnerIconsParent;
  engine::Ref<engine::Collider> colliderLockedObject;
  engine::Ref<engine::GameObject> ObjUnlockedObject, ObjUnlockedMainObject, ObjUnlockedMainLumethObject,
      ObjUnlockedPartnership, ObjUnlockedPartnerIconsParent;
  engine::Ref<engine::Collider> colliderUnlockedObject;
  engine::Ref<engine::TextMesh> TextUnlockedTitle;
  engine::Ref<engine::GameObject> ObjBgDecoSource;
  engine::PrefabRef PartnershipIconTemplate;
  engine::Ref<engine::TextMesh> TextMeshFukidasi;
  engine::Ref<engine::FilledImage> ImgFukidasiPer;
  engine::Ref<engine::ParticleSystem> ParticleSelect;
  std::vector<engine::Ref<engine::Transform>> LockedIconsPositions, UnlockedIconsPositions;
  float secPer360DegreeRotation = 6.0f;

  bool bFocus() const { return bFocus_; }
  bool UnlockLumethCupFlg() const { return unlockLumethCupFlg_; }
  UIState StateUI() const { return mStateUI; }
  int SelectedPartnerId() const { return selectedPartnerId; }
  bool IsInit() const { return isInit; }
  bool OpenAnimationIsPlaying() const;
  LumethCupIconObject* Icon(int k) const;
  // The balloon's percentage for m stages cleared in a row.
  static int Percentage(int maxClearStageNumber);
  static bool Unlocks(int maxClearStageNumber);
  static float GetRotZ(float angle);
  // Each icon is named after its partner, so it can be told apart from the others.
  static std::string IconName(int partnerId);

  void Init();
  void Close();
  void SetEnabledCollider(bool enabled);
  void ShowLumethCupUI();
  void ToLumethCupRaceScene();
  void RotateBgDeco(float x, float y, float z, float duration, int loops);
  void SetFukidasiPercentage(int percentage);

  void OnEnable() override;
  void Update() override;
  void OnDestroy() override { StopDecoration(); StopSpin(); }
  void Fields(engine::Archive& ar) override;

 private:
  void OnEnter(engine::GameObject* go);
  void OnExit(engine::GameObject* go);
  void OnTrigger(engine::GameObject* go);
  void PlaceIcons(bool unlockedSide);
  int LevelOf(int partnerId) const;
  void StopDecoration();
  void StopSpin();
  void TurnDecorationForever();
  void LeaveSelection();
  void SetState(int value);
  void SetTitle(const char* textId);
  void SetMapPieceColliders(bool enabled);
  bool IsLockedMain(const engine::GameObject* go) const;
  bool IsUnlockedMain(const engine::GameObject* go) const;

  engine::Ref<UIRaycaster> handUIRaycaster;
  engine::Ref<engine::GameObject> objBgDeco;
  engine::Ref<engine::Transform> tfBgDeco;
  engine::Ref<engine::Animator> animBgDeco;
  std::array<engine::Ref<LumethCupIconObject>, PARTNERSHIP_ICON_MAX> mIconObjs;
  bool bFocus_ = false;
  int selectedPartnerId = 1;
  bool isInit = false;
  bool unlockLumethCupFlg_ = false;
  UIState mStateUI = UIState::Locked;
  std::optional<std::vector<std::int32_t>> partnershipLevels_;
  engine::TweenPtr decoTween_, spinTween_;
  int flashFrames_ = -1;
  engine::KeyClaim debugKey_;
};

ENGINE_ENUM_TABLE(LumethCupManager::UIState, LUMETH_CUP_UI_STATE_MEMBERS)
