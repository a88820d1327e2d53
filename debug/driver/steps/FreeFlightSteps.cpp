// Steps of online play: the private room's nickname picker, the free-flight room's intro
// dialog, the wand at a practice target, the four emotes on the face buttons, waiting for the
// other players and their emotes, and the hand menu's way back to the private room.
#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/sceneflow/GameInstance.h"
#include "core/sceneflow/GameManager.h"
#include "core/types/EnumExtensions.h"
#include "core/types/SceneTypes.h"
#include "debug/driver/PlanContext.h"
#include "debug/driver/Pointer.h"
#include "debug/driver/Step.h"
#include "debug/driver/Target.h"
#include "engine/Find.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/net/NetworkService.h"
#include "engine/net/NetworkView.h"
#include "engine/physics/Collider.h"
#include "engine/vr/VRRuntime.h"
#include "core/ui/UIRaycaster.h"
#include "online/freeflight/FreeFlightPlayerModelManager.h"
#include "online/freeflight/FreeFlightSceneManager.h"
#include "online/freeflight/MultiPlayTargetManager.h"

namespace driver {
namespace {

constexpr float kScreenSeconds = 60.0f;
constexpr float kSceneSeconds = 90.0f;

FreeFlightSceneManager* Room() { return engine::FindObjectOfType<FreeFlightSceneManager>(); }

bool InPrivateRoom() {
  GameManager* gm = GameInstance::GameManager();
  return gm && !gm->IsLoading && EnumExtensions::Equals(gm->currentMasterSceneType, ISMS_SceneType::MS_MyRoom_ja_JP, true);
}

// Presses targets one after another, each once its object is active.
class PressSequence {
 public:
  void Add(Target t) { presses_.push_back(std::make_unique<Press>(std::move(t))); }
  Status Tick(PlanContext& context) {
    while (index_ < presses_.size()) {
      Press& p = *presses_[index_];
      // Once the press has begun its button may go (a confirm closes the picker).
      if (!begun_ && p.target().by == Target::By::Name && !PlanContext::FindActive(p.target().what)) {
        return context.WaitUntil(false, kScreenSeconds, "\"" + p.target().what + "\" to show");
      }
      begun_ = true;
      Status s = context.Run(p);
      if (s != Status::Done) return s;
      ++index_;
      begun_ = false;
      context.RestartStep();
      return Status::Running;  // the next press starts next frame, after the game has seen this one
    }
    return Status::Done;
  }

 private:
  std::vector<std::unique_ptr<Press>> presses_;
  size_t index_ = 0;
  bool begun_ = false;
};

// A face or menu button held for one frame, then let go.
class ButtonTap {
 public:
  ButtonTap(engine::VRButton button, engine::VRHand hand) : button_(button), hand_(hand) {}
  Status Tick() {
    switch (phase_++) {
      case 0: engine::VRRuntime::SetButton(button_, hand_, true); return Status::Running;
      case 1: engine::VRRuntime::SetButton(button_, hand_, false); return Status::Running;
      default: return Status::Done;
    }
  }

 private:
  engine::VRButton button_;
  engine::VRHand hand_;
  int phase_ = 0;
};

class OnlineNameStep : public Step {
 public:
  OnlineNameStep(int first, int second) : first_(first), second_(second) {
    presses_.Add(Target::Named("NameSlot_A_0" + std::to_string(first)));
    // The last second word (beside the confirm) is taken only once both words are chosen: a
    // person picks another second word first.
    if (second == 6) presses_.Add(Target::Named("NameSlot_B_01"));
    presses_.Add(Target::Named("NameSlot_B_0" + std::to_string(second)));
    presses_.Add(Target::Named("NameSlot_OK"));
  }
  Status Tick(PlanContext& context) override { return presses_.Tick(context); }
  std::string Report() const override {
    return "online name " + std::to_string(first_) + " " + std::to_string(second_) + " confirmed";
  }

 private:
  int first_, second_;
  PressSequence presses_;
};

// Waits for the free-flight room, presses the intro dialog's OK and waits until the dialog
// has closed (the wand may shoot from then on).
class FreeFlightOkStep : public Step {
 public:
  Status Tick(PlanContext& context) override {
    FreeFlightSceneManager* room = Room();
    GameManager* gm = GameInstance::GameManager();
    if (!room || !gm || gm->IsLoading) return context.WaitUntil(false, kSceneSeconds, "the free-flight room");
    if (!pressed_) {
      if (!PlanContext::FindActive("DialogOKButton")) return context.WaitUntil(false, kScreenSeconds, "the intro dialog");
      // The dialog offers its OK (and turns the pointer on) once its video has played.
      UIRaycaster* ray = context.pointer().Raycaster();
      if (!begun_ && !(ray && ray->EnableUpdateRaycasting())) return context.WaitUntil(false, kScreenSeconds, "the intro dialog's OK");
      begun_ = true;
      Status s = context.Run(press_);
      if (s != Status::Done) return s;
      pressed_ = true;
    }
    return context.WaitUntil(room->isMenuUIClose, 10, "the intro dialog to close");
  }
  std::string Report() const override { return "freeflight intro closed"; }

 private:
  bool pressed_ = false;
  bool begun_ = false;
  Press press_{Target::Named("DialogOKButton")};
};

// Waits until the room holds at least N players and every other player's avatar is up.
class FreeFlightPlayersStep : public Step {
 public:
  explicit FreeFlightPlayersStep(int n) : n_(n) {}
  Status Tick(PlanContext& context) override {
    int avatars = 0;
    for (auto* m : engine::FindObjectsOfType<FreeFlightPlayerModelManager>())
      if (!m->IsMine() && m->isHairColorSet) ++avatars;
    const bool ready = static_cast<int>(engine::NetworkService::PlayerList().size()) >= n_ && avatars >= n_ - 1;
    return context.WaitUntil(ready, kSceneSeconds, std::to_string(n_) + " players in the room");
  }
  std::string Report() const override { return "freeflight " + std::to_string(n_) + " players"; }

 private:
  int n_;
};

class EmoteStep : public Step {
 public:
  explicit EmoteStep(int n) : n_(n), tap_(Button(n), n < 2 ? engine::VRHand::Right : engine::VRHand::Left) {}
  Status Tick(PlanContext& context) override {
    if (!Room()) return context.Fail("not in the free-flight room");
    return tap_.Tick();
  }
  std::string Report() const override { return "emote " + std::to_string(n_) + " sent"; }

 private:
  static engine::VRButton Button(int n) { return n % 2 == 0 ? engine::VRButton::One : engine::VRButton::Two; }
  int n_;
  ButtonTap tap_;
};

// Watches the other players' avatars until K of them have shown an emote here (since they
// came, so an emote sent while this player still read the intro counts).
class SeenEmotesStep : public Step {
 public:
  explicit SeenEmotesStep(int k) : k_(k) {}
  Status Tick(PlanContext& context) override {
    for (auto* m : engine::FindObjectsOfType<FreeFlightPlayerModelManager>()) {
      if (m->IsMine() || m->emotesPlayed == 0) continue;
      if (seen_.insert(m->OwnerActor()).second)
        context.Log("saw emote " + std::to_string(m->emoteNum) + " of actor " + std::to_string(m->OwnerActor()));
    }
    return context.WaitUntil(static_cast<int>(seen_.size()) >= k_, kSceneSeconds, std::to_string(k_) + " players' emotes");
  }
  std::string Report() const override { return "freeflight saw " + std::to_string(k_) + " players' emotes"; }

 private:
  int k_;
  std::set<int> seen_;
};

// Aims the wand at the nearest standing practice target and holds the trigger until it is
// down.
class ShootStep : public Step {
 public:
  Status Tick(PlanContext& context) override {
    FreeFlightSceneManager* room = Room();
    if (!room) return context.Fail("not in the free-flight room");
    if (!room->isMenuUIClose) return context.WaitUntil(false, 10, "the wand to be free (menu and dialog closed)");
    MultiPlayTargetManager* target = target_.get();
    if (!target) {
      target = Nearest(context);
      if (!target) return context.WaitUntil(false, 10, "a standing practice target");
      target_ = target;
      name_ = target->gameObject()->name();
    }
    if (target->isHit) {
      context.pointer().SetTrigger(false);
      hitName_ = name_;
      return Status::Done;
    }
    std::string why;
    if (!context.pointer().AimAt(target->transform()->position(), &why)) return context.Fail("cannot aim at " + name_ + ": " + why);
    // The first frames turn the hand; then the trigger is held (volleys at the wand's pace).
    if (++aimFrames_ > 3) context.pointer().SetTrigger(true);
    return context.WaitUntil(false, 10, name_ + " to go down");
  }
  std::string Report() const override { return "shot " + hitName_ + " down"; }

 private:
  MultiPlayTargetManager* Nearest(PlanContext& context) const {
    engine::Transform* origin = context.pointer().Origin();
    if (!origin) return nullptr;
    MultiPlayTargetManager* best = nullptr;
    float bestDistance = 0;
    for (auto* t : engine::FindObjectsOfType<MultiPlayTargetManager>()) {
      if (t->isHit) continue;
      const float d = engine::Vector3::Distance(origin->position(), t->transform()->position());
      if (!best || d < bestDistance) {
        best = t;
        bestDistance = d;
      }
    }
    return best;
  }
  engine::Ref<MultiPlayTargetManager> target_;
  std::string name_, hitName_;
  int aimFrames_ = 0;
};

// The menu button, then waits for the hand menu to show (or, once the intro dialog has
// closed, to open at all: before that the button does nothing).
class FreeFlightMenuStep : public Step {
 public:
  Status Tick(PlanContext& context) override {
    if (!Room()) return context.Fail("not in the free-flight room");
    if (tap_.Tick() != Status::Done) return Status::Running;
    return context.WaitUntil(PlanContext::FindActive("MenuUI") != nullptr, 5, "the hand menu to open");
  }
  std::string Report() const override { return "freeflight menu open"; }

 private:
  ButtonTap tap_{engine::VRButton::Menu, engine::VRHand::Left};
};

// Opens the hand menu with the menu button, presses "ReturnMyRoom" and waits for the private
// room.
class FreeFlightLeaveStep : public Step {
 public:
  Status Tick(PlanContext& context) override {
    if (!pressed_) {
      FreeFlightSceneManager* room = Room();
      if (!room) return context.Fail("not in the free-flight room");
      context.pointer().SetTrigger(false);
      if (!PlanContext::FindActive("MenuUI")) {
        if (tap_.Tick() == Status::Done) {
          tap_ = ButtonTap(engine::VRButton::Menu, engine::VRHand::Left);
          return context.WaitUntil(false, 5, "the hand menu to open");
        }
        return Status::Running;
      }
      Status s = context.Run(press_);
      if (s != Status::Done) return s;
      pressed_ = true;
    }
    return context.WaitUntil(InPrivateRoom(), kSceneSeconds, "the private room");
  }
  std::string Report() const override { return "freeflight left: back in the private room"; }

 private:
  bool pressed_ = false;
  ButtonTap tap_{engine::VRButton::Menu, engine::VRHand::Left};
  Press press_{Target::Named("ReturnMyRoom")};
};

}  // namespace

DRIVER_STEP("online name", "online name A B", [](StepArgs& args) -> std::unique_ptr<Step> {
  if (!args.Count(2, 2)) return nullptr;
  auto a = args.Int(0, 1, 6);
  auto b = args.Int(1, 1, 6);
  if (!a || !b) return nullptr;
  return std::make_unique<OnlineNameStep>(*a, *b);
})

DRIVER_STEP("freeflight ok", "freeflight ok", [](StepArgs& args) -> std::unique_ptr<Step> {
  if (!args.Count(0, 0)) return nullptr;
  return std::make_unique<FreeFlightOkStep>();
})

DRIVER_STEP("freeflight players", "freeflight players N", [](StepArgs& args) -> std::unique_ptr<Step> {
  if (!args.Count(1, 1)) return nullptr;
  auto n = args.Int(0, 1, 10);
  if (!n) return nullptr;
  return std::make_unique<FreeFlightPlayersStep>(*n);
})

DRIVER_STEP("freeflight emotes", "freeflight emotes K", [](StepArgs& args) -> std::unique_ptr<Step> {
  if (!args.Count(1, 1)) return nullptr;
  auto k = args.Int(0, 1, 9);
  if (!k) return nullptr;
  return std::make_unique<SeenEmotesStep>(*k);
})

DRIVER_STEP("emote", "emote N", [](StepArgs& args) -> std::unique_ptr<Step> {
  if (!args.Count(1, 1)) return nullptr;
  auto n = args.Int(0, 0, 3);
  if (!n) return nullptr;
  return std::make_unique<EmoteStep>(*n);
})

DRIVER_STEP("shoot", "shoot", [](StepArgs& args) -> std::unique_ptr<Step> {
  if (!args.Count(0, 0)) return nullptr;
  return std::make_unique<ShootStep>();
})

DRIVER_STEP("freeflight menu", "freeflight menu", [](StepArgs& args) -> std::unique_ptr<Step> {
  if (!args.Count(0, 0)) return nullptr;
  return std::make_unique<FreeFlightMenuStep>();
})

DRIVER_STEP("freeflight leave", "freeflight leave", [](StepArgs& args) -> std::unique_ptr<Step> {
  if (!args.Count(0, 0)) return nullptr;
  return std::make_unique<FreeFlightLeaveStep>();
})

}  // namespace driver
