// Steps of the private room's mascot, room objects, stage map and cup panel: wake the mascot,
// open and close a room object, pick a stage on the map (after the info panel's dwell) and
// choose the cup race's partner.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/sceneflow/GameInstance.h"
#include "core/sceneflow/GameManager.h"
#include "debug/driver/PlanContext.h"
#include "debug/driver/Pointer.h"
#include "debug/driver/Step.h"
#include "debug/driver/Target.h"
#include "engine/Find.h"
#include "engine/GameObject.h"
#include "room/map/LumethCupManager.h"
#include "room/map/SelectMapSceneManager.h"
#include "room/map/StagePin.h"
#include "room/myroom/MyRoomSceneManager.h"
#include "room/quib/QuibController.h"

namespace driver {
namespace {

constexpr float kRoomSeconds = 60.0f;
constexpr float kOpenSeconds = 10.0f;
// Longer than the info panel's dwell, as a person who reads it would stay.
constexpr float kDwellSeconds = 1.0f;

const std::map<std::string, std::string>& RoomObjects() {
  static const std::map<std::string, std::string> objects = {
      {"map", "SinglePlayObject"},   {"shop", "ShopObject"},       {"customisation", "BroomCustomizationObject"},
      {"avatar", "AvatarObject"},    {"gallery", "GalleryObject"}, {"online", "MultiPlayObject"}};
  return objects;
}

QuibController* Mascot() { return engine::FindObjectOfType<QuibController>(); }

bool RoomDialogPlaying() {
  auto* room = engine::FindObjectOfType<MyRoomSceneManager>();
  return room && room->DialogPlaying();
}

bool Loading() {
  GameManager* gm = GameInstance::GameManager();
  return gm && gm->IsLoading;
}

// The mascot listens: the room is up, no dialog shows and no animation holds the trigger back.
bool MascotListens(const QuibController* quib) {
  if (!quib || Loading() || RoomDialogPlaying() || quib->IsMyRoomMenuAnimationPlaying()) return false;
  const auto playing = [](const engine::Ref<engine::AnimationPlayer>& p) { return p && p->IsPlaying(); };
  return !playing(quib->quibAnimation) && !playing(quib->watchQuibAnimation);
}

std::string Why(const QuibController* quib) {
  if (!quib) return " (no mascot)";
  std::string why = " (mode " + std::string(engine::EnumName(quib->currentQuibMode()));
  if (Loading()) why += ", loading";
  if (RoomDialogPlaying()) why += ", a dialog shows";
  if (quib->IsMyRoomMenuAnimationPlaying()) why += ", a room object's animation plays";
  if (quib->quibAnimation && quib->quibAnimation->IsPlaying()) why += ", the mascot's animation plays";
  if (quib->watchQuibAnimation && quib->watchQuibAnimation->IsPlaying()) why += ", the bracelet mascot's animation plays";
  return why + ")";
}

// Wakes a sleeping mascot with a press (any press wakes it); done once it is awake and idle.
class WakeStep : public Step {
 public:
  Status Tick(PlanContext& context) override {
    if (press_) {
      const Status s = context.Run(*press_);
      if (s != Status::Done) return s;
      press_.reset();
    }
    QuibController* quib = Mascot();
    if (!MascotListens(quib)) return context.WaitUntil(false, kRoomSeconds, "the room's mascot to listen");
    if (quib->currentQuibMode() != BaseRoomQuib::QuibMode::Off) return Status::Done;
    if (++presses_ > 3) return context.Fail("the mascot does not wake up");
    press_.emplace(Target::Anywhere("the press that wakes the mascot"));
    return context.Run(*press_);
  }
  std::string Report() const override { return "wake"; }

 private:
  std::optional<Press> press_;
  int presses_ = 0;
};

// Points the wand at a room object and pulls the trigger; done once it is open, or once the
// first-time dialog it asks for shows (the plan answers it, and the object opens after).
class RoomOpenStep : public Step {
 public:
  RoomOpenStep(std::string what, std::string object)
      : what_(std::move(what)), object_(std::move(object)), press_(Target::Named(object_)) {}
  Status Tick(PlanContext& context) override {
    QuibController* quib = Mascot();
    if (!pressed_) {
      if (!pressing_ && (!MascotListens(quib) || quib->currentQuibMode() != BaseRoomQuib::QuibMode::On))
        return context.WaitUntil(false, kRoomSeconds, "the room's mascot to be awake" + Why(quib));
      pressing_ = true;
      const Status s = context.Run(press_);
      if (s != Status::Done) return s;
      pressed_ = true;
    }
    BaseRoomObject* open = quib ? quib->CurrentOpenedRoomObject() : nullptr;
    const bool opened = open && open->gameObject()->name() == object_;
    return done_.Tick(context, opened || RoomDialogPlaying());
  }
  std::string Report() const override { return "room open " + what_; }

 private:
  std::string what_, object_;
  Press press_;
  bool pressing_ = false;
  bool pressed_ = false;
  Wait done_{"the room object to open", kOpenSeconds};
};

// Presses the open room object's close button; done once the mascot is back to On.
class RoomCloseStep : public Step {
 public:
  Status Tick(PlanContext& context) override {
    QuibController* quib = Mascot();
    if (!press_) {
      BaseRoomObject* open = quib ? quib->CurrentOpenedRoomObject() : nullptr;
      if (!open || !MascotListens(quib))
        return context.WaitUntil(false, kRoomSeconds, "an open room object" + Why(quib));
      name_ = open->gameObject()->name();
      press_ = std::make_unique<Press>(Target::AtPath(name_ + "/CloseButton"));
    }
    if (!pressed_) {
      const Status s = context.Run(*press_);
      if (s != Status::Done) return s;
      pressed_ = true;
    }
    const bool closed = quib && !quib->CurrentOpenedRoomObject();
    return done_.Tick(context, closed);
  }
  std::string Report() const override { return "room close " + name_; }

 private:
  std::unique_ptr<Press> press_;
  std::string name_;
  bool pressed_ = false;
  Wait done_{"the room object to close", kOpenSeconds};
};

// Waits until stage N's pin can be pressed, rests the ray on it until the info panel shows,
// then presses it.
class MapStageStep : public Step {
 public:
  explicit MapStageStep(int stage) : stage_(stage), press_(Target::AtPath("Pins/" + PinName(stage))) {}
  static std::string PinName(int stage) { return std::string("Pin_") + (stage < 10 ? "0" : "") + std::to_string(stage); }

  Status Tick(PlanContext& context) override {
    auto* map = engine::FindObjectOfType<SelectMapSceneManager>();
    StagePin* pin = map ? map->Pin(stage_) : nullptr;
    if (!dwelled_) {
      const bool ready = pin && pin->gameObject()->activeInHierarchy() && pin->PinCollider() &&
                         pin->PinCollider()->enabled() && pin->CurrentState() != StagePin::State::Lock &&
                         !RoomDialogPlaying();
      if (!ready) return context.WaitUntil(false, kRoomSeconds, "the pin of stage " + std::to_string(stage_));
      std::string why;
      const engine::Vector3 at = pin->PinCollider()->transform()->TransformPoint(pin->PinCollider()->center);
      if (!context.pointer().AimAt(at, &why)) return context.Fail("cannot aim at the pin: " + why);
      if (context.pointer().Hovered() != pin->gameObject()) {
        restedAt_ = -1;
        return context.WaitUntil(false, Pointer::kReachSeconds, "the ray on the pin of stage " + std::to_string(stage_));
      }
      if (restedAt_ < 0) restedAt_ = context.StepSeconds();
      if (context.StepSeconds() - restedAt_ < kDwellSeconds) return Status::Running;
      dwelled_ = true;
    }
    return context.Run(press_);
  }
  std::string Report() const override { return "map stage " + std::to_string(stage_); }

 private:
  int stage_;
  Press press_;
  bool dwelled_ = false;
  float restedAt_ = -1;
};

// Opens the cup panel's partner selection with a press on the unlocked cup, then presses the
// partner's icon (the ray passes over it first, which chooses her).
class CupPartnerStep : public Step {
 public:
  explicit CupPartnerStep(int partner)
      : partner_(partner),
        open_(Target::Named("ObjUnlockedMainObject")),
        icon_(Target::Named(LumethCupManager::IconName(partner))) {}
  Status Tick(PlanContext& context) override {
    auto* cup = engine::FindObjectOfType<LumethCupManager>();
    if (!opened_) {
      const bool ready = cup && cup->IsInit() && cup->UnlockLumethCupFlg() && cup->colliderUnlockedObject &&
                         cup->colliderUnlockedObject->enabled() && !RoomDialogPlaying();
      if (!ready) return context.WaitUntil(false, kRoomSeconds, "the unlocked cup panel");
      // Once begun, the press runs to its release even though the selection opens at the pull.
      if (pressingOpen_ || cup->StateUI() != LumethCupManager::UIState::Unlocked_SelectChara) {
        pressingOpen_ = true;
        const Status s = context.Run(open_);
        if (s != Status::Done) return s;
      }
      opened_ = true;
    }
    if (!cup) return context.Fail("the cup panel has gone");
    if (cup->StateUI() != LumethCupManager::UIState::Unlocked_SelectChara)
      return context.Fail("the press on the cup did not open the partner selection");
    return context.Run(icon_);
  }
  std::string Report() const override { return "cup partner " + std::to_string(partner_); }

 private:
  int partner_;
  Press open_, icon_;
  bool pressingOpen_ = false;
  bool opened_ = false;
};

}  // namespace

DRIVER_STEP("wake", "wake", [](StepArgs& args) -> std::unique_ptr<Step> {
  if (!args.Count(0, 0)) return nullptr;
  return std::make_unique<WakeStep>();
})

DRIVER_STEP("room open", "room open map|shop|customisation|avatar|gallery|online",
            [](StepArgs& args) -> std::unique_ptr<Step> {
              if (!args.Count(1, 1)) return nullptr;
              const std::vector<std::string> words{"map", "shop", "customisation", "avatar", "gallery", "online"};
              auto i = args.OneOf(0, words);
              if (!i) return nullptr;
              return std::make_unique<RoomOpenStep>(words[*i], RoomObjects().at(words[*i]));
            })

DRIVER_STEP("room close", "room close", [](StepArgs& args) -> std::unique_ptr<Step> {
  if (!args.Count(0, 0)) return nullptr;
  return std::make_unique<RoomCloseStep>();
})

DRIVER_STEP("map stage", "map stage N", [](StepArgs& args) -> std::unique_ptr<Step> {
  if (!args.Count(1, 1)) return nullptr;
  auto n = args.Int(0, 1, SelectMapSceneManager::FinalPinStage);
  if (!n) return nullptr;
  return std::make_unique<MapStageStep>(*n);
})

DRIVER_STEP("cup partner", "cup partner N", [](StepArgs& args) -> std::unique_ptr<Step> {
  if (!args.Count(1, 1)) return nullptr;
  auto n = args.Int(0, 1, LumethCupManager::PARTNERSHIP_ICON_MAX);
  if (!n) return nullptr;
  return std::make_unique<CupPartnerStep>(*n);
})

}  // namespace driver
