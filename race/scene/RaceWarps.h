#pragma once
// Warps, fields and the tutorial's free flight: the gate view parked until the gate's section,
// the warp's start and end (the HUD and the partner brought along, the battle told), the field
// of the target pass point shown, and the free flight with its title logo after the tutorial.
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "race/scene/SingleRaceSceneManager.h"

class RaceWarps {
 public:
  explicit RaceWarps(SingleRaceSceneManager& manager) : scene_(manager) {}

  void InitWarpEffect();
  bool IsWarpExistsInSection(const std::string& sectionID) const;
  void MoveWarpCameraAndWarpTexture(const std::string& sectionID);
  std::string GetNextSectionIDInWarpEntrance(const std::string& sectionID) const;
  engine::GameObject* GetWarpExitPassPoint(const std::string& sectionID) const;
  engine::GameObject* GetWarpEntrancePassPoint(const std::string& sectionID) const;
  void InitSwitchField();
  void SwitchField(const std::string& fieldName);
  bool isCheckExistFieldNameInDictionary(const std::string& fieldName) const;
  void StartWarp();
  void EndWarp();
  void InitTittleLogo();
  void InitVelmarune();
  void ToFreeFlight();
  void PlayVelmarune();
  void ShowTittleLogo();
  void SetTitleLogoAlpha();

 private:
  SingleRaceSceneManager& scene_;
};
