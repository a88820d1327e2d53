/*
 * Holds the player still until the scene starts, then watches the broom frame by frame and turns
 * its continuous values into log lines. SceneInit finds the broom and the player status, and
 * SceneStart releases both; Update does nothing before that or without a broom. The flags and the
 * turn kept between frames are what make a lasting state log once, when it begins, rather than on
 * every frame.
 */
#include "debug/FlightTestSceneManager.h"

#include <cmath>

#include "core/sceneflow/GameInstance.h"
#include "core/state/InputManager.h"
#include "engine/Find.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "flight/magic/DealMagicEffectManager.h"
#include "flight/move/MagicBroomMove.h"
#include "flight/respawn/DecelerationDetection.h"
#include "flight/respawn/PlayerStatus.h"

ENGINE_REGISTER_COMPONENT(FlightTestSceneManager)

using namespace engine;

namespace {
// Rounds to the nearest tenth for the log: 43.27 becomes 432.7, then 433, then 43.3.
float OneDecimal(float v) { return std::round(v * 10.0f) / 10.0f; }
float TwoDecimals(float v) { return std::round(v * 100.0f) / 100.0f; }
}  // namespace

void FlightTestSceneManager::Fields(Archive& ar) { ar("logInterval", logInterval); }

Task<> FlightTestSceneManager::SceneInit() {
  move_ = FindObjectOfType<MagicBroomMove>();
  status_ = FindObjectOfType<PlayerStatus>();
  if (auto* deal = FindObjectOfType<DealMagicEffectManager>()) deal->Init(false);
  if (auto* respawn = FindObjectOfType<DecelerationDetection>()) respawn->Init();
  // Held until the view is revealed, as the race holds the player until its start.
  if (status_) status_->isForcedStop = true;
  if (!move_) Debug::LogError("FlightTest: the scene has no MagicBroomMove");
  co_return;
}

void FlightTestSceneManager::SceneStart() {
  if (status_) status_->isForcedStop = false;
  if (move_) move_->isRaceStart = true;
  started_ = true;
  Debug::Log("FlightTest: ready; lower the head below the start height to fly, the broom hand's trigger brakes");
}

void FlightTestSceneManager::Dispose() { started_ = false; }

void FlightTestSceneManager::Update() {
  if (!started_ || !move_) return;
  MagicBroomMove& m = *move_;
  const float kmh = OneDecimal(m.speedPerHour);

  // The flag is not set back, so only the first rise of the factor above zero is logged.
  if (!accelerating_ && m.speedCoef > 0.0f) {
    accelerating_ = true;
    Debug::Log("FlightTest: the broom accelerates");
  }
  // turn_ begins as STRAIGHT, so a straight start logs nothing until the first turn.
  if (m.movingStateHorizontal != turn_) {
    turn_ = m.movingStateHorizontal;
    switch (turn_) {
      case BroomMovingStateHorizontal::TURNING_RIGHT: Debug::Log(Format("FlightTest: turning right at {0} km/h", kmh)); break;
      case BroomMovingStateHorizontal::TURNING_LEFT: Debug::Log(Format("FlightTest: turning left at {0} km/h", kmh)); break;
      case BroomMovingStateHorizontal::STRAIGHT: Debug::Log(Format("FlightTest: flying straight at {0} km/h", kmh)); break;
    }
  }
  if (InputManager* input = GameInstance::InputManager(); input && input->nonDominantTriggerDown)
    Debug::Log(Format("FlightTest: brake at {0} km/h", kmh));
  // Two limits keep a speed near zero from logging again and again: 3.0, 0.5, 0.04 logs one stop,
  // and a drift back to 0.8 and down logs no second one, as only a speed above 1 arms it again.
  if (m.nowSpeed > 1.0f) {
    moved_ = true;
    stopped_ = false;
  }
  if (moved_ && !stopped_ && m.nowSpeed < 0.05f) {
    stopped_ = true;
    Debug::Log("FlightTest: stopped");
  }

  sinceLine_ += Time::deltaTime();
  if (sinceLine_ >= logInterval) {
    sinceLine_ = 0.0f;
    Debug::Log(Format("FlightTest: {0} km/h, speed factor {1}, {2}", kmh, TwoDecimals(m.speedCoef),
                      EnumName(m.movingStateHorizontal)));
  }
}
