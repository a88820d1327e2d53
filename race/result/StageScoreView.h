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
    std::string time;  // the best record, formatted
    int playCount = 0;
    // Best placing, 0 when never finished.
    int rank = 0;
    std::string leyRingRate;  // the best ring passage rate as decimal text
    int normalGhostKillsCount = 0;
    int rareGhostKillsCount = 0;
  };

  engine::Ref<engine::TextMesh> timeText;
  engine::Ref<engine::TextMesh> playCountText;
  engine::Ref<engine::GameObject> raceRoot;
  // The best placing as a picture (the stage map's panel) ...
  engine::Ref<RankNumberView> rankNumberView;
  // ... or as text (the result boards' panel); either may be left unset.
  engine::Ref<engine::TextMesh> rankText;
  engine::Ref<engine::TextMesh> leyRingText;
  engine::Ref<engine::GameObject> huntRoot;
  engine::Ref<engine::TextMesh> normalGhostKillsText;
  engine::Ref<engine::TextMesh> rareGhostKillsText;
  engine::Ref<engine::GameObject> newMarkTime;
  engine::Ref<engine::GameObject> newMarkRingPassageRate;

  void Init() {}
  static Params CreateParamsFromSaveData(int stage, bool isRace);
  void SetParams(const Params& params);
  // Only ever switches marks on.
  void SetNewMark(bool bestTime, bool bestRingRate);

  void Fields(engine::Archive& ar) override;
};
