/*
 * Builds one point's share of the course graph from its stored fields. Fields moves those through
 * the archive, then Init derives the aim spots, the links and finally a cost for each link. Init
 * reads the ids, sections and positions of the points it links to, so these must be set on the
 * whole list before the first call. The link order it leaves in edgesTo also decides what
 * LastEdgeToTransform returns.
 */
#include "race/course/PassPoint.h"

#include "core/util/Util.h"
#include "engine/Archive.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Registry.h"
#include "engine/Transform.h"

ENGINE_REGISTER_COMPONENT(PassPoint)

using namespace engine;

namespace {

std::string Upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

// Keeps empty parts: "a,,b" gives "a", "" and "b", and an empty text gives one empty part. Spaces
// are not trimmed.
std::vector<std::string> SplitAtComma(const std::string& text) {
  std::vector<std::string> parts;
  size_t begin = 0;
  while (true) {
    size_t comma = text.find(',', begin);
    parts.push_back(text.substr(begin, comma == std::string::npos ? std::string::npos : comma - begin));
    if (comma == std::string::npos) break;
    begin = comma + 1;
  }
  return parts;
}

}  // namespace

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
  // A course builds its links in Init, so the course bake writes none; a scene without a
  // course (the path search's trial) may store them.
  if (ar.reading()) {
    ar("edgesTo", edgesTo);
    ar("edgesCost", edgesCost);
  }
}

void PassPoint::Init(const std::vector<Ref<PassPoint>>& list, int index) {
  allPassPointList = list;
  allPassPointListIndex = index;
  edgesTo.clear();

  unitNum = Util::Alphabet2Int(sectionInfoID);

  passPositionList.clear();
  const Vector3 p = position();
  const Vector3 right = transform()->right();
  const Vector3 up = transform()->up();
  // Offsets run only along the point's right and up axes, so the spots lie in the plane across the
  // course, at most about 4.24 m from its centre (3 m on both axes).
  for (int i = 0; i < 3; ++i) {
    const float u = Random::Range(-RANGE_OF_POSITION, RANGE_OF_POSITION);
    const float v = Random::Range(-RANGE_OF_POSITION, RANGE_OF_POSITION);
    passPositionList.push_back(p + right * u + up * v);
  }

  const int count = static_cast<int>(allPassPointList.size());
  // The previous point goes in before the next one, so away from the list's end the last link
  // leads forward.
  if (passFindingInfoType == "FrontAndBack") {
    // At either end of the list one neighbour is missing; keep the one there is.
    if (index - 1 >= 0) edgesTo.push_back(allPassPointList[index - 1]);
    if (index + 1 < count) edgesTo.push_back(allPassPointList[index + 1]);
    if (index - 1 < 0 || index + 1 >= count)
      Debug::LogError(name() + ": a \"FrontAndBack\" pass point at the end of the list has only one neighbour");
  } else if (passFindingInfoType == "IdSetting") {
    if (passFindingInfoLinkID.empty()) Debug::LogError("連結先のIDが未設定");
    for (const std::string& part : SplitAtComma(passFindingInfoLinkID)) {
      if (PassPoint* target = GetLinkPassPoint(part)) {
        edgesTo.push_back(Ref<PassPoint>(target));
      } else {
        Debug::LogError(name() + ": no pass point has the link id \"" + part + "\"");
      }
    }
  }

  // Costs run parallel to edgesTo. A dead link still gets an entry, otherwise later costs would
  // shift to the wrong edge.
  edgesCost.clear();
  for (const Ref<PassPoint>& edge : edgesTo) {
    const PassPoint* q = edge.get();
    if (!q) {
      edgesCost.push_back(kClosedEdgeCost);
      continue;
    }
    float cost = Vector3::Distance(p, q->position());
    // A lower id in the same section lies behind: from id 5, the edge to 4 is closed while the
    // edge to 6 costs its length.
    if (q->sectionInfoID == sectionInfoID && q->id < id) cost = kClosedEdgeCost;
    if (q->sectionInfoID != sectionInfoID && IsPassPointAtSectionEnd(q)) cost = kClosedEdgeCost;
    // Must come after the two closing rules, because a warp overrides them as well as the
    // distance.
    if (isWarpEntrance && q->isWarpExit) cost = 0.0f;
    edgesCost.push_back(cost);
  }
}

// Racer 1 takes entry 0. Before Init the list is empty, so any number gets the point's own
// position.
Vector3 PassPoint::PassPosition(int npcID) const {
  if (npcID < 1 || npcID > static_cast<int>(passPositionList.size())) return position();
  return passPositionList[static_cast<size_t>(npcID - 1)];
}

PassPoint* PassPoint::GetLinkPassPoint(const std::string& linkID) const {
  for (const Ref<PassPoint>& point : allPassPointList)
    if (PassPoint* p = point.get(); p && p->passFindingInfoID == linkID) return p;
  return nullptr;
}

// For a point of section "b" the id compared is "SectionBEnd"; null gives false.
bool PassPoint::IsPassPointAtSectionEnd(const PassPoint* q) const {
  return q && q->passFindingInfoID == "Section" + Upper(q->sectionInfoID) + "End";
}

void PassPoint::Invalid() { gameObject()->SetActive(false); }

Vector3 PassPoint::position() const { return transform()->position(); }

Transform* PassPoint::PassPointTransform() const { return transform(); }

// Null when there are no links or the last one no longer resolves.
Transform* PassPoint::LastEdgeToTransform() const {
  if (edgesTo.empty()) return nullptr;
  PassPoint* last = edgesTo.back().get();
  return last ? last->transform() : nullptr;
}
