#pragma once
// The stage's frame: the driven objects collected once and stepped each frame in a fixed order
// (the flight model last, at the end of the frame), the countdown and start gates, the menu and
// headset pauses, the wand's button mode on the boards, and the race music.
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Reactive.h"
#include "engine/Tween.h"
#include "race/scene/SingleRaceSceneManager.h"

class RaceFrame {
 public:
  explicit RaceFrame(SingleRaceSceneManager& manager) : scene_(manager) {}

  void InitReferenceToUpdateObject();
  void Update();
  engine::Task<> EndOfFrameLoop(int generation);
  void PauseUpdate();
  void RaceStart();
  void UpdateWindNoise();
  void CheckPause();
  void PauseStart();
  void PauseEnd();
  void InitDeviceOperationEvent();
  void RemoveDeviceOperationEvent();
  void HMDMounted();
  void HMDUnmounted();
  void InputFocusAcquired();
  void InputFocusLost();
  void PauseStartByDeviceOperation();
  void ScheduleDeviceResume(float seconds);
  void PauseEndByDeviceOperation();
  void StartButtonSelectWithWandMode();
  void EndButtonSelectWithWandMode();
  bool CheckTriggerButtonDown() const;
  bool CheckTriggerButtonPress() const;
  std::string GetNormalBGMName() const;
  std::string GetFinalLapBGMName() const;
  void PlayNormalBGM();
  void PlayTutorialBGM();

  // A new loop of the end-of-frame step, the older one ending at its next frame.
  int NextEndOfFrameGeneration() { return ++endOfFrameGeneration_; }

 private:
  SingleRaceSceneManager& scene_;
  int endOfFrameGeneration_ = 0;
  // Each logged once a stage.
  bool chargeLogged_ = false;
  bool drivingLogged_ = false;
  engine::TweenPtr pauseStartTween_;
  engine::CompositeSubscription deviceHandlers_;
};
