#pragma once
// The player's magic points, on the player object: they refill with time, rise when the
// player flies through a ley ring and fall when the player misses one, and pay for the
// player's magic skills (above all the wand's magic bullets). A full gauge is announced on
// the race's voice board, again every 20 s while it stays full.
#include "core/masterdata/BuffStatus.h"
#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/render/Slider.h"
#include "flight/magic/LeyRingResults.h"
#include "flight/magic/MagicGageNotice.h"
#include "flight/move/FlightLookup.h"

class MagicGageManager : public engine::Component {
 public:
  static constexpr float kNoticeInterval = 20.0f;
  static constexpr int kNoticeCharacter = 1;

  // Designers' settings.
  float magicPoint = 0.0f;
  float MAX_MAGIC_POINT = 120.0f;
  float magicIncreaseRatio = 2.0f;
  float GHOSTHUNT_MAGIC_INCREASE_RATIO = 6.0f;
  float LEYRING_MAGIC_INCREASE_POINT = 5.0f;
  float MISSED_LEYRING_PENALTY_MAGIC_POINT = -20.0f;
  // The skills whose magicCost is charged: rows of the "Buff" worksheet, stored by their ID.
  int dashInfoID = 1;
  int UltimateInfoID = 3;
  int bulletInfoID = 5;
  engine::Ref<engine::Slider> mpSlider;

  // The rows (resolved from the IDs at start; nullptr when the worksheet lacks one).
  const BuffStatus* dashInfo = nullptr;
  const BuffStatus* UltimateInfo = nullptr;
  const BuffStatus* bulletInfo = nullptr;

  // Run-time state.
  int lastThroughLeyRingNo = -1;
  float specialNoticeTimer = 0.0f;
  InterfaceRef<LeyRingResults> leyRingManager;
  InterfaceRef<MagicGageNotice> voiceUIManager;

  // Each pays the skill's cost when the gauge holds it (true), or leaves the points (false).
  bool castBulletCheck();
  bool castDashCheck();
  bool castUltimateCheck();

  void Fields(engine::Archive& ar) override;
  void Start() override;
  void Update() override;

 private:
  void ResolveRows();
  bool Pay(const BuffStatus* row, int id);
  bool rowsResolved_ = false;
};
