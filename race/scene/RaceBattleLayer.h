#pragma once
// What the race asks of the stage's battle layer (SinglePlayBattleManager, built in battle/,
// which builds on race/): the race scene manager finds the implementer with
// FindInterface<RaceBattleLayer>() during the set-up of a race or a hunt (never in the
// tutorial race), hands it the bullet settings and the race type, starts and ends it with the
// race, tells it about the player's warps and reads its kill counters for the results.
#include "race/scene/SingleRaceSceneManager.h"

namespace engine {
class Component;
class GameObject;
}  // namespace engine
class SingleRacePartner;

class RaceBattleLayer {
 public:
  virtual ~RaceBattleLayer() = default;

  // The computer-controlled racers' bullet speed and size; called before Init.
  virtual void SetNPCBulletParameter(float npcBulletMoveSpeedMax, float npcBulletSize) = 0;
  virtual void Init(SingleRaceSceneManager::SingleRaceType singleRaceType, SingleRacePartner* partnerOfPlayer) = 0;
  // Once at the race start and once at the race end.
  virtual void GameStart() = 0;
  virtual void GameEnd() = 0;
  // At the start and the end of each of the player's warps.
  virtual void PlayerWarpStart() = 0;
  virtual void PlayerWarpEnd() = 0;

  // Kills of this run: normal ghosts and rare (seeker) ghosts.
  virtual int NumOfKillForNormalGhost() const = 0;
  virtual int NumOfKillForSeekerGhost() const = 0;
  // The object of the hunt's kill board (huntUIManger); the race hides it at set-up and shows
  // it with the countdown board on hunts. nullptr when there is none.
  virtual engine::GameObject* HuntUIObject() const = 0;
  // The computer-controlled racers' bullet pool, handed to every racer at set-up; nullptr
  // when there is none.
  virtual engine::Component* GetNPCBulletManager() const = 0;
  // The ghost pacer's object that the debug observe camera follows on hunts; nullptr when
  // there is none.
  virtual engine::GameObject* GhostPacerObject() const = 0;
};
