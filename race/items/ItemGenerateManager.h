#pragma once
// The stage's item points (on the object "ItemGenerateManager"): collects the points under
// "ItemGeneratePoint", links each to its nearest pass point and deploys their boxes.
#include <vector>

#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/Object.h"

class PassPoint;
class ItemGeneratePoint;

class ItemGenerateManager : public engine::Component {
 public:
  static constexpr const char* kObjectName = "ItemGenerateManager";
  static constexpr const char* kPointParentName = "ItemGeneratePoint";

  std::vector<engine::Ref<PassPoint>> allPassPointList;
  std::vector<engine::Ref<ItemGeneratePoint>> allItemGeneratePointList;

  // Stores the pass points, collects and initialises the item points and links them.
  void Init(const std::vector<engine::Ref<PassPoint>>& passPoints);
  void InitItemGeneratePoint();
  void GetAllItemGeneratePoint();
  void LinkingPassPointWithItemGeneratePoint();
  void DeployItem();
};
