#pragma once
// The course graph of a stage map: reads the pass points under "CPUPassPointGenerator" at
// set-up and answers where the course goes (computer racers' next targets and routes, the
// player's section ends, look-ahead walks, the lap length). It also carries the baking
// operations the course tools run on a map document (names, distances to the goal, branch
// points, route-weight assets); the game itself never calls those.
//
// Queries hand out plain pointers for immediate use; keep a Ref<PassPoint> across frames.
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "race/course/NPCRouteSelectionData.h"

class PassPoint;
class ItemGeneratePoint;

namespace engine {
class GameObject;
}

class PassPointManager : public engine::Component {
 public:
  // A node of the distance search: a copy of the graph made for each search.
  struct Node {
    explicit Node(int id) : id(id) {}
    std::vector<Node*> edgesTo;
    std::vector<float> edgesCost;
    bool done = false;
    float cost = -1.0f;
    int id = 0;
    Node* previousNode = nullptr;
  };

  // The fields a pass point's object name carries.
  struct PassPointNameInfo {
    std::string sectionPart;  // the first bracket's content, kept as it is
    std::string sectionInfoID;
    std::string sectionInfoType;
    std::string passFindingInfoID;
    std::string passFindingInfoType;
    std::string passFindingInfoLinkID;
  };

  static constexpr const char* kPassPointParentName = "CPUPassPointGenerator";
  static constexpr const char* kMapScenePrefix = "SC_SinglePlayer_Map_";
  static constexpr const char* kHuntSuffix = "_Hunt";

  engine::Ref<engine::GameObject> passPointParentOfThisCourse;
  std::vector<engine::Ref<PassPoint>> allPassPointList;
  std::vector<std::unique_ptr<Node>> pathFindingNodeList;
  std::string mapNumBeingEdited;
  std::string sceneNameBeingEdited = "なし";
  std::vector<NPCRouteSelectionData::BranchPoint> branchPointList;
  std::shared_ptr<NPCRouteSelectionData> routeSelectionData;
  // Designers' value: one route-weight asset per map number, index = map number - 1. Stored
  // as asset paths; an entry whose asset is missing stays empty.
  std::vector<std::shared_ptr<NPCRouteSelectionData>> routeSelectionDataArray;

  void Fields(engine::Archive& ar) override;

  // --- Set-up ---
  void InitInRace();
  void InitInTutorial();
  // Finds "CPUPassPointGenerator"; false with an error when the scene has none.
  bool GetPassPointParent();
  void InitPassPoint();
  void MakeToSectionIDArrayAtAllPassPoints();
  void GetCourseInfo();
  // routeSelectionDataArray[map number - 1]; nullptr with an error when the text is no
  // number or the entry is missing.
  std::shared_ptr<NPCRouteSelectionData> LoadNPCRouteSelectionData(const std::string& mapNum);

  // --- Queries ---
  PassPoint* GetNextPassPointOfNPC(PassPoint* current);
  std::string GetNextSectionInfoIDOfNPCInTheBranch(PassPoint* p);
  std::string GetPlayerPassedNextSectionInfoID(const std::vector<std::string>& sectionIDs) const;
  std::string DrawNextSectionInfoID(const std::vector<NPCRouteSelectionData::SectionRate>& rates) const;
  PassPoint* GetStartPassPointOfSection(const std::string& sectionID) const;
  PassPoint* GetEndPassPointOfSection(const std::string& sectionID) const;
  PassPoint* GetPassPointBySectionIDAndSectionType(const std::string& sectionID, const std::string& sectionType) const;
  int GetPassPointIndexBySectionIDAndSectionType(const std::string& sectionID, const std::string& sectionType) const;
  std::vector<engine::Ref<PassPoint>> GetLinkPassPointListInSectionEnd(const PassPoint* p) const;
  // The same into `links`, which keeps its room.
  void GetLinkPassPointListInSectionEnd(const PassPoint* p, std::vector<engine::Ref<PassPoint>>& links) const;
  PassPoint* GetNextCheckPassPoint(PassPoint* p) const;
  bool CheckStraightCourse(PassPoint* from, float distance) const;
  ItemGeneratePoint* GetItemGeneratePoint(PassPoint* from, float distance) const;
  float GetTotalDistanceOfThisCourse() const;
  void ClearIsPlayerPassedAllPassPoint();
  void InvalidAllPassPoint();

  // --- Baking (course tools) ---
  void InitInEditor();
  void AddDistanceToGoalInPassFindingInfo();
  float DistanceToGoal(PassPoint* p);
  void EditPassFindingInfoDistanceToGoal(PassPoint* p, float distance);
  void GenerateNodeList();
  Node* GetNodeByID(int id) const;
  void SearchBranchPoint();
  bool CheckSaveDataOfBranchPoint(const NPCRouteSelectionData& data) const;
  void SetRouteSelectionData(NPCRouteSelectionData& data) const;

  // Name format of pass point objects.
  static PassPointNameInfo ParsePassPointName(const std::string& objectName);
  static std::string MakePassPointName(const std::string& sectionPart, const std::string& pathFindingID,
                                       const std::string& pathFindingType, const std::string& linkIDs,
                                       float distanceToGoal);
  // A float as its shortest round-trip decimal text ("120.5", "0", "1E+06").
  static std::string FloatText(float value);
  // Section letters named by the "...Start" parts of a comma-separated link list, in order.
  static std::vector<std::string> FollowingSectionsOfLinks(const std::string& linkIDs);

 private:
  std::vector<std::string> routeSelectionDataPaths_;
  // Logs that an "end" point links to no section.
  void LogMissingLinks(PassPoint* p) const;
  // The next entry of the list after p (the first after the last).
  PassPoint* NextInList(const PassPoint* p) const;
  // The start of p's first following section; the next point of the list, with an error,
  // when p names none or the section has no start.
  PassPoint* StartOfFirstFollowingSection(PassPoint* p) const;
};
