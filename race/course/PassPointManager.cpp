/*
 * Turns the children of one parent object into an ordered list of pass points and answers route
 * questions by combining three things: list order inside a section, link text between sections,
 * and a weight table at branches. Set-up must run first, because the queries read the list, the
 * indices and the section arrays it fills. At race time control goes from a point to its following
 * section and on to that section's start point. The baking half reads fields out of object names,
 * runs a shortest-path search over a temporary node graph, and writes the distances back into the
 * names.
 */
#include "race/course/PassPointManager.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/Archive.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Registry.h"
#include "engine/SceneManager.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "race/course/PassPoint.h"

ENGINE_REGISTER_COMPONENT(PassPointManager)

using namespace engine;

namespace {

constexpr const char* kStart = "start";
constexpr const char* kEnd = "end";

std::string ReplaceAll(std::string text, const std::string& what, const std::string& with) {
  // An empty search text is found at every position, so without this return the loop below would
  // never end.
  if (what.empty()) return text;
  size_t at = 0;
  while ((at = text.find(what, at)) != std::string::npos) {
    text.replace(at, what.size(), with);
    // Going on after the inserted text keeps a replacement that contains the searched text from
    // being replaced again.
    at += with.size();
  }
  return text;
}

std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// Empty parts are kept: "a,,b" gives "a", "" and "b", and an empty text gives one empty part, so
// the result has at least one entry.
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  size_t begin = 0;
  while (true) {
    size_t at = text.find(separator, begin);
    parts.push_back(text.substr(begin, at == std::string::npos ? std::string::npos : at - begin));
    if (at == std::string::npos) break;
    begin = at + 1;
  }
  return parts;
}

// The value of a name word: the text after its key.
std::string WordValue(const std::string& word, const std::string& key) {
  size_t at = word.find(key);
  return at == std::string::npos ? std::string() : word.substr(at + key.size());
}

// Content of the bracket that opens at or after `from`; npos-safe. `next` receives the
// position after the closing bracket.
std::string BracketContent(const std::string& text, size_t from, size_t& next) {
  size_t open = text.find('[', from);
  if (open == std::string::npos) {
    next = std::string::npos;
    return {};
  }
  size_t close = text.find(']', open + 1);
  if (close == std::string::npos) {
    next = std::string::npos;
    // An unclosed bracket yields the rest of the text, and npos in `next` tells the caller that no
    // further bracket can follow.
    return text.substr(open + 1);
  }
  next = close + 1;
  return text.substr(open + 1, close - open - 1);
}

}  // namespace

// Assets are stored as paths, so writing rebuilds the path list first and reading loads the assets
// afterwards. A missing entry is written as an empty path and read back as null instead of being
// dropped, since a shift would give every later map the weights of another one.
void PassPointManager::Fields(Archive& ar) {
  if (ar.writing()) {
    routeSelectionDataPaths_.clear();
    for (const auto& data : routeSelectionDataArray) routeSelectionDataPaths_.push_back(data ? data->assetPath : "");
  }
  ar("routeSelectionDataArray", routeSelectionDataPaths_);
  if (ar.reading()) {
    routeSelectionDataArray.clear();
    for (const std::string& path : routeSelectionDataPaths_)
      routeSelectionDataArray.push_back(path.empty() ? nullptr : NPCRouteSelectionData::Load(path));
  }
}

// ---- Set-up -----------------------------------------------------------------------------

void PassPointManager::InitInRace() {
  if (!GetPassPointParent()) return;
  InitPassPoint();
  MakeToSectionIDArrayAtAllPassPoints();
  GetCourseInfo();
  routeSelectionData = LoadNPCRouteSelectionData(mapNumBeingEdited);
}

// Leaves out the course info and the weights. While routeSelectionData is null, a branch resolves
// to its first linked section.
void PassPointManager::InitInTutorial() {
  if (!GetPassPointParent()) return;
  InitPassPoint();
  MakeToSectionIDArrayAtAllPassPoints();
}

bool PassPointManager::GetPassPointParent() {
  passPointParentOfThisCourse = GameObject::Find(kPassPointParentName);
  if (!passPointParentOfThisCourse) {
    Debug::LogWarning(std::string("PassPointManager: no \"") + kPassPointParentName + "\" in the scene; the course has no pass points");
    // Emptying the list keeps queries from answering with the points of an earlier course.
    allPassPointList.clear();
    return false;
  }
  return true;
}

void PassPointManager::InitPassPoint() {
  allPassPointList.clear();
  if (!passPointParentOfThisCourse) return;
  // Ids run from 1 in child order without gaps, as skipped children use none up. GenerateNodeList
  // gives 0 to an empty entry, so 0 stays free of real points.
  int id = 1;
  for (Transform* child : passPointParentOfThisCourse->transform()->children()) {
    PassPoint* point = child->gameObject()->GetComponent<PassPoint>();
    if (!point) {
      Debug::LogWarning("PassPointManager: \"" + child->gameObject()->name() + "\" has no PassPoint and is left out");
      continue;
    }
    point->id = id++;
    allPassPointList.push_back(Ref<PassPoint>(point));
  }
  // A separate loop, because Init receives the whole list and must not see it half filled or with
  // ids still unset.
  for (size_t i = 0; i < allPassPointList.size(); ++i) allPassPointList[i]->Init(allPassPointList, static_cast<int>(i));
}

// For example, "SectionBStart,SectionCStart" becomes "b" and "c". Parts without "Start" are
// dropped, and the result is lower case, so section ids must be lower case too for the exact
// comparison in GetPassPointBySectionIDAndSectionType to match.
std::vector<std::string> PassPointManager::FollowingSectionsOfLinks(const std::string& linkIDs) {
  std::vector<std::string> letters;
  for (const std::string& part : Split(linkIDs, ',')) {
    if (part.find("Start") == std::string::npos) continue;
    letters.push_back(Lower(ReplaceAll(ReplaceAll(part, "Section", ""), "Start", "")));
  }
  return letters;
}

void PassPointManager::MakeToSectionIDArrayAtAllPassPoints() {
  for (const Ref<PassPoint>& point : allPassPointList)
    if (point) point->toSectionIDArray = FollowingSectionsOfLinks(point->passFindingInfoLinkID);
}

void PassPointManager::GetCourseInfo() {
  Scene* scene = SceneManager::GetActiveScene();
  sceneNameBeingEdited = scene ? scene->name() : std::string();
  // "SC_SinglePlayer_Map_3_Hunt" and "SC_SinglePlayer_Map_3" both give "3", so the two scene
  // variants share one set of weights. A scene named differently leaves text here that
  // LoadNPCRouteSelectionData rejects.
  mapNumBeingEdited = ReplaceAll(ReplaceAll(sceneNameBeingEdited, kMapScenePrefix, ""), kHuntSuffix, "");
}

std::shared_ptr<NPCRouteSelectionData> PassPointManager::LoadNPCRouteSelectionData(const std::string& mapNum) {
  int number = 0;
  const char* first = mapNum.data();
  const char* last = first + mapNum.size();
  auto [end, error] = std::from_chars(first, last, number);
  // The whole text has to be a number: "3a" parses as 3 but stops before the end, and is refused.
  if (mapNum.empty() || error != std::errc() || end != last) {
    Debug::LogError("PassPointManager: \"" + mapNum + "\" is no map number; the course has no route weights");
    return nullptr;
  }
  // Map numbers count from 1, so map 3 reads index 2. The check comes before the cast below, where
  // 0 or a negative number would turn into a huge index.
  if (number < 1 || number > static_cast<int>(routeSelectionDataArray.size())) {
    Debug::LogError("PassPointManager: no route weights for map " + mapNum + " (" +
                    std::to_string(routeSelectionDataArray.size()) + " entries)");
    return nullptr;
  }
  auto data = routeSelectionDataArray[static_cast<size_t>(number - 1)];
  if (!data) Debug::LogError("PassPointManager: the route weights of map " + mapNum + " are missing");
  return data;
}

// ---- Queries ----------------------------------------------------------------------------

PassPoint* PassPointManager::NextInList(const PassPoint* p) const {
  if (allPassPointList.empty()) return nullptr;
  size_t next = p ? static_cast<size_t>(p->allPassPointListIndex) + 1 : 0;
  if (next >= allPassPointList.size()) next = 0;
  return allPassPointList[next].get();
}

// Needs a non-null p. Both failures fall back to list order, so a racer still gets a target when
// the course links are incomplete.
PassPoint* PassPointManager::StartOfFirstFollowingSection(PassPoint* p) const {
  if (p->toSectionIDArray.empty()) {
    LogMissingLinks(p);
    return NextInList(p);
  }
  if (PassPoint* start = GetStartPassPointOfSection(p->toSectionIDArray[0])) return start;
  Debug::LogError("PassPointManager: section \"" + p->toSectionIDArray[0] + "\" after \"" + p->name() +
                  "\" has no start point; the next point of the list is taken");
  return NextInList(p);
}

PassPoint* PassPointManager::GetNextPassPointOfNPC(PassPoint* current) {
  if (!current) return nullptr;
  // Branches are tested before the section type, because SearchBranchPoint marks points of type
  // "end". In the other order they would take their first link and the weights would go unused.
  if (current->isBranch) {
    const std::string section = GetNextSectionInfoIDOfNPCInTheBranch(current);
    if (PassPoint* start = GetStartPassPointOfSection(section)) return start;
    Debug::LogError("PassPointManager: the route chosen at \"" + current->name() + "\" (\"" + section +
                    "\") has no start point; the first linked section is taken");
    return StartOfFirstFollowingSection(current);
  }
  // Any type other than "start" leaves the section here, while a "start" point or one without a
  // type goes on in list order.
  if (!current->sectionInfoType.empty() && current->sectionInfoType != kStart) return StartOfFirstFollowingSection(current);
  return NextInList(current);
}

// Decides in a fixed order: a table entry for this section must exist, then a following section
// the player has already entered wins, and only then are the weights drawn. Without an entry the
// first linked section is returned, even if the player took another one. The result is empty when
// p is null or when a fallback finds no links.
std::string PassPointManager::GetNextSectionInfoIDOfNPCInTheBranch(PassPoint* p) {
  if (!p) return {};
  const std::string firstLinked = p->toSectionIDArray.empty() ? std::string() : p->toSectionIDArray[0];
  const NPCRouteSelectionData::BranchPoint* entry = nullptr;
  if (routeSelectionData)
    for (const auto& branch : routeSelectionData->branchPointList)
      if (branch.sectionInfoID == p->sectionInfoID) {
        entry = &branch;
        break;
      }
  if (!entry) {
    Debug::LogError("PassPointManager: no route weights for the branch at section \"" + p->sectionInfoID +
                    "\"; the first linked section is taken");
    return firstLinked;
  }
  std::string followed = GetPlayerPassedNextSectionInfoID(p->toSectionIDArray);
  if (!followed.empty()) return followed;
  if (entry->sectionRateList.empty()) {
    Debug::LogError("PassPointManager: the route weights of section \"" + p->sectionInfoID +
                    "\" list no section; the first linked section is taken");
    return firstLinked;
  }
  return DrawNextSectionInfoID(entry->sectionRateList);
}

// A section counts as taken once its start point has isPlayerPassed set. If several qualify, the
// earliest in sectionIDs wins; an empty result means none does.
std::string PassPointManager::GetPlayerPassedNextSectionInfoID(const std::vector<std::string>& sectionIDs) const {
  for (const std::string& section : sectionIDs)
    if (PassPoint* start = GetStartPassPointOfSection(section); start && start->isPlayerPassed) return section;
  return {};
}

std::string PassPointManager::DrawNextSectionInfoID(const std::vector<NPCRouteSelectionData::SectionRate>& rates) const {
  if (rates.empty()) return {};
  // Summed in a wider type so that large weights cannot overflow; the total is then capped to what
  // an int can hold.
  long long total = 0;
  for (const auto& rate : rates) total += rate.rate;
  int r = total > 0 ? Random::Range(0, static_cast<int>(std::min<long long>(total, std::numeric_limits<int>::max()))) : 0;
  // Each weight takes up its own stretch of the range. With weights 2 and 3 and r = 3, the first
  // fails (2 > 3) and leaves r = 1, then 3 > 1 picks the second. A weight of 0 can never be picked
  // here.
  for (const auto& rate : rates) {
    if (rate.rate > r) return rate.sectionInfoID;
    r -= rate.rate;
  }
  // Reached when no weight exceeds what is left of r, for example when all weights are 0.
  return rates.front().sectionInfoID;
}

PassPoint* PassPointManager::GetStartPassPointOfSection(const std::string& sectionID) const {
  return GetPassPointBySectionIDAndSectionType(sectionID, kStart);
}

PassPoint* PassPointManager::GetEndPassPointOfSection(const std::string& sectionID) const {
  return GetPassPointBySectionIDAndSectionType(sectionID, kEnd);
}

PassPoint* PassPointManager::GetPassPointBySectionIDAndSectionType(const std::string& sectionID,
                                                                   const std::string& sectionType) const {
  for (const Ref<PassPoint>& point : allPassPointList)
    if (PassPoint* p = point.get(); p && p->sectionInfoID == sectionID && p->sectionInfoType == sectionType) return p;
  return nullptr;
}

// Returns 0 when nothing matches, which is also the index of the first point, so the result alone
// does not tell the two cases apart.
int PassPointManager::GetPassPointIndexBySectionIDAndSectionType(const std::string& sectionID,
                                                                const std::string& sectionType) const {
  for (size_t i = 0; i < allPassPointList.size(); ++i)
    if (PassPoint* p = allPassPointList[i].get(); p && p->sectionInfoID == sectionID && p->sectionInfoType == sectionType)
      return static_cast<int>(i);
  return 0;
}

std::vector<Ref<PassPoint>> PassPointManager::GetLinkPassPointListInSectionEnd(const PassPoint* p) const {
  std::vector<Ref<PassPoint>> links;
  GetLinkPassPointListInSectionEnd(p, links);
  return links;
}

void PassPointManager::GetLinkPassPointListInSectionEnd(const PassPoint* p, std::vector<Ref<PassPoint>>& links) const {
  // Cleared before the null check, so a reused vector never keeps the links of an earlier call.
  links.clear();
  if (!p) return;
  for (const Ref<PassPoint>& edge : p->edgesTo)
    if (edge && edge->sectionInfoType == kStart) links.push_back(edge);
}

// The step function of the look-ahead walks, stricter than GetNextPassPointOfNPC. It does not wrap
// at the end of the list and stops at a branch, where the route is still open. Only an "end" point
// flagged as the goal leads back to the first point, which lets a walk run over several laps.
PassPoint* PassPointManager::GetNextCheckPassPoint(PassPoint* p) const {
  if (!p) return nullptr;
  if (p->sectionInfoType == kStart || p->sectionInfoType.empty()) {
    const size_t next = static_cast<size_t>(p->allPassPointListIndex) + 1;
    return next < allPassPointList.size() ? allPassPointList[next].get() : nullptr;
  }
  if (p->isBranch || p->sectionInfoType != kEnd) return nullptr;
  if (p->IsGoalPassPoint) return allPassPointList.empty() ? nullptr : allPassPointList.front().get();
  return StartOfFirstFollowingSection(p);
}

// True only if the points ahead are free of speed attributes, branches and warp entrances until
// the summed length reaches `distance`. The point `from` is tested for being a branch, but not for
// the other attributes.
bool PassPointManager::CheckStraightCourse(PassPoint* from, float distance) const {
  if (!from || from->isBranch) return false;
  PassPoint* prev = from;
  PassPoint* cur = GetNextCheckPassPoint(from);
  float sum = 0.0f;
  // A course whose points all sit in one place would walk for ever; one lap without any
  // progress ends the walk.
  const size_t lap = std::max<size_t>(allPassPointList.size(), 1);
  size_t steps = 0;
  float sumAtLapStart = 0.0f;
  while (cur) {
    // Tested before the length is added, so the point that completes the distance must be plain as
    // well. With distance 50, a sum of 40 and a branch 30 further on, the answer is false.
    if (cur->horizontalSpeedAttributes != PassPoint::SpeedAttributes::NONE ||
        cur->verticalSpeedAttributes != PassPoint::SpeedAttributes::NONE || cur->isBranch || cur->isWarpEntrance)
      return false;
    sum += Vector3::Distance(prev->position(), cur->position());
    if (sum >= distance) return true;
    if (++steps % lap == 0) {
      // Written as a negated "greater than" so that a NaN sum also ends the walk.
      if (!(sum > sumAtLapStart)) return false;
      sumAtLapStart = sum;
    }
    prev = cur;
    cur = GetNextCheckPassPoint(cur);
  }
  return false;
}

ItemGeneratePoint* PassPointManager::GetItemGeneratePoint(PassPoint* from, float distance) const {
  if (!from || from->isBranch) return nullptr;
  PassPoint* prev = from;
  PassPoint* cur = GetNextCheckPassPoint(from);
  float sum = 0.0f;
  const size_t lap = std::max<size_t>(allPassPointList.size(), 1);
  size_t steps = 0;
  float sumAtLapStart = 0.0f;
  while (cur) {
    // Looked up before the distance check, so the first point beyond `distance`, or a branch
    // point, can still supply its item.
    if (ItemGeneratePoint* item = cur->itemGeneratePoint.get()) return item;
    sum += Vector3::Distance(prev->position(), cur->position());
    if (sum > distance || cur->isBranch) return nullptr;
    if (++steps % lap == 0) {
      if (!(sum > sumAtLapStart)) return nullptr;
      sumAtLapStart = sum;
    }
    prev = cur;
    cur = GetNextCheckPassPoint(cur);
  }
  return nullptr;
}

// Reads the distance stored on the first point, which baking measures to the last point of the
// list; nothing is calculated here. Gives 0 without points.
float PassPointManager::GetTotalDistanceOfThisCourse() const {
  if (allPassPointList.empty() || !allPassPointList.front()) return 0.0f;
  return allPassPointList.front()->passFindingInfoDistanceToGoal;
}

void PassPointManager::ClearIsPlayerPassedAllPassPoint() {
  for (const Ref<PassPoint>& point : allPassPointList)
    if (point) point->isPlayerPassed = false;
}

void PassPointManager::InvalidAllPassPoint() {
  for (const Ref<PassPoint>& point : allPassPointList)
    if (point) point->Invalid();
}

void PassPointManager::LogMissingLinks(PassPoint* p) const {
  Debug::LogError("PassPointManager: the section end \"" + p->name() +
                  "\" links to no section start; the next point of the list is taken");
}

// ---- Baking -----------------------------------------------------------------------------

void PassPointManager::InitInEditor() {
  if (!GetPassPointParent()) return;
  InitPassPoint();
}

// Reads names such as "..._[ID:a Type:end]_[ID:7 Type:x LinkID:SectionBStart]". Words are
// separated by spaces, so a value cannot contain one. Absent fields stay empty, and a repeated key
// keeps its last value.
PassPointManager::PassPointNameInfo PassPointManager::ParsePassPointName(const std::string& objectName) {
  PassPointNameInfo info;
  size_t next = 0;
  info.sectionPart = BracketContent(objectName, 0, next);
  for (const std::string& word : Split(info.sectionPart, ' ')) {
    if (word.find("ID:") != std::string::npos) info.sectionInfoID = WordValue(word, "ID:");
    else if (word.find("Type:") != std::string::npos) info.sectionInfoType = WordValue(word, "Type:");
  }
  if (next == std::string::npos) return info;
  const std::string second = BracketContent(objectName, next, next);
  for (const std::string& word : Split(second, ' ')) {
    // "LinkID:" has to be tested first because it contains "ID:"; otherwise the link list would
    // land in passFindingInfoID.
    if (word.find("LinkID:") != std::string::npos) info.passFindingInfoLinkID = WordValue(word, "LinkID:");
    else if (word.find("ID:") != std::string::npos) info.passFindingInfoID = WordValue(word, "ID:");
    else if (word.find("Type:") != std::string::npos) info.passFindingInfoType = WordValue(word, "Type:");
  }
  return info;
}

std::string PassPointManager::FloatText(float value) {
  // NaN and infinity have to leave early: their text has no exponent, and the parsing below relies
  // on finding one.
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  if (value == 0.0f) return "0";
  // Shortest digits that read back to the same float, written plainly for everyday
  // magnitudes and with an exponent ("1E+07") for very large or small ones.
  char digits[64];
  auto result = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::scientific);
  std::string sci(digits, result.ptr);
  const size_t e = sci.find('e');
  const int exponent = std::stoi(sci.substr(e + 1));
  // 10000000 has exponent 7 and becomes "1E+07", while 120.5 has exponent 2 and is written
  // plainly.
  if (exponent >= 7 || exponent < -5) {
    std::string mantissa = sci.substr(0, e);
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    return mantissa + buffer;
  }
  result = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed);
  return std::string(digits, result.ptr);
}

// Must stay in step with ParsePassPointName, which reads these names back. The section part is
// inserted unchanged, so keys the parser does not know survive a renaming.
std::string PassPointManager::MakePassPointName(const std::string& sectionPart, const std::string& pathFindingID,
                                                const std::string& pathFindingType, const std::string& linkIDs,
                                                float distanceToGoal) {
  return "PF_NPCRacePassPoint_[" + sectionPart + "]_" + "[Info:PathFinding ID:" + pathFindingID + " Type:" +
         pathFindingType + " LinkID:" + linkIDs + " DistanceToGoal:" + FloatText(distanceToGoal) + "]";
}

// Bakes the whole course. Names are the source: their fields are copied onto the points before
// Init runs, and the distances are calculated only after every point has been initialised.
void PassPointManager::AddDistanceToGoalInPassFindingInfo() {
  if (!GetPassPointParent()) return;
  allPassPointList.clear();
  int id = 1;
  for (Transform* child : passPointParentOfThisCourse->transform()->children()) {
    PassPoint* point = child->gameObject()->GetComponent<PassPoint>();
    if (!point) continue;
    point->id = id++;
    const PassPointNameInfo info = ParsePassPointName(point->gameObject()->name());
    point->sectionInfoID = info.sectionInfoID;
    point->sectionInfoType = info.sectionInfoType;
    point->passFindingInfoID = info.passFindingInfoID;
    point->passFindingInfoType = info.passFindingInfoType;
    point->passFindingInfoLinkID = info.passFindingInfoLinkID;
    allPassPointList.push_back(Ref<PassPoint>(point));
  }
  for (size_t i = 0; i < allPassPointList.size(); ++i) allPassPointList[i]->Init(allPassPointList, static_cast<int>(i));
  for (const Ref<PassPoint>& point : allPassPointList) {
    const float d = DistanceToGoal(point.get());
    EditPassFindingInfoDistanceToGoal(point.get(), d);
  }
}

void PassPointManager::GenerateNodeList() {
  pathFindingNodeList.clear();
  // All nodes are created before any edge, since an edge may point to a later node. Node i belongs
  // to list entry i, empty entries included, and the second loop depends on that. Clearing the
  // list invalidates every Node pointer taken earlier.
  for (const Ref<PassPoint>& point : allPassPointList)
    pathFindingNodeList.push_back(std::make_unique<Node>(point ? point->id : 0));
  for (size_t i = 0; i < allPassPointList.size(); ++i) {
    const PassPoint* point = allPassPointList[i].get();
    if (!point) continue;
    Node* node = pathFindingNodeList[i].get();
    for (size_t e = 0; e < point->edgesTo.size(); ++e) {
      const PassPoint* target = point->edgesTo[e].get();
      Node* to = target ? GetNodeByID(target->id) : nullptr;
      if (!to) continue;
      // edgesTo and edgesCost grow together, so a skipped target leaves no gap between their
      // indices.
      node->edgesTo.push_back(to);
      node->edgesCost.push_back(e < point->edgesCost.size() ? point->edgesCost[e] : PassPoint::kClosedEdgeCost);
    }
  }
}

PassPointManager::Node* PassPointManager::GetNodeByID(int id) const {
  for (const auto& node : pathFindingNodeList)
    if (node->id == id) return node.get();
  return nullptr;
}

// Shortest path from p to the last point of the list, which serves as the goal. The graph is
// rebuilt on each call because the search leaves its costs and marks in the nodes.
float PassPointManager::DistanceToGoal(PassPoint* p) {
  if (!p) return 0.0f;
  GenerateNodeList();
  if (pathFindingNodeList.empty()) return 0.0f;
  if (Node* start = GetNodeByID(p->id)) start->cost = 0.0f;
  while (true) {
    Node* best = nullptr;
    // Picks the cheapest reached node that is not finished; a negative cost means not reached. The
    // search ends when no such node remains.
    for (const auto& node : pathFindingNodeList)
      if (!node->done && node->cost >= 0.0f && (!best || node->cost < best->cost)) best = node.get();
    if (!best) break;
    best->done = true;
    for (size_t e = 0; e < best->edgesTo.size(); ++e) {
      Node* to = best->edgesTo[e];
      const float candidate = best->cost + best->edgesCost[e];
      // With edges A to B 5, B to C 7 and A to C 20, C first gets 20, then 12 through B, and its
      // previousNode changes to B.
      if (to->cost < 0.0f || to->cost > candidate) {
        to->cost = candidate;
        to->previousNode = best;
      }
    }
  }
  float sum = 0.0f;
  size_t guard = 0;
  // Walks back from the goal and adds up the steps; in that example 7 + 5 = 12. A goal that was
  // not reached has no previousNode and gives 0, the same as starting at the goal. The guard
  // bounds the walk by the node count.
  for (Node* n = pathFindingNodeList.back().get(); n->previousNode && guard <= pathFindingNodeList.size();
       n = n->previousNode, ++guard)
    sum += n->cost - n->previousNode->cost;
  return sum;
}

// The old distance is not among the parsed fields, so baking again replaces it instead of adding a
// second one.
void PassPointManager::EditPassFindingInfoDistanceToGoal(PassPoint* p, float distance) {
  if (!p) return;
  const PassPointNameInfo info = ParsePassPointName(p->gameObject()->name());
  p->gameObject()->SetName(MakePassPointName(info.sectionPart, info.passFindingInfoID, info.passFindingInfoType,
                                             info.passFindingInfoLinkID, distance));
  p->passFindingInfoDistanceToGoal = distance;
}

// Works from the link text alone, so InitInEditor is enough preparation. An "end" point with two
// or more following sections becomes a branch, and each section starts with weight 1, an even
// draw.
void PassPointManager::SearchBranchPoint() {
  branchPointList.clear();
  for (const Ref<PassPoint>& point : allPassPointList) {
    if (!point || point->sectionInfoType != kEnd) continue;
    const std::vector<std::string> following = FollowingSectionsOfLinks(point->passFindingInfoLinkID);
    if (following.size() < 2) continue;
    NPCRouteSelectionData::BranchPoint branch;
    branch.Init();
    branch.sectionInfoID = point->sectionInfoID;
    for (const std::string& section : following) branch.sectionRateList.push_back({section, 1});
    branchPointList.push_back(std::move(branch));
    point->isBranch = true;
  }
}

// Compares branches by position, so both lists must be in pass point order. Weights are not
// compared, so a table with tuned rates can still match.
bool PassPointManager::CheckSaveDataOfBranchPoint(const NPCRouteSelectionData& data) const {
  if (data.branchPointList.size() != branchPointList.size()) return false;
  for (size_t i = 0; i < branchPointList.size(); ++i) {
    const auto& stored = data.branchPointList[i].sectionRateList;
    const auto& found = branchPointList[i].sectionRateList;
    for (size_t j = 0; j < stored.size(); ++j) {
      // An entry beyond the found sections cannot agree with any of them.
      if (j >= found.size() || stored[j].sectionInfoID != found[j].sectionInfoID) return false;
    }
  }
  return true;
}

// Replaces the whole table, tuned rates included, with the branches last found.
void PassPointManager::SetRouteSelectionData(NPCRouteSelectionData& data) const { data.branchPointList = branchPointList; }
