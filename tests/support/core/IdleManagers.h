#pragma once
// The game's scene-change and input owners for a test that builds its own objects: each on an
// object left switched off, so that it never runs and only what the test sets is read, and
// registered as the game's own.
#include "core/sceneflow/GameInstance.h"
#include "core/sceneflow/GameManager.h"
#include "core/state/InputManager.h"
#include "engine/GameObject.h"

namespace testing_support {

inline GameManager* IdleGameManager() {
  engine::GameObject* holder = engine::GameObject::Create("GameManager");
  holder->SetActive(false);
  auto* gm = holder->AddComponent<GameManager>();
  GameInstance::SetForTest(gm);
  return gm;
}

inline InputManager* IdleInputManager() {
  engine::GameObject* holder = engine::GameObject::Create("InputManager");
  holder->SetActive(false);
  auto* input = holder->AddComponent<InputManager>();
  GameInstance::SetForTest(input);
  return input;
}

}  // namespace testing_support
