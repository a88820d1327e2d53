#pragma once
// The customisation board's views: the equipped broom with its accessory models on a turning
// ring of slots, the carousel of owned brooms, the info panels, the list of accessories and
// the board's animations.
#include <cstdint>
#include <functional>
#include <vector>

#include "core/masterdata/AccessoryStatus.h"
#include "core/masterdata/BroomStatus.h"
#include "core/ui/TutorialFocus.h"
#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/Enum.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Tween.h"
#include "engine/animation/AnimationPlayer.h"
#include "engine/physics/Collider.h"
#include "room/broomview/BroomInfoView.h"
#include "room/broomview/BroomInstantiateHelper.h"
#include "room/broomview/ModInfoView.h"
#include "room/broomview/ModInstantiateHelper.h"
#include "room/customize/CategoryButton.h"
#include "room/customize/ModListSlot.h"
#include "room/customize/ModSlotListView.h"

#define BROOM_CUSTOMIZATION_ANIMATION_MEMBERS(X) \
  X(BroomScreen, 0) X(ModToBroom, 1) X(BroomChangeToMod, 2) X(BroomChangeToBroom, 3) X(BroomToMod, 4) X(BroomToBroomChange, 5)

class BroomCustomizationUIView : public engine::Component {
 public:
  ENGINE_ENUM_IN_CLASS(AnimationName, int, BROOM_CUSTOMIZATION_ANIMATION_MEMBERS)
  static constexpr int NumOfDisplayBroom = 5;
  static constexpr int MinSlotCount = 3;
  static constexpr int MaxSlotCount = 5;
  static constexpr engine::Vector3 BroomFromRotation{90, 0, 0};
  static constexpr engine::Vector3 BroomToRotation{0, 90, 90};  // not read: the rest pose is anchor 1's
  static constexpr float ModNormalSize = 0.05f;
  static constexpr float ModBigSize = 0.075f;
  static constexpr float ModSlotRotateDuration = 0.5f;
  static constexpr float BroomSpacing = 0.3f;
  static constexpr float FrontBroomScale = 1.2f;

  struct Param {
    const BroomStatus* broomStatus = nullptr;
    std::vector<const AccessoryStatus*> accessoryStatusList;  // five, nullptr for an empty slot
    int currentBroomIndex = 0;
  };

  // Designers' data.
  float broomAnimationDuration = 0.5f;
  float modsAnimationDuration = 0.3f;
  engine::Ref<BroomInstantiateHelper> broomInstantiateHelper;
  engine::Ref<ModInstantiateHelper> modInstantiateHelper;
  engine::Ref<engine::AnimationPlayer> animationPlayer;
  engine::Ref<engine::Transform> saveSlotRoot, broomEditRoot, modEditRoot, passiveSkillRoot;
  std::vector<engine::Ref<engine::Transform>> animationTransforms;  // 0: where the broom starts, 1: where it rests
  engine::Ref<CategoryButton> categoryButton;
  engine::Ref<BroomInfoView> broomInfoView;
  engine::Ref<ModInfoView> modListInfoView;
  engine::Ref<ModSlotListView> modSlotListView;
  std::vector<engine::Ref<ModListSlot>> modListSlots;  // accessory id - 1
  engine::Ref<ModListSlot> modListResetButton;
  std::vector<engine::Ref<engine::Transform>> broomMod3slot, broomMod4slot, broomMod5slot;
  engine::Ref<engine::GameObject> broomCustomizeOnly;
  engine::Ref<engine::Transform> broomsRoot;
  engine::Ref<engine::GameObject> broomListArrowIcon;
  engine::Ref<engine::Transform> modSlotRoot;
  engine::Ref<engine::GameObject> modSlotArrowIcon;
  engine::Ref<engine::Transform> equipedBroomParent;
  engine::Ref<engine::Collider> selectBroomCostomizesCollider;
  engine::Ref<engine::GameObject> editedRoot;
  std::vector<engine::Ref<TutorialFocus>> tutorialFocuses;  // 0 the category wheel, 1 the accessory list

  // Run-time state.
  int slotCount = MinSlotCount;
  std::vector<engine::Ref<engine::Transform>> broomList;  // carousel models, by owned index
  engine::Ref<engine::GameObject> equipedBroom;
  std::vector<engine::Ref<engine::GameObject>> equipedModList;
  engine::TweenPtr tweenAnimation;

  void Start() override;
  void OnDestroy() override;

  void SetParam(const Param& param);
  void InstantiateEquipedBroom(int broomId, bool withParent);
  void DestroyEquipedBroom();
  // The carousel, with owned broom i at offset (i - front) mod n from the front.
  void InstantiateBroomList(const std::vector<int>& broomIds, int front);
  void DestroyBroomList();
  void ScaleBrooms(int index);
  void RotateBrooms(int index, bool next);
  void SetBroomActives(int index);
  void SetBroomParam(const BroomStatus& broom, const std::string& page);
  void PlayAnimation(AnimationName name);
  void PlayOpenAnimation();
  // The accessory models gather on the broom, then the broom goes back to where it started;
  // `onClosed` runs at the end (never when there is no accessory model to move).
  void PlayCloseAnimation(std::function<void()> onClosed);
  void ResetView();
  bool IsTweenPlaying() const { return tweenAnimation && tweenAnimation->IsPlaying(); }
  bool IsAnimationPlaying() const { return animationPlayer && animationPlayer->IsPlaying(); }
  // The list slots are the board's own and live as long as it does.
  void DestroyModList() {}

  // Accessories.
  void InstantiateEquipedMods(const std::vector<std::uint8_t>& ids, int slots);
  void DestroyEquipedMods();
  void HideEquipedMods();
  void ReplaceEquipedMod(int slot, int accessoryId);
  void RotateModSlot(int slot);
  void ScaleModSlot(int slot);
  void SetModParam(const std::vector<const AccessoryStatus*>& rows);
  void SetSelectedModInfoParam(const AccessoryStatus* row, int slot, bool animate);
  void SetModListInfoParam(const AccessoryStatus* row);
  void InitModListSlotsState(const std::vector<int>& owned, const std::vector<std::uint8_t>& equipped);
  void ChangeStateModListSlotView(int accessoryId, ModListSlot::State state);
  void ResetStateModListSlotView();
  void SetActiveResetButton(bool active);
  void SetModSlotLine(int slot);
  // The hover panel's line from its bottom anchor to list slot `listIndex` (accessory id - 1).
  void SetModListLine(int listIndex);
  void MoveModTutorialFocusPosition(int accessoryId);
  ModListSlot* ListSlot(int accessoryId) const;
  ModInfoView* ModListInfoView() const { return modListInfoView.get(); }
  ModSlotListView* GetModSlotListView() const { return modSlotListView.get(); }
  const std::vector<engine::Ref<TutorialFocus>>& TutorialFocuses() const { return tutorialFocuses; }

  void ShowFocus(int i);
  void HideFocus(int i);
  void CloseFocus(int i);
  static engine::Vector3 CarouselPosition(int offset, int count);

  void Fields(engine::Archive& ar) override;

 private:
  engine::GameObject* MakeModel(const engine::PrefabRef* model, engine::Transform* parent);
  const std::vector<engine::Ref<engine::Transform>>& Anchors() const;
  engine::Vector3 rootStarts_[4];
  std::vector<engine::TweenPtr> modTweens_;
};

ENGINE_ENUM_TABLE(BroomCustomizationUIView::AnimationName, BROOM_CUSTOMIZATION_ANIMATION_MEMBERS)
