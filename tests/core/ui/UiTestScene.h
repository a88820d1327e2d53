#pragma once
// A small instance scene for pointer, dialog and widget tests: the input state (fed by hand,
// no controller reader), the two pointers on the rig's head and dominant hand, a main
// camera, and an audio manager whose queued effects the tests read.
#include <memory>

#include "core/audio/AudioContainer.h"
#include "core/audio/AudioManager.h"
#include "core/sceneflow/GameInstance.h"
#include "core/state/InputManager.h"
#include "core/ui/UIRaycastManager.h"
#include "engine/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "support/EngineFixture.h"

namespace ui_test {

class UiTestScene : public testing_support::EngineFixture {
 protected:
  static constexpr int kUiLayer = 5;

  void SetUp() override {
    EngineFixture::SetUp();
    auto* cameraObject = engine::GameObject::Create("CenterEyeAnchor");
    cameraObject->SetTag("MainCamera");
    camera = cameraObject->AddComponent<engine::Camera>();
    hand = engine::GameObject::Create("RightHandAnchor");

    input = engine::GameObject::Create("InputManager")->AddComponent<InputManager>();
    input->dominantTrandform = hand->transform();
    input->rightHandTrandform = hand->transform();
    GameInstance::SetForTest(input);

    auto* audioHolder = engine::GameObject::Create("AudioHolder");
    audioHolder->SetActive(false);  // the queue is never drained
    audio = audioHolder->AddComponent<AudioManager>();
    audio->instanceAudioContainer = std::make_shared<AudioContainer>();
    GameInstance::SetForTest(audio);

    handPointer = MakePointer(UIRaycastManager::dominantHandObjectName, UIRaycaster::RaycastType::DominantHand);
    headPointer = MakePointer(UIRaycastManager::headRaycasterObjectName, UIRaycaster::RaycastType::Head);
    pointers = std::make_unique<UIRaycastManager>();
    pointers->Init();
    GameInstance::SetForTest(pointers.get());
  }

  void TearDown() override {
    GameInstance::Clear();
    EngineFixture::TearDown();
  }

  UIRaycaster* MakePointer(const char* name, UIRaycaster::RaycastType type) {
    auto* go = engine::GameObject::Create(name);
    auto* p = go->AddComponent<UIRaycaster>();
    p->targetRaycastType = type;
    auto* laser = engine::GameObject::Create("Laser", go->transform());
    auto* marker = engine::GameObject::Create("HitPoint", go->transform());
    p->laserObject = laser;
    p->hitPointObject = marker;
    return p;
  }

  // A button: a box collider on the interface layer.
  engine::GameObject* MakeButton(const char* name, engine::Vector3 position, engine::Transform* parent = nullptr) {
    auto* go = engine::GameObject::Create(name, parent);
    go->transform()->SetPosition(position);
    go->SetLayer(kUiLayer);
    go->AddComponent<engine::BoxCollider>()->size = {0.5f, 0.5f, 0.1f};
    return go;
  }

  // One frame with the dominant trigger down.
  void PressTrigger() {
    input->dominantTriggerDown = true;
    RunFrames(1);
    input->dominantTriggerDown = false;
  }

  // Effects queued so far, as clip ids.
  std::vector<int> QueuedClips() const {
    std::vector<int> ids;
    for (const auto& se : audio->seQueue) ids.push_back(se.id);
    return ids;
  }

  engine::Camera* camera = nullptr;
  engine::GameObject* hand = nullptr;
  InputManager* input = nullptr;
  AudioManager* audio = nullptr;
  UIRaycaster* handPointer = nullptr;
  UIRaycaster* headPointer = nullptr;
  std::unique_ptr<UIRaycastManager> pointers;
};

}  // namespace ui_test
