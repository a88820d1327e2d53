#pragma once
// One hunt map's ghost tuning: the pacer's speed and leads, the two pop schedules and the
// ghosts' top speeds. A stored asset ("battle/SinglePlayBattleGhostSettingData_Map_04").
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class SinglePlayBattleGhostSettingData {
 public:
  std::string assetPath;

  float coreMoveSpeedMax = 0;
  float distanceToKeepingPlayer = 0;
  float distanceToPlayerToBeStopped = 0;
  float ghostTypeFollowPopIntervalMin = 0;
  float ghostTypeFollowPopIntervalMax = 0;
  std::int32_t ghostTypeFollowPopNumMin = 0;
  std::int32_t ghostTypeFollowPopNumMax = 0;
  float ghostTypeFollowMoveSpeedMax = 0;
  float ghostTypeEscapePopIntervalMin = 0;
  float ghostTypeEscapePopIntervalMax = 0;
  std::int32_t ghostTypeEscapePopNumMin = 0;
  std::int32_t ghostTypeEscapePopNumMax = 0;
  float ghostTypeEscapeMoveSpeedMax = 0;
  float distanceForIncreasesPopInterval = 0;
  float ghostPopIntervalAddedByDistance = 0;

  // The asset under assets/ (path without ".json"); nullptr with an error when missing or broken.
  static std::shared_ptr<SinglePlayBattleGhostSettingData> Load(const std::string& assetPath);
  static std::shared_ptr<SinglePlayBattleGhostSettingData> Parse(std::string_view json, const std::string& where);
};
