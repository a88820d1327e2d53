#pragma once
// A stage's best scores from the save: time and play count, then the best placing and ring
// rate after a race or the best ghost kills after a hunt, with "new" marks.
#include <string>
#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/render/TextMesh.h"
#include "race/hud/RankNumberView.h"

class StageScoreView : public engine::Component {
 public:
  struct Params {
    bool isRace = true;
    std::string bestRecord;
    std::string clearCount;
    std::string bestRank;
    std::string bestRingPassageRate;
    std::string bestNormalGhostKills;
    std::string bestRareGhostKills;
    // Best placing, 0 when never finished: shown as a picture where a rankNumberView is set.
    int rank = 0;
  };

  engine::Ref<engine::TextMesh> timeText;
  engine::Ref<engine::TextMesh> playCountText;
  engine::Ref<engine::GameObject> raceParent;
  engine::Ref<engine::TextMesh> rankText;
  engine::Ref<engine::TextMesh> ringRateText;
  engine::Ref<engine::GameObject> huntParent;
  engine::Ref<engine::TextMesh> normalGhostKillsText;
  engine::Ref<engine::TextMesh> rareGhostKillsText;
  engine::Ref<engine::GameObject> timeNewMark;
  engine::Ref<engine::GameObject> ringRateNewMark;
  // Optional: the stage map shows the best placing as a picture.
  engine::Ref<RankNumberView> rankNumberView;

  void Init() {}
  static Params CreateParamsFromSaveData(int stage, bool isRace);
  void SetParams(const Params& params);
  // Only ever switches marks on.
  void SetNewMark(bool bestTime, bool bestRingRate);

  void Fields(engine::Archive& ar) override;
};
