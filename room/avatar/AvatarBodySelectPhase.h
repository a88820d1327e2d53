#pragma once
// The body phase: three figures to pick; a figure under the pointer grows.
#include <vector>

#include "room/avatar/BaseAvatarSelectPhaseManager.h"

class AvatarBodySelectPhase : public BaseAvatarSelectPhaseManager {
 public:
  static constexpr const char* Gretholde = "AvatarSelectBlackBody_gretholde";
  static constexpr const char* Pelva = "AvatarSelectBlackBody_pelva";
  static constexpr const char* Tamarika = "AvatarSelectBlackBody_tamarika";

  // The pickable figures by body id.
  std::vector<engine::Ref<engine::GameObject>> blackBosyObjectArray;

  void PhaseInit() override;
  void SelectGretholde() { SelectBody(0); }
  void SelectPelva() { SelectBody(1); }
  void SelectTamarika() { SelectBody(2); }

  void Fields(engine::Archive& ar) override;

 private:
  void SelectBody(int id);
};
