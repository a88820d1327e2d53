/*
 * Declares the reward panel's input, its scene references and the small state machine behind the
 * timed display. Params arrives ready computed and is only turned into text. The run-time fields
 * below the references belong to one display sequence: SetParams chooses the lines,
 * ItemDisplayStart leaves WAIT, and Update advances index and timer until it returns to WAIT.
 */
#pragma once
// The result board's panel of this run's rewards, line by line.
#include <vector>
#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/render/TextMesh.h"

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
    // Shown as given; the panel does not add up the amounts above, so the caller must keep them
    // consistent.
    int totalOmbraPointNum = 0;
    int totalOmbraTicketNum = 0;
  };

  enum class State { WAIT = 0, DISPLAY_ITEM = 1 };

  engine::Ref<engine::GameObject> ItemsAtRace;
  engine::Ref<engine::GameObject> ItemsAtHunt;
  // In each pair text 1 takes the placing or count, and text 2 the points paid for it.
  engine::Ref<engine::TextMesh> rankText1, rankText2;
  engine::Ref<engine::TextMesh> getRingText1, getRingText2;
  engine::Ref<engine::TextMesh> ringMaxComboText1, ringMaxComboText2;
  engine::Ref<engine::TextMesh> normalGhostKillText1, normalGhostKillText2;
  engine::Ref<engine::TextMesh> rareGhostKillText1, rareGhostKillText2;
  engine::Ref<engine::GameObject> totalOmbraPointParent;
  engine::Ref<engine::TextMesh> totalOmbraPointText;
  std::vector<engine::Ref<engine::GameObject>> displayItemAtRaceArray;
  std::vector<engine::Ref<engine::GameObject>> displayItemAtHuntArray;
  // Seconds before each line, the first included.
  float itemDisplayTimeInterval = 0.2f;
  // Seconds from the last line to the total and the OK button.
  float totalDisplayTimeInterval = 0.4f;
  engine::Ref<engine::GameObject> btnOk;
  engine::Ref<engine::GameObject> btnOkCollider;

  State currentState = State::WAIT;
  bool isRace = false;
  std::vector<engine::Ref<engine::GameObject>> displayItemAtThisTimeArray;
  // Next entry to reveal; equals the list's size once a non-empty list is fully shown.
  int displayItemAtThisTimeArrayCurrentIndex = 0;
  float itemDisplayElapsedTime = 0.0f;

  void SetParams(const Params& params);
  void ItemDisplayStart();
  void OpenBtnOK();
  void CloseBtnOK();

  void Update() override;
  void Fields(engine::Archive& ar) override;
};
