#pragma once
// The hair phase: the chosen body shown four times, each copy wearing one hair style, in a
// line centred before the player.
#include <array>
#include <vector>

#include "room/avatar/BaseAvatarSelectPhaseManager.h"

class AvatarHairSelectPhase : public BaseAvatarSelectPhaseManager {
 public:
  static constexpr const char* HairNames[4] = {"PF_AvatarSelectHair_Dreads", "PF_AvatarSelectHair_SidePony",
                                               "PF_AvatarSelectHair_Medium", "PF_AvatarSelectHair_Wavy"};
  static constexpr engine::Vector3 ListPosition{-0.75f, 0, 3};

  // Per body id, the root of that body's four copies.
  std::vector<engine::Ref<engine::GameObject>> hairBaseBodyRootArray;
  engine::Ref<engine::Transform> headBaseRoot;
  // The pickable hair objects by hair id.
  std::vector<engine::Ref<engine::GameObject>> hairObjectArray;
  std::array<engine::Vector3, 4> hairLocalPosArray{engine::Vector3{-1.5f, 0, 0}, engine::Vector3{0, 0, 0},
                                                   engine::Vector3{1.5f, 0, 0}, engine::Vector3{3, 0, 0}};

  void PhaseInit() override;
  void AdjustListPosition();
  void HideAllBaseBody();
  void SetHeadOffset(int bodyId);
  void SelectSet01() { SelectHair(0); }
  void SelectSet02() { SelectHair(1); }
  void SelectSet03() { SelectHair(2); }
  void SelectSet04() { SelectHair(3); }

  void Fields(engine::Archive& ar) override;

 private:
  void SelectHair(int id);
};
