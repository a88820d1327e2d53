/*
 * Reads a stage's best results from the save into Params and writes Params to the texts. The two
 * steps are separate, so SetParams needs no save and can show values from elsewhere. The isRace
 * flag decides in both which half is filled and which root is visible; SetNewMark works
 * independently of them.
 */
#include "race/result/StageScoreView.h"

#include "core/save/SaveDataManager.h"
#include "core/sceneflow/GameInstance.h"
#include "core/util/Util.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"

ENGINE_REGISTER_COMPONENT(StageScoreView)

void StageScoreView::Fields(engine::Archive& ar) {
  ar("timeText", timeText);
  ar("playCountText", playCountText);
  ar("raceRoot", raceRoot);
  ar("rankNumberView", rankNumberView);
  ar("rankText", rankText);
  ar("leyRingText", leyRingText);
  ar("huntRoot", huntRoot);
  ar("normalGhostKillsText", normalGhostKillsText);
  ar("rareGhostKillsText", rareGhostKillsText);
  ar("newMarkTime", newMarkTime);
  ar("newMarkRingPassageRate", newMarkRingPassageRate);
}

StageScoreView::Params StageScoreView::CreateParamsFromSaveData(int stage, bool isRace) {
  Params p;
  p.isRace = isRace;
  SaveDataManager* save = GameInstance::SaveDataManager();
  // Without a save the defaults go back, zero counts and an empty time, but isRace is already set,
  // so the right root still shows.
  if (!save) return p;
  p.time = Util::SecondsToMMSSWithMillisecond(save->GetBestRecord(stage));
  p.playCount = save->CheckStageClearCount(stage);
  // Only the fields of the requested kind are read; the other kind's stay at their defaults.
  if (isRace) {
    p.rank = save->GetBestRank(stage);
    p.leyRingRate = std::to_string(save->GetBestRingPassageRate(stage));
  } else {
    p.normalGhostKillsCount = save->GetBestNormalGhostKillsCount(stage);
    p.rareGhostKillsCount = save->GetBestRareGhostKillsCount(stage);
  }
  return p;
}

namespace {
void Set(const engine::Ref<engine::TextMesh>& t, const std::string& s) {
  if (engine::TextMesh* m = t.get()) m->SetText(s);
}
void Active(const engine::Ref<engine::GameObject>& o, bool on) {
  if (engine::GameObject* g = o.get()) g->SetActive(on);
}
}  // namespace

void StageScoreView::SetParams(const Params& p) {
  Set(timeText, p.time);
  Set(playCountText, std::to_string(p.playCount));
  Active(raceRoot, p.isRace);
  Active(huntRoot, !p.isRace);
  if (p.isRace) {
    Set(rankText, std::to_string(p.rank));
    // Picture and text get the same placing, so a panel may carry either one or both.
    if (RankNumberView* v = rankNumberView.get()) v->SetNumber(p.rank);
    // The percent sign is added only here; Params holds the bare number, so "87" becomes "87%".
    Set(leyRingText, p.leyRingRate + "%");
  } else {
    Set(normalGhostKillsText, std::to_string(p.normalGhostKillsCount));
    Set(rareGhostKillsText, std::to_string(p.rareGhostKillsCount));
  }
}

void StageScoreView::SetNewMark(bool bestTime, bool bestRingRate) {
  if (bestTime) Active(newMarkTime, true);
  if (bestRingRate) Active(newMarkRingPassageRate, true);
}
