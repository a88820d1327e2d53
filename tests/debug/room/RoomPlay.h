#pragma once
// The whole game started at the title, and a player's hand for menu scenes: the dominant
// controller turned until the wand's pointer hits an object, and its trigger pulled, all
// through the simulated controllers.
#include <map>
#include <memory>
#include <string>

#include "core/save/SaveDataManager.h"
#include "core/sceneflow/GameInstance.h"
#include "core/sceneflow/GameManager.h"
#include "core/ui/UIRaycastManager.h"
#include "engine/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioOutput.h"
#include "engine/audio/AudioSystem.h"
#include "engine/vr/VRRuntime.h"
#include "support/debug/GameFixture.h"

namespace room_test {

// Counts the sounds that start, by clip name.
class HeardOutput final : public engine::AudioOutput {
 public:
  explicit HeardOutput(std::map<std::string, int>& heard) : heard_(heard) {}
  void Render(std::span<const engine::AudioVoice> voices, double) override {
    std::map<const void*, std::pair<const engine::AudioClip*, double>> now;
    for (const auto& v : voices) {
      if (!v.clip) continue;
      const void* key = v.source;
      auto it = last_.find(key);
      if (it == last_.end() || it->second.first != v.clip || v.position < it->second.second) ++heard_[v.clip->name()];
      now[key] = {v.clip, v.position};
    }
    last_ = std::move(now);
  }

 private:
  std::map<std::string, int>& heard_;
  std::map<const void*, std::pair<const engine::AudioClip*, double>> last_;
};

class RoomPlay : public testing_support::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    engine::AudioSystem::SetOutput(std::make_unique<HeardOutput>(heard));
  }
  void TearDown() override {
    engine::AudioSystem::SetOutput(std::make_unique<engine::SilentAudioOutput>());
    GameFixture::TearDown();
  }
  // Times the clip started since the last ClearHeard.
  int Heard(const std::string& clip) const {
    auto it = heard.find(clip);
    return it == heard.end() ? 0 : it->second;
  }
  void ClearHeard() { heard.clear(); }
  std::map<std::string, int> heard;

  UIRaycaster* pointer() const {
    UIRaycastManager* m = GameInstance::UIRaycastManager();
    return m ? m->DominantHandRaycaster.get() : nullptr;
  }
  SaveDataManager* save() const { return GameInstance::SaveDataManager(); }
  engine::VRHand dominant() const {
    InputManager* input = GameInstance::InputManager();
    return input && input->dominantHand == InputManager::DominantHand::Left ? engine::VRHand::Left
                                                                           : engine::VRHand::Right;
  }

  // The object by name among the active objects (the shown panel's one).
  static engine::GameObject* Active(const std::string& name) { return engine::GameObject::Find(name); }

  // Turns the dominant controller until the pointer's ray hits `target` at the world point
  // (the collider's centre when none is given); false when it never does.
  // An object without a collider of its own is aimed at by its first child's (a button whose
  // collider sits on a child).
  bool AimAt(engine::GameObject* target) {
    if (!target) return false;
    if (!target->GetComponent<engine::Collider>())
      for (int i = 0; i < target->transform()->childCount(); ++i) {
        engine::GameObject* child = target->transform()->GetChild(i)->gameObject();
        if (child->activeSelf() && child->GetComponent<engine::Collider>()) {
          target = child;
          break;
        }
      }
    engine::Vector3 point = target->transform()->position();
    if (auto* c = target->GetComponent<engine::Collider>()) point = target->transform()->TransformPoint(c->center);
    return AimAtPoint(target, point);
  }

  bool AimAtPoint(engine::GameObject* target, engine::Vector3 point, float tolerance = 0.01f) {
    UIRaycaster* p = pointer();
    if (!p || !target) return false;
    const engine::VRHand hand = dominant();
    engine::Transform* anchor = hand == engine::VRHand::Right ? engine::VRRuntime::RightHandAnchor()
                                                              : engine::VRRuntime::LeftHandAnchor();
    for (int i = 0; i < 24; ++i) {
      engine::Transform* origin = p->rayCreater.get();
      if (!origin || !anchor) return false;
      const engine::Vector3 want = (point - origin->position()).normalized();
      const engine::Quaternion turn = engine::Quaternion::FromToRotation(origin->forward(), want);
      const engine::Quaternion parent =
          anchor->parent() ? anchor->parent()->rotation() : engine::Quaternion::identity();
      const engine::Quaternion local =
          engine::Quaternion::Inverse(parent) * (turn * anchor->rotation());
      engine::VRRuntime::SetControllerPose(hand, engine::VRRuntime::GetLocalControllerPosition(hand), local);
      RunFrames(1);
      // Close enough once the point lies within `tolerance` of the ray.
      engine::Transform* o = p->rayCreater.get();
      const engine::Vector3 to = point - o->position();
      const engine::Vector3 off = to - o->forward() * engine::Vector3::Dot(to, o->forward());
      if (i >= 1 && p->preHitObject.get() == target && off.magnitude() < tolerance)
        return true;
    }
    return p->preHitObject.get() == target;
  }

  void PullTrigger() {
    const engine::VRHand hand = dominant();
    engine::VRRuntime::SetButton(engine::VRButton::IndexTrigger, hand, true);
    engine::VRRuntime::SetAxis1D(engine::VRAxis1D::IndexTrigger, hand, 1.0f);
    RunFrames(1);
    engine::VRRuntime::SetButton(engine::VRButton::IndexTrigger, hand, false);
    engine::VRRuntime::SetAxis1D(engine::VRAxis1D::IndexTrigger, hand, 0.0f);
    RunFrames(1);
  }

  // Aims at the shown object of that name and pulls the trigger.
  bool Press(const std::string& name) {
    engine::GameObject* target = Active(name);
    if (!AimAt(target)) return false;
    PullTrigger();
    return true;
  }

  // Holds the trigger for `seconds` with the ray on the object's local point (x, y, 0).
  bool HoldAt(const std::string& name, float x, float y, float seconds = 0.2f) {
    engine::GameObject* target = Active(name);
    if (!target || !AimAtPoint(target, target->transform()->TransformPoint({x, y, 0}), 0.001f)) return false;
    const engine::VRHand hand = dominant();
    engine::VRRuntime::SetButton(engine::VRButton::IndexTrigger, hand, true);
    engine::VRRuntime::SetAxis1D(engine::VRAxis1D::IndexTrigger, hand, 1.0f);
    RunSeconds(seconds);
    engine::VRRuntime::SetButton(engine::VRButton::IndexTrigger, hand, false);
    engine::VRRuntime::SetAxis1D(engine::VRAxis1D::IndexTrigger, hand, 0.0f);
    RunFrames(1);
    return true;
  }

  // Starts the game in English on a fresh save, until the title is up.
  void StartAtTitle(int language = engine::Application::kLanguageEnglish) {
    StartGame(9, language);
    ASSERT_TRUE(RunUntilLoaded());
  }

  // Changes to the title again (after preparing the save) and waits for it.
  void ReloadTitle() {
    gm()->MasterSceneLoad(ISMS_SceneType::MS_TitleScreen_ja_JP, SC_SceneType::None, true);
    ASSERT_TRUE(RunUntilLoaded());
  }
};

}  // namespace room_test
