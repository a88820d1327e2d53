/*
 * Runs the countdown board and judges the start dash. Show places the board before the player and
 * activates it; the board's animation events arrive by name in OnAnimationEvent, which plays the
 * signals, sets isEndCountdown or hides the board. Meanwhile RaceSceneUpdate times how long the
 * head has been held in position and, after the count, how long the dash window has been open.
 * StartDashJud turns that hold time into a single verdict. Init must come before Show, which needs
 * the player's transform.
 */
#include "race/opening/SingleRaceStartManager.h"

#include "core/audio/AudioManager.h"
#include "core/audio/clips/MS_InGame_AC_Enum.h"
#include "core/sceneflow/GameInstance.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "flight/move/MagicBroomMove.h"
#include "race/rings/LeyRIngComboUIManager.h"

ENGINE_REGISTER_COMPONENT(SingleRaceStartManager)
ENGINE_REGISTER_COMPONENT(SingleRaceStartManagerAnimation)

namespace {

constexpr float kSignalVolume = 0.5f;

void PlaySignal(MS_InGame_AC_Enum clip) {
  if (AudioManager* audio = GameInstance::AudioManager())
    audio->PlaySE_2D(AudioContainerType::MasterScene, static_cast<int>(clip), kSignalVolume);
  else
    engine::Debug::LogWarning("SingleRaceStartManager: no audio manager for the countdown signal");
}

}  // namespace

void SingleRaceStartManagerAnimation::Init(SingleRaceStartManager* controller) { singleRaceStartManager = controller; }

void SingleRaceStartManagerAnimation::PlaySeNormalSignal() { PlaySignal(MS_InGame_AC_Enum::SE_All_Gameplay_Start); }
void SingleRaceStartManagerAnimation::PlaySeLastSignal() { PlaySignal(MS_InGame_AC_Enum::SE_All_Gameplay_StartGo); }

// Only raises the flag; hiding the board is left to the separate EndAnimation event.
void SingleRaceStartManagerAnimation::EndCountdown() {
  if (SingleRaceStartManager* c = singleRaceStartManager.get()) c->isEndCountdown = true;
}

void SingleRaceStartManagerAnimation::EndAnimation() {
  if (SingleRaceStartManager* c = singleRaceStartManager.get()) c->EndAnimation();
}

// The strings must match the event names in the animation clip; an unknown name is ignored.
void SingleRaceStartManagerAnimation::OnAnimationEvent(const std::string& name) {
  if (name == "PlaySeNormalSignal") PlaySeNormalSignal();
  else if (name == "PlaySeLastSignal") PlaySeLastSignal();
  else if (name == "EndCountdown") EndCountdown();
  else if (name == "EndAnimation") EndAnimation();
}

void SingleRaceStartManager::Fields(engine::Archive& ar) {
  ar("singleRaceStartManagerAnimation", singleRaceStartManagerAnimation);
  ar("startDashTime", startDashTime);
}

void SingleRaceStartManager::Init(engine::GameObject* player, bool isHunt) {
  isHuntFlag = isHunt;
  playerTransform = player ? player->transform() : nullptr;
  magicBroomMove = player ? player->GetComponent<MagicBroomMove>() : nullptr;
  if (!player) engine::Debug::LogWarning("SingleRaceStartManager.Init: no player");
  isStartDashJug = false;
  endCountTime = 0;
}

void SingleRaceStartManager::Show() {
  engine::Transform* player = playerTransform.get();
  engine::Transform* self = transform();
  if (player) {
    self->SetPosition(player->position() + player->forward() * kBoardDistance);
    // Only the yaw is taken, so the board does not tilt when the player is pitched or rolled.
    self->SetLocalRotation(engine::Quaternion::Euler(0, player->eulerAngles().y, 0));
  } else {
    engine::Debug::LogWarning("SingleRaceStartManager.Show: no player to place the board before");
  }
  self->SetLocalScale(engine::Vector3(kBoardScale, kBoardScale, kBoardScale));

  if (SingleRaceStartManagerAnimation* board = singleRaceStartManagerAnimation.get()) {
    // The board gets its controller before it is activated, because EndCountdown and EndAnimation
    // do nothing without one.
    board->Init(this);
    board->gameObject()->SetActive(true);
  } else {
    engine::Debug::LogError("SingleRaceStartManager.Show: no countdown board");
  }

  engine::GameObject* comboObject = engine::GameObject::Find(LeyRIngComboUIManager::kObjectName);
  leyRIngComboUIManager = comboObject ? comboObject->GetComponent<LeyRIngComboUIManager>() : nullptr;
  if (LeyRIngComboUIManager* combo = leyRIngComboUIManager.get()) {
    if (isHuntFlag) combo->Deactive();
    else combo->Active();
  } else {
    engine::Debug::LogWarning(std::string("SingleRaceStartManager.Show: no ") + LeyRIngComboUIManager::kObjectName);
  }
}

void SingleRaceStartManager::RaceSceneUpdate() {
  if (!isStartDashJug && isEndCountdown) {
    // With a startDashTime of 0.5, the judgement closes on the first frame that takes this total
    // past 0.5 s.
    endCountTime += engine::Time::deltaTime();
    if (endCountTime > startDashTime) isStartDashJug = true;  // the window has closed
  }
  if (endCountTime >= startDashTime || isStartDashJug) return;
  MagicBroomMove* move = magicBroomMove.get();
  // The hold is also counted during the countdown, and one frame out of position restarts it from
  // 0.
  if (move && move->GetCanStartHeadPosition()) startDashCount += engine::Time::deltaTime();
  else startDashCount = 0;
}

bool SingleRaceStartManager::StartDashJud() {
  // Only the first call can win: it closes the judgement whatever the result, and a call after the
  // window has closed gets false.
  if (isStartDashJug) return false;
  isStartDashJug = true;
  // With startDashTime at 0.5 the limit is 1.0 s: a hold of 0.8 s passes, while one of 1.2 s began
  // too early and fails.
  return startDashCount < 2 * startDashTime;
}

void SingleRaceStartManager::EndAnimation() {
  if (SingleRaceStartManagerAnimation* board = singleRaceStartManagerAnimation.get())
    board->gameObject()->SetActive(false);
}

void SingleRaceStartManager::EndCountdown() { isEndCountdown = true; }
