#include "race/course/PassPoint.h"

#include "engine/Archive.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/Transform.h"

ENGINE_REGISTER_COMPONENT(PassPoint)

using namespace engine;

void PassPoint::Fields(Archive& ar) {
  ar("IsGoalPassPoint", IsGoalPassPoint);
  ar("sectionInfoID", sectionInfoID);
  ar("sectionInfoType", sectionInfoType);
  ar("isWarpEntrance", isWarpEntrance);
  ar("isWarpExit", isWarpExit);
  ar("fieldName", fieldName);
  ar("isBranch", isBranch);
  ar("passFindingInfoID", passFindingInfoID);
  ar("passFindingInfoType", passFindingInfoType);
  ar("passFindingInfoLinkID", passFindingInfoLinkID);
  ar("passFindingInfoDistanceToGoal", passFindingInfoDistanceToGoal);
  ar("horizontalSpeedAttributes", horizontalSpeedAttributes);
  ar("verticalSpeedAttributes", verticalSpeedAttributes);
}

void PassPoint::Init(const std::vector<Ref<PassPoint>>& list, int index) {
  allPassPointList = list;
  allPassPointListIndex = index;
}

Vector3 PassPoint::PassPosition(int npcID) const { return position(); }

PassPoint* PassPoint::GetLinkPassPoint(const std::string& linkID) const { return nullptr; }

bool PassPoint::IsPassPointAtSectionEnd(const PassPoint* q) const { return false; }

void PassPoint::Invalid() { gameObject()->SetActive(false); }

Vector3 PassPoint::position() const { return transform()->position(); }

Transform* PassPoint::PassPointTransform() const { return transform(); }

Transform* PassPoint::LastEdgeToTransform() const { return nullptr; }
