#pragma once
// Debug tool: when `updateOnPlay` is on, fetches the published gameplay worksheets when
// the component starts and runs each table's reader on the assets the game already uses,
// so the rest of the run sees the designers' new numbers. Off by default; nothing in
// normal play depends on it. The scene object that carries it is named
// "DEBUG_RuntimeStatusUpdateFromSpreadSheets".
#include <vector>

#include "core/masterdata/AccessoryStatus.h"
#include "core/masterdata/BattleSkill.h"
#include "core/masterdata/BroomStatus.h"
#include "core/masterdata/BuffStatus.h"
#include "core/masterdata/CPURaceStatus.h"
#include "core/masterdata/ItemLot.h"
#include "core/masterdata/MasterDataTable.h"
#include "core/masterdata/MultiBattleItemStatus.h"
#include "core/masterdata/MultiBattleSettings.h"
#include "core/masterdata/RewardData.h"
#include "core/masterdata/SheetStatus.h"
#include "core/masterdata/StageChallenge.h"
#include "core/masterdata/StageClearJudge.h"
#include "core/masterdata/StageSetting.h"
#include "engine/Component.h"

class RuntimeStatusUpdateFromSpreadSheetsService : public engine::Component {
 public:
  static constexpr const char* kObjectName = "DEBUG_RuntimeStatusUpdateFromSpreadSheets";

  // The assets to refresh. When the component wakes, each empty list of a core table is
  // filled with the shared tables of MasterData (the online battle's rows among them); the
  // tables of other subsystems (the shop, tutorial steps, loading tips) are added to their
  // lists by their owners. A list's first asset names the worksheet to request.
  std::vector<MultiBattleItemStatus*> multiBattleItemStatusArray;
  std::vector<CPURaceStatus*> cpuRaceStatusArray;
  std::vector<MultiBattleSettings*> multiBattleSettingsArray;
  std::vector<ItemLot*> itemLotSettingArray;
  std::vector<BroomStatus*> broomStatusArray;
  std::vector<AccessoryStatus*> accessoryStatusesArray;
  MasterDataTable* shopData = nullptr;
  std::vector<BuffStatus*> buffStatusArray;
  std::vector<BattleSkill*> battleSkillArray;
  std::vector<StageClearJudge*> courseClearJudgeArray;
  std::vector<RewardData*> rewardDataArray;
  std::vector<StageChallenge*> stageChallengeArray;
  std::vector<MasterDataTable*> tutorialDataArray;
  std::vector<StageSetting*> stageSettingArray;
  // Held with a handler like the others, but not requested: a refresh keeps the tips.
  std::vector<MasterDataTable*> tipsOrderArray;

  bool updateOnPlay = false;
  SheetStatus sheetStatus = SheetStatus::PUBLIC_RECOMMENDED;
  // Set once the stage-setting worksheet has been applied.
  bool isRuntimeUpdateDone = false;
  bool isNoticed = false;

  void Fields(engine::Archive& ar) override;
  void Awake() override;
  void Start() override;
  void Update() override;

  // Requests every gameplay worksheet; each answer updates its list as it arrives.
  void UpdateStats();

 private:
  template <class T>
  void Request(std::vector<T*> RuntimeStatusUpdateFromSpreadSheetsService::*list, const char* what,
               bool marksDone = false);
};
