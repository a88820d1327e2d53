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
  ar("raceParent", raceParent);
  ar("rankText", rankText);
  ar("ringRateText", ringRateText);
  ar("huntParent", huntParent);
  ar("normalGhostKillsText", normalGhostKillsText);
  ar("rareGhostKillsText", rareGhostKillsText);
  ar("timeNewMark", timeNewMark);
  ar("ringRateNewMark", ringRateNewMark);
  ar("rankNumberView", rankNumberView);
}

StageScoreView::Params StageScoreView::CreateParamsFromSaveData(int stage, bool isRace) {
  Params p;
  p.isRace = isRace;
  SaveDataManager* save = GameInstance::SaveDataManager();
  if (!save) return p;
  p.bestRecord = Util::SecondsToMMSSWithMillisecond(save->GetBestRecord(stage));
  p.clearCount = std::to_string(save->CheckStageClearCount(stage));
  if (isRace) {
    p.rank = save->GetBestRank(stage);
    p.bestRank = std::to_string(p.rank);
    p.bestRingPassageRate = std::to_string(save->GetBestRingPassageRate(stage));
  } else {
    p.bestNormalGhostKills = std::to_string(save->GetBestNormalGhostKillsCount(stage));
    p.bestRareGhostKills = std::to_string(save->GetBestRareGhostKillsCount(stage));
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
  Set(timeText, p.bestRecord);
  Set(playCountText, p.clearCount);
  Active(raceParent, p.isRace);
  Active(huntParent, !p.isRace);
  if (p.isRace) {
    Set(rankText, p.bestRank);
    if (RankNumberView* v = rankNumberView.get()) v->SetNumber(p.rank);
    Set(ringRateText, p.bestRingPassageRate + "%");
  } else {
    Set(normalGhostKillsText, p.bestNormalGhostKills);
    Set(rareGhostKillsText, p.bestRareGhostKills);
  }
}

void StageScoreView::SetNewMark(bool bestTime, bool bestRingRate) {
  if (bestTime) Active(timeNewMark, true);
  if (bestRingRate) Active(ringRateNewMark, true);
}
