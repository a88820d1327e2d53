#pragma once
// The master-scene manager of the flight test scene: a player on a broom in empty space, for
// trying the flight model headless with an input timeline. It holds the player until the
// scene is revealed and then writes the flight to the developer log: the speed at a fixed
// interval, and each start, turn, brake and stop as it happens.
#include "core/sceneflow/BaseMasterSceneManager.h"
#include "engine/Archive.h"
#include "engine/Object.h"
#include "flight/move/BroomFlightTypes.h"

class MagicBroomMove;
class PlayerStatus;

class FlightTestSceneManager : public BaseMasterSceneManager {
 public:
  // Designers' setting: seconds between two speed lines.
  float logInterval = 1.0f;

  engine::Task<> SceneInit() override;
  void SceneStart() override;
  void Dispose() override;

  void Fields(engine::Archive& ar) override;
  void Update() override;

 private:
  engine::Ref<MagicBroomMove> move_;
  engine::Ref<PlayerStatus> status_;
  bool started_ = false;
  float sinceLine_ = 0.0f;
  bool accelerating_ = false;
  bool moved_ = false;
  bool stopped_ = true;
  BroomMovingStateHorizontal turn_ = BroomMovingStateHorizontal::STRAIGHT;
};
