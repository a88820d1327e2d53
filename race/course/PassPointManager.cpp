#include "race/course/PassPointManager.h"

#include "engine/Archive.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "race/course/PassPoint.h"

ENGINE_REGISTER_COMPONENT(PassPointManager)

using namespace engine;

void PassPointManager::Fields(Archive& ar) { ar("routeSelectionDataArray", routeSelectionDataPaths_); }

void PassPointManager::InitInRace() {}
void PassPointManager::InitInTutorial() {}
bool PassPointManager::GetPassPointParent() { return false; }
void PassPointManager::InitPassPoint() {}
void PassPointManager::MakeToSectionIDArrayAtAllPassPoints() {}
void PassPointManager::GetCourseInfo() {}
std::shared_ptr<NPCRouteSelectionData> PassPointManager::LoadNPCRouteSelectionData(const std::string&) { return nullptr; }

PassPoint* PassPointManager::GetNextPassPointOfNPC(PassPoint*) { return nullptr; }
std::string PassPointManager::GetNextSectionInfoIDOfNPCInTheBranch(PassPoint*) { return ""; }
std::string PassPointManager::GetPlayerPassedNextSectionInfoID(const std::vector<std::string>&) const { return ""; }
std::string PassPointManager::DrawNextSectionInfoID(const std::vector<NPCRouteSelectionData::SectionRate>&) const {
  return "";
}
PassPoint* PassPointManager::GetStartPassPointOfSection(const std::string&) const { return nullptr; }
PassPoint* PassPointManager::GetEndPassPointOfSection(const std::string&) const { return nullptr; }
PassPoint* PassPointManager::GetPassPointBySectionIDAndSectionType(const std::string&, const std::string&) const {
  return nullptr;
}
int PassPointManager::GetPassPointIndexBySectionIDAndSectionType(const std::string&, const std::string&) const {
  return 0;
}
std::vector<Ref<PassPoint>> PassPointManager::GetLinkPassPointListInSectionEnd(const PassPoint*) const { return {}; }
PassPoint* PassPointManager::GetNextCheckPassPoint(PassPoint*) const { return nullptr; }
bool PassPointManager::CheckStraightCourse(PassPoint*, float) const { return false; }
ItemGeneratePoint* PassPointManager::GetItemGeneratePoint(PassPoint*, float) const { return nullptr; }
float PassPointManager::GetTotalDistanceOfThisCourse() const { return 0.0f; }
void PassPointManager::ClearIsPlayerPassedAllPassPoint() {}
void PassPointManager::InvalidAllPassPoint() {}

void PassPointManager::InitInEditor() {}
void PassPointManager::AddDistanceToGoalInPassFindingInfo() {}
float PassPointManager::DistanceToGoal(PassPoint*) { return 0.0f; }
void PassPointManager::EditPassFindingInfoDistanceToGoal(PassPoint*, float) {}
void PassPointManager::GenerateNodeList() {}
PassPointManager::Node* PassPointManager::GetNodeByID(int) const { return nullptr; }
void PassPointManager::SearchBranchPoint() {}
bool PassPointManager::CheckSaveDataOfBranchPoint(const NPCRouteSelectionData&) const { return false; }
void PassPointManager::SetRouteSelectionData(NPCRouteSelectionData&) const {}

PassPointManager::PassPointNameInfo PassPointManager::ParsePassPointName(const std::string&) { return {}; }
std::string PassPointManager::MakePassPointName(const std::string&, const std::string&, const std::string&,
                                                const std::string&, float) {
  return "";
}
std::string PassPointManager::FloatText(float) { return ""; }
std::vector<std::string> PassPointManager::FollowingSectionsOfLinks(const std::string&) { return {}; }
void PassPointManager::LogMissingLinks(PassPoint*) const {}
