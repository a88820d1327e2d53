#pragma once
// The set-up steps that the race manager names and RaceSetUp carries out, listed once: the
// list gives both classes their declarations and the manager its forwards.
#define RACE_SET_UP_STEPS(STEP) \
  STEP(InitAtRace) \
  STEP(InitAtHunt) \
  STEP(InitAtTutorial) \
  STEP(InitPassPoint) \
  STEP(InitNPC) \
  STEP(InitPlayer) \
  STEP(InitRaceBroom) \
  STEP(InitButtonSelectWithWand) \
  STEP(InitPositionFlyer) \
  STEP(InitPositionFlyerAtHunt) \
  STEP(InitPartner) \
  STEP(InitStartManager) \
  STEP(InitRank) \
  STEP(InitRaceUITop) \
  STEP(InitRankDisplay) \
  STEP(InitTime) \
  STEP(InitMiniMapCurveLine) \
  STEP(InitPauseUI) \
  STEP(InitFinishUI) \
  STEP(InitRankDictionary) \
  STEP(InitChildSceneManager) \
  STEP(DisableUnnecessaryObjectsInInitAtRace) \
  STEP(DisableUnnecessaryObjectsInInitAtHunt) \
  STEP(DisableUnnecessaryObjectsInInitAtTutorial) \
  STEP(InitBattle) \
  STEP(InitPreRaceManager) \
  STEP(InitPreRaceManagerHunt) \
  STEP(InitDealMagicEffectManager) \
  STEP(InitAnimationManager) \
  STEP(InitAnimationManagerHunt) \
  STEP(InitTandrilLineManager) \
  STEP(InitResultAtRace) \
  STEP(InitResultAtHunt) \
  STEP(InitResultAtLumethCup) \
  STEP(InitNPCObserveMode) \
  STEP(InitDebugPanel) \
  STEP(ShowConfetti)
