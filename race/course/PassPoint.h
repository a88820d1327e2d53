#pragma once
// One marker of a race course. The pass points of a map are the children of the object
// "CPUPassPointGenerator", in child order; the last child is the goal. Sections are lettered
// "a" to "z"; a section's first point has type "start", its last "end". Links between points
// form the course graph that PassPointManager walks.
//
// The transform is the frame in which the course-out judge measures: local z along the
// course, x and y across it.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Enum.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "flight/respawn/RespawnPassPoint.h"

class ItemGeneratePoint;

#define PASS_POINT_SPEED_ATTRIBUTES_MEMBERS(X) \
  X(NONE, 0) X(SLOWLY_1, 1) X(SLOWLY_2, 2) X(SLOWLY_3, 3) X(FAST_1, 4) X(FAST_2, 5) X(FAST_3, 6)

class PassPoint : public engine::Component, public RespawnPassPoint {
 public:
  // Speed marks; any mark but NONE ends a straight stretch.
  ENGINE_ENUM_IN_CLASS(SpeedAttributes, int, PASS_POINT_SPEED_ATTRIBUTES_MEMBERS)

  // Half-width of the square in which the computer racers' aim spots are drawn (metres).
  static constexpr float RANGE_OF_POSITION = 3.0f;
  // Cost of an edge the distance search must not take (back inside a section, into the
  // end of another section).
  static constexpr float kClosedEdgeCost = 999999.0f;

  std::vector<engine::Ref<PassPoint>> allPassPointList;
  int allPassPointListIndex = 0;
  bool IsGoalPassPoint = false;
  std::string sectionInfoID;
  // "start", "end" or empty.
  std::string sectionInfoType;
  std::vector<std::string> toSectionIDArray;
  std::vector<std::string> fromSectionIDArray;
  bool isWarpEntrance = false;
  bool isWarpExit = false;
  std::string fieldName;
  bool isBranch = false;
  // 0 .. 25 for "a" .. "z", 9999 otherwise.
  int unitNum = 0;
  std::string passFindingInfoID;
  // "FrontAndBack", "IdSetting", or anything else for no links.
  std::string passFindingInfoType;
  std::string passFindingInfoLinkID;
  float passFindingInfoDistanceToGoal = 0.0f;
  std::vector<engine::Ref<PassPoint>> edgesTo;
  std::vector<float> edgesCost;
  bool done = false;
  float cost = -1.0f;
  engine::Ref<PassPoint> previousNode;
  // 1-based position among the generator's children.
  int id = 0;
  bool isPlayerPassed = false;
  SpeedAttributes horizontalSpeedAttributes = SpeedAttributes::NONE;
  SpeedAttributes verticalSpeedAttributes = SpeedAttributes::NONE;
  // Aim spots of racers 1 to 3, drawn anew at every set-up.
  std::vector<engine::Vector3> passPositionList;
  // Linked by the item generation points.
  engine::Ref<ItemGeneratePoint> itemGeneratePoint;

  void Fields(engine::Archive& ar) override;

  // Links, costs and aim spots from the stored fields; every point of `list` must already be
  // in it, because links name other points.
  void Init(const std::vector<engine::Ref<PassPoint>>& list, int index);
  // Aim spot of racer `npcID` (1 to 3); the point's own position for any other number.
  engine::Vector3 PassPosition(int npcID) const;
  // The first point of the list whose passFindingInfoID equals `linkID`, or nullptr.
  PassPoint* GetLinkPassPoint(const std::string& linkID) const;
  // Whether q's id is "Section" + q's section letter in upper case + "End".
  bool IsPassPointAtSectionEnd(const PassPoint* q) const;
  // Switches the point's object off.
  void Invalid();

  // The point's position (the transform's world position).
  engine::Vector3 position() const;

  // RespawnPassPoint
  std::string SectionInfoType() const override { return sectionInfoType; }
  engine::Transform* PassPointTransform() const override;
  engine::Transform* LastEdgeToTransform() const override;
};
ENGINE_ENUM_TABLE(PassPoint::SpeedAttributes, PASS_POINT_SPEED_ATTRIBUTES_MEMBERS)
