/*
 * Refreshes the gameplay tables in place from their published worksheets. Awake points empty lists
 * at the shared MasterData tables, so it has to run before Start, which may call UpdateStats.
 * UpdateStats sends one request per table, and each handler applies its answer to the whole list.
 * The stage-setting answer sets the flag that Update reports once.
 */
#include "core/masterdata/RuntimeStatusUpdateFromSpreadSheetsService.h"

#include "core/masterdata/MasterData.h"
#include "core/masterdata/MasterDataRefresh.h"
#include "engine/Archive.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/SpreadsheetReader.h"

ENGINE_REGISTER_COMPONENT(RuntimeStatusUpdateFromSpreadSheetsService)

namespace {

// Fills a list for a table that exists once. A list that already has entries is left alone, so
// assets assigned beforehand take precedence over the shared ones.
template <class T>
void FillIfEmpty(std::vector<T*>& list, T* shared) {
  if (list.empty()) list.push_back(shared);
}

// The same rule for tables with many assets. The pointer list is taken by value so that it can be
// moved into place.
template <class T>
void FillIfEmpty(std::vector<T*>& list, std::vector<T*> shared) {
  if (list.empty()) list = std::move(shared);
}

}  // namespace

void RuntimeStatusUpdateFromSpreadSheetsService::Fields(engine::Archive& ar) {
  ar("updateOnPlay", updateOnPlay);
  ar("sheetStatus", sheetStatus);
}

void RuntimeStatusUpdateFromSpreadSheetsService::Awake() {
  // The lists receive pointers into MasterData, not copies, so a refresh changes the very tables
  // the game reads. The shop, tutorial and tips members are not filled here.
  auto& md = MasterData::Instance();
  FillIfEmpty(cpuRaceStatusArray, &md.cpuRaceStatus);
  FillIfEmpty(itemLotSettingArray, md.ItemLotPointers());
  FillIfEmpty(broomStatusArray, md.BroomPointers());
  FillIfEmpty(accessoryStatusesArray, md.AccessoryPointers());
  FillIfEmpty(buffStatusArray, md.BuffPointers());
  FillIfEmpty(battleSkillArray, &md.battleSkill);
  FillIfEmpty(courseClearJudgeArray, &md.stageClearJudge);
  FillIfEmpty(rewardDataArray, &md.rewardData);
  FillIfEmpty(stageChallengeArray, &md.stageChallenge);
  FillIfEmpty(stageSettingArray, &md.stageSetting);
  FillIfEmpty(multiBattleItemStatusArray, md.MultiBattleItemStatusPointers());
  FillIfEmpty(multiBattleSettingsArray, &md.multiBattleSettings);
}

void RuntimeStatusUpdateFromSpreadSheetsService::Start() {
  if (updateOnPlay) UpdateStats();
}

void RuntimeStatusUpdateFromSpreadSheetsService::Update() {
  // isRuntimeUpdateDone stays set after the refresh, so isNoticed is what stops the message from
  // repeating every frame.
  if (isRuntimeUpdateDone && !isNoticed) {
    engine::Debug::Log("**masterData update complete.**");
    isNoticed = true;
  }
}

// T follows from the list that is passed, so each table keeps its own type. Request is private and
// its callers are in this file, which lets the template's definition stay here instead of in the
// header.
template <class T>
void RuntimeStatusUpdateFromSpreadSheetsService::Request(
    std::vector<T*> RuntimeStatusUpdateFromSpreadSheetsService::*list, const char* what, bool marksDone) {
  T* first = MasterDataRefresh::First(this->*list);
  if (!first) {
    engine::Debug::LogWarning(std::string("Master data refresh: no ") + what + " asset to refresh");
    return;
  }
  // The answer may arrive after this component is gone (a scene change); it is then dropped.
  engine::Ref<RuntimeStatusUpdateFromSpreadSheetsService> self(this);
  engine::SpreadsheetReader::PublicRead(first->associatedSheet, first->associatedWorksheet,
                                        [self, list, marksDone](const engine::Worksheet& sheet) {
                                          auto* service = self.get();
                                          if (!service) return;
                                          // The one answer goes to every asset in the list,
                                          // although only the first asset named the worksheet. The
                                          // completion flag also needs this to succeed.
                                          const bool ok = MasterDataRefresh::ApplyToAll(service->*list, sheet);
                                          if (ok && marksDone) service->isRuntimeUpdateDone = true;
                                        });
}

void RuntimeStatusUpdateFromSpreadSheetsService::UpdateStats() {
  // Any other status ends here without a log, because all the requests below are public reads.
  if (sheetStatus != SheetStatus::PUBLIC_RECOMMENDED) return;
  if (auto why = engine::SpreadsheetReader::CannotRead(engine::SpreadsheetReader::Access::Public)) {
    engine::Debug::LogWarning("Master data cannot be refreshed from the spreadsheets: " + *why);
    return;
  }
  using Self = RuntimeStatusUpdateFromSpreadSheetsService;
  // Sent one after another without waiting; the answers arrive in any order.
  Request(&Self::multiBattleItemStatusArray, "online battle item");
  Request(&Self::cpuRaceStatusArray, "CPU_Status");
  Request(&Self::multiBattleSettingsArray, "online battle settings");
  Request(&Self::itemLotSettingArray, "ItemLot");
  Request(&Self::broomStatusArray, "Brooms");
  Request(&Self::accessoryStatusesArray, "Accessories");
  // The shop is a single pointer, not a list, so it cannot go through Request and repeats the same
  // steps by hand.
  if (shopData) {
    engine::Ref<Self> self(this);
    engine::SpreadsheetReader::PublicRead(shopData->associatedSheet, shopData->associatedWorksheet,
                                          [self](const engine::Worksheet& sheet) {
                                            // shopData is tested again because it may have been
                                            // cleared between the request and the answer.
                                            if (auto* service = self.get(); service && service->shopData) {
                                              service->shopData->UpdateStats(sheet);
                                            }
                                          });
  } else {
    engine::Debug::LogWarning("Master data refresh: no Shop asset to refresh");
  }
  Request(&Self::buffStatusArray, "Buff");
  Request(&Self::battleSkillArray, "BattleSkill");
  Request(&Self::courseClearJudgeArray, "StageClearJudge");
  Request(&Self::rewardDataArray, "CourceReward");
  Request(&Self::stageChallengeArray, "StageChallenge");
  // Awake does not fill this list, so unless an owner has added steps, this logs a warning and the
  // refresh goes on.
  Request(&Self::tutorialDataArray, "tutorial step");
  // The only call that passes marksDone, so completion is tied to this table's answer.
  Request(&Self::stageSettingArray, "StageSetting", true);
}
