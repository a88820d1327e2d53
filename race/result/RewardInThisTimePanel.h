#pragma once
// The result board's panel of this run's rewards, line by line.
// Until its behaviour is built, every operation here does nothing.
#include <vector>
#include "engine/Archive.h"
#include "engine/Component.h"

class RewardInThisTimePanel : public engine::Component {
 public:
  // Filled by the race scene; all counts and amounts of this run.
  struct Params {
    bool isRace = false;
    int rankNum = 0;
    int rankGetOmbraPointNum = 0;
    int getRingNum = 0;
    int getRingGetOmbraPointNum = 0;
    int ringMaxComboNum = 0;
    int ringMaxComboGetOmbraPointNum = 0;
    int normalGhostKillNum = 0;
    int normalGhostKillGetOmbraPointNum = 0;
    int rareGhostKillNum = 0;
    int rareGhostKillGetOmbraPointNum = 0;
    // Entry i is i + 1 for each challenge cleared in this run, else 0.
    std::vector<int> challengeClearInThisRaceArray = std::vector<int>(3, 0);
    int challengeClearInThisRaceGetOmbraPointNum = 0;
    int challengeClearInThisRaceGetOmbraTicketNum = 0;
    int firstTimeGetOmbraTicketNum = 0;
    int totalOmbraPointNum = 0;
    int totalOmbraTicketNum = 0;
  };

  void SetParams(const Params& params);
  void ItemDisplayStart();
  void OpenBtnOK();
  void CloseBtnOK();

  void Fields(engine::Archive& ar) override;
};
