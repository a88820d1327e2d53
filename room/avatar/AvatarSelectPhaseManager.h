/*
 * Declares the component that keeps the player's choice so far and moves between steps, each step
 * being run by a BaseAvatarSelectPhaseManager. The five step methods only name a phase and hand it
 * to the private EnterPhase, so they share one way in. The avatar scene calls Init while it loads,
 * before its settling delay. The link runs both ways: this class holds the current step's manager,
 * and a step that ends calls back here to have the bodies returned.
 */
#pragma once
// Avatar creation's steps: body, hair, skin and hair colour, confirmation, or the special
// avatar, moved by the Next, back and special buttons; the choice is stored as the save
// record's six avatar bytes.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/localize/StringID.h"
#include "core/ui/ButtonView.h"
#include "core/ui/UIRaycaster.h"
#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/Enum.h"
#include "engine/animation/Animator.h"
#include "engine/render/TextMesh.h"
#include "room/avatar/AvatarBodyManager.h"
#include "room/avatar/AvatarHairManager.h"
#include "room/avatar/BaseAvatarSelectPhaseManager.h"

// This one list feeds both the enum inside the class and the table after it, so a step added here
// reaches both. NONE is 999, well away from the run of 0 to 4, which leaves 5 onwards free for
// further steps.
#define SELECT_AVATAR_PHASE_MEMBERS(X) \
  X(SELECT_BODY, 0) X(SELECT_HAIR, 1) X(SELECT_COLOR, 2) X(CONFIRMATION, 3) X(CONFIRMATION_ORIGINAL, 4) X(NONE, 999)

class AvatarSelectPhaseManager : public engine::Component {
 public:
  ENGINE_ENUM_IN_CLASS(SELECT_AVATAR_PHASE, int, SELECT_AVATAR_PHASE_MEMBERS)
  static constexpr int LayerMask = 37;  // layers 0, 2 and 5
  // Lies far outside the three-row head offset table, so it cannot be mistaken for a body that has
  // an offset there, and it still fits in one byte.
  static constexpr std::uint8_t OriginalAvatarID = 99;
  static constexpr const char* NextButtonName = "Button_Next";
  static constexpr const char* BackButtonName = "Parent";
  static constexpr const char* OriginalButtonName = "BackerOriginalButton";

  // ---- run-time state ----
  SELECT_AVATAR_PHASE nowSelectionPhase = SELECT_AVATAR_PHASE::NONE;
  bool isNowPhaseSelected = false;
  bool isSelectOriginalAvatar = false;
  // -1 leaves 0 free to be a real id. Converted to a std::uint8_t it would become 255, so an id
  // has to be chosen before it goes into the byte record.
  int bodyID = -1, hairID = -1, skinColorID = -1;
  // Whole bytes, whereas the pickers' engine::Color channels run from 0 to 1, so a colour has to
  // be scaled on its way in. 0, 0, 0 is itself a colour, black, so these cannot tell whether one
  // was picked.
  std::uint8_t hairColorValur_R = 0, hairColorValur_G = 0, hairColorValur_B = 0;
  // A new body that needs its head shifted needs a row here as well as its entry in
  // avatarBodyArray, because HeadOffset answers zero past the last row.
  std::array<engine::Vector3, 3> headPositionOffsetArray{
      engine::Vector3{0, -0.3388f, -0.0053f}, engine::Vector3{0, -0.0325f, -0.0002f},
      engine::Vector3{0, 0.0254f, -0.0217f}};
  // Separate from the table of the same name in each step's manager, which lists the objects that
  // can be picked during that step.
  std::map<std::string, std::function<void()>> dicAction;
  // Held by its base type, so any step can be started and ended through the virtual PhaseInit and
  // PhaseDispose.
  engine::Ref<BaseAvatarSelectPhaseManager> nowPhaseAvatarSelectManager;
  engine::Ref<UIRaycaster> handUIRaycater;

  // ---- designers' data ----
  std::vector<engine::Ref<engine::GameObject>> phaseRootObjectArray;
  engine::Ref<ButtonView> buttonView_Next;
  engine::Ref<engine::Animator> animator_NEXT;
  engine::Ref<engine::Animator> animator_CANCEL;
  engine::Ref<engine::TextMesh> STM_PhaseText;
  engine::Ref<engine::Transform> selectEffectTr;
  std::vector<engine::Ref<AvatarBodyManager>> avatarBodyArray;
  std::vector<engine::Ref<AvatarHairManager>> avatarHairArray;
  engine::Ref<engine::Transform> AvatarPreviewPointTr;
  engine::Ref<engine::GameObject> backerOriginalAvatar;
  engine::Ref<engine::GameObject> backerOriginalAvatarButton;

  void Init();
  void NextPhase();
  void PreviousPhase();
  void SelectOriginalAvatar();
  void ConfirmAvatar();
  void ReturnToTitle();

  void SelectBodyPhase() { EnterPhase(SELECT_AVATAR_PHASE::SELECT_BODY); }
  void SelectHairPhase() { EnterPhase(SELECT_AVATAR_PHASE::SELECT_HAIR); }
  void SelectColorPhase() { EnterPhase(SELECT_AVATAR_PHASE::SELECT_COLOR); }
  void AvatarConfirmation() { EnterPhase(SELECT_AVATAR_PHASE::CONFIRMATION); }
  void OriginalAvatarConfirmation() { EnterPhase(SELECT_AVATAR_PHASE::CONFIRMATION_ORIGINAL); }
  void InitEachPhase();
  void HideAllSelectPhaseObject();
  void UpdatePhaseText(StringID id);
  void SetButtonLanguage(StringID id);
  void ChangeButtonState(bool isCanNext);
  void SetSelectCircleToPosition(engine::GameObject* target);
  void SetSelectCircleToPosition(engine::Vector3 position, engine::Vector3 unusedScale);
  void SetSkinAndHairColorDefault();
  void SetBodyModelToPreviewPosition();
  // The base PhaseDispose calls this before it clears isNowThisPhase, so the outgoing step still
  // counts as current while the bodies go back.
  void AllBodyReturnPosition();
  std::vector<std::uint8_t> GetAvatarSelectData() const;
  void SetHairColorValue(engine::Color color);
  void SelectedNowPhaseAvatar();

  AvatarBodyManager* GetBodyManager(int id) const;
  AvatarHairManager* GetHairManager(int id) const;
  // The head offset of a body id (zero for an id outside the table).
  engine::Vector3 HeadOffset(int id) const;

  void Fields(engine::Archive& ar) override;

 private:
  void EnterPhase(SELECT_AVATAR_PHASE phase);
  void OnTriggerDown(engine::GameObject* hit);
  void PlaySE(int clip);
};

ENGINE_ENUM_TABLE(AvatarSelectPhaseManager::SELECT_AVATAR_PHASE, SELECT_AVATAR_PHASE_MEMBERS)
