// Steps of the broom customisation board: choose the broom to fly (enter the broom choice,
// flick the carousel to it, submit), put an accessory on a slot, take one off, and empty every
// slot.
#include <memory>
#include <string>

#include "core/sceneflow/GameInstance.h"
#include "core/state/BroomSettingStatusManager.h"
#include "debug/driver/PlanContext.h"
#include "debug/driver/Pointer.h"
#include "debug/driver/Step.h"
#include "debug/driver/Target.h"
#include "engine/Find.h"
#include "engine/GameObject.h"
#include "engine/vr/VRRuntime.h"
#include "room/customize/BroomCustomizationUIController.h"
#include "room/myroom/MyRoomSceneManager.h"
#include "room/quib/QuibController.h"

namespace driver {
namespace {

using Mode = QuibController::EditMode;
constexpr float kBoardSeconds = 60.0f;
constexpr float kStepSeconds = 10.0f;
// The mascot takes one carousel step per 500 ms of a held stick.
constexpr float kFlickSeconds = 0.6f;

BroomCustomizationUIController* Board() { return engine::FindObjectOfType<BroomCustomizationUIController>(); }
QuibController* Mascot() { return engine::FindObjectOfType<QuibController>(); }

// What keeps the board and the mascot from taking presses and flicks; empty when nothing does.
std::string BoardBusy() {
  BroomCustomizationUIController* board = Board();
  QuibController* quib = Mascot();
  auto* room = engine::FindObjectOfType<MyRoomSceneManager>();
  const auto playing = [](const engine::Ref<engine::AnimationPlayer>& p) { return p && p->IsPlaying(); };
  if (!board || !quib || !board->IsOpen.Value()) return "the board is closed";
  if (board->IsAnimationPlaying()) return "the board's opening animation plays";
  if (board->IsTweenPlaying()) return "the board's tween plays";
  if (quib->IsMyRoomMenuAnimationPlaying()) return "a room object's animation plays";
  if (playing(quib->quibAnimation) || playing(quib->watchQuibAnimation)) return "the mascot's animation plays";
  if (room && room->DialogPlaying()) return "a dialog shows";
  return {};
}
bool BoardListens() { return BoardBusy().empty(); }

std::vector<std::uint8_t> StoredSet() {
  BroomSettingStatusManager* settings = GameInstance::BroomSettingStatusManager();
  return settings ? settings->GetEquipedID() : std::vector<std::uint8_t>(6, 0);
}

// One step of the board's own: presses and flicks in order, each when the board listens.
class BoardStep : public Step {
 protected:
  Status WaitBoard(PlanContext& context) {
    return context.WaitUntil(false, kBoardSeconds, "the customisation board (" + BoardBusy() + ")");
  }

  // A press under way is finished first, whatever the step does next: a press whose effect
  // shows at the trigger's pull (the category wheel) must still let the trigger go. Running
  // while it is under way.
  Status FinishPress(PlanContext& context) {
    if (!press_) return Status::Done;
    const Status s = context.Run(*press_);
    if (s == Status::Done) {
      press_.reset();
      completed_ = pressing_;
      settledAt_ = context.StepSeconds() + kSettleSeconds;
    }
    return s == Status::Failed ? s : (s == Status::Done ? Status::Done : Status::Running);
  }
  // Presses the object at `path` once: Running until that press is done, then Done once. A
  // press waits until the board has settled after this step's last press.
  Status PressPath(PlanContext& context, const std::string& path) {
    if (!press_ && completed_ == path) {
      completed_.clear();
      return Status::Done;
    }
    if (!press_) {
      if (context.StepSeconds() < settledAt_) return Status::Running;
      completed_.clear();
      pressing_ = path;
      press_ = std::make_unique<Press>(Target::AtPath(path));
    }
    const Status s = FinishPress(context);
    if (s != Status::Done) return s;
    completed_.clear();
    return Status::Done;
  }
  // Holds the stick to one side for a frame, then waits for the mascot's next step.
  Status Flick(PlanContext& context, bool right) {
    const engine::VRButton side = right ? engine::VRButton::ThumbstickRight : engine::VRButton::ThumbstickLeft;
    if (!held_) {
      ++flicks_;
      engine::VRRuntime::SetButton(side, context.pointer().Hand(), true);
      held_ = true;
      heldAt_ = context.StepSeconds();
      return Status::Running;
    }
    engine::VRRuntime::SetButton(side, context.pointer().Hand(), false);
    if (context.StepSeconds() - heldAt_ < kFlickSeconds) return Status::Running;
    held_ = false;
    return Status::Done;
  }
  bool Holding() const { return held_; }
  // The accessory category shows (pressing the category wheel when it does not).
  Status EnsureAccessories(PlanContext& context) {
    QuibController* quib = Mascot();
    if (quib && quib->currentEditMode() == Mode::ModsCustomize) return Status::Done;
    if (!BoardListens()) return WaitBoard(context);
    if (wheelPresses_ > 3) return context.Fail("the category wheel does not open the accessories");
    const Status s = PressPath(context, "CategoryButton/Hit");
    if (s == Status::Done) ++wheelPresses_;
    return s == Status::Failed ? s : Status::Running;
  }
  // Turns the slot ring to slot `slot`.
  Status SelectSlot(PlanContext& context, int slot) {
    BroomCustomizationUIController* board = Board();
    if (Holding()) {
      const Status s = Flick(context, true);
      return s == Status::Failed ? s : Status::Running;
    }
    if (board->currentModSlot == slot) return Status::Done;
    if (board->SlotCountOfEquipedBroom() <= slot)
      return context.Fail("the equipped broom has no slot " + std::to_string(slot));
    if (flicks_ > 12) return context.Fail("flicking never reaches slot " + std::to_string(slot));
    const Status s = Flick(context, true);
    return s == Status::Failed ? s : Status::Running;
  }

  // Flicks started by this step.
  int flicks_ = 0;
  int wheelPresses_ = 0;

 private:
  static constexpr float kSettleSeconds = 1.5f;
  std::unique_ptr<Press> press_;
  std::string pressing_, completed_;
  float settledAt_ = 0;
  bool held_ = false;
  float heldAt_ = 0;
};

class EquipBroomStep : public BoardStep {
 public:
  explicit EquipBroomStep(int broom) : broom_(broom) {}
  Status Tick(PlanContext& context) override {
    if (const Status s = FinishPress(context); s != Status::Done) return s;
    BroomCustomizationUIController* board = Board();
    QuibController* quib = Mascot();
    if (!entered_) {
      if (!BoardListens() || !quib) return WaitBoard(context);
      if (quib->currentEditMode() != Mode::BroomCustomize) {
        const Status s = PressPath(context, "Board/SelectBroom");
        return s == Status::Failed ? s : Status::Running;
      }
      entered_ = true;
      for (const BroomStatus* b : board->haveBroomList) owned_ |= std::atoi(b->ID.c_str()) == broom_;
      if (!owned_) return context.Fail("broom " + std::to_string(broom_) + " is not owned");
    }
    if (!submitted_) {
      // A flick under way ends (the stick let go) before the front broom is looked at.
      if (Holding()) {
        const Status s = Flick(context, true);
        return s == Status::Failed ? s : Status::Running;
      }
      const BroomStatus* front = board->currentBroomIndex < static_cast<int>(board->haveBroomList.size())
                                     ? board->haveBroomList[static_cast<size_t>(board->currentBroomIndex)]
                                     : nullptr;
      if (!front || std::atoi(front->ID.c_str()) != broom_) {
        if (flicks_ > 25) return context.Fail("flicking the carousel never brings broom " + std::to_string(broom_));
        const Status s = Flick(context, true);
        return s == Status::Failed ? s : Status::Running;
      }
      if (!BoardListens()) return context.WaitUntil(false, kStepSeconds, "the carousel to stop (" + BoardBusy() + ")");
      const Status s = PressPath(context, "BroomEditRoot/SubmitButton");
      if (s != Status::Done) return s;
      submitted_ = true;
    }
    return stored_.Tick(context, StoredSet()[0] == broom_ && quib && quib->currentEditMode() == Mode::None);
  }
  std::string Report() const override {
    return "equip broom " + std::to_string(broom_) + " (" + std::to_string(flicks_) + " turns)";
  }

 private:
  int broom_;
  bool entered_ = false, owned_ = false, submitted_ = false;
  Wait stored_{"the broom to be stored", kStepSeconds};
};

// Presses accessory `accessory`'s list slot with slot `slot` selected; done once the stored set
// holds `expected` on that slot.
class AccessoryStep : public BoardStep {
 public:
  AccessoryStep(int accessory, int slot, bool equip, std::string report)
      : accessory_(accessory), slot_(slot), equip_(equip), report_(std::move(report)) {}
  Status Tick(PlanContext& context) override {
    if (const Status s = FinishPress(context); s != Status::Done) return s;
    if (!ready_) {
      if (const Status s = EnsureAccessories(context); s != Status::Done) return s;
      if (!BoardListens()) return WaitBoard(context);
      if (const Status s = SelectSlot(context, slot_); s != Status::Done) return s;
      if (!BoardListens()) return WaitBoard(context);
      ready_ = true;
      if (!equip_) accessory_ = StoredSet()[static_cast<size_t>(slot_ + 1)];
      if (accessory_ == 0) return Status::Done;  // nothing to take off
    }
    if (!pressed_) {
      BroomCustomizationUIView* view = Board()->view.get();
      ModListSlot* slot = view ? view->ListSlot(accessory_) : nullptr;
      if (!slot) return context.Fail("the list has no slot for accessory " + std::to_string(accessory_));
      if (slot->CurrentState() == ModListSlot::State::Empty)
        return context.Fail("accessory " + std::to_string(accessory_) + " is not owned");
      const Status s = PressPath(context, "ModList/" + slot->gameObject()->name());
      if (s != Status::Done) return s;
      pressed_ = true;
    }
    const int expected = equip_ ? accessory_ : 0;
    return stored_.Tick(context, StoredSet()[static_cast<size_t>(slot_ + 1)] == expected);
  }
  std::string Report() const override { return report_; }

 private:
  int accessory_, slot_;
  bool equip_;
  std::string report_;
  bool ready_ = false, pressed_ = false;
  Wait stored_{"the accessory to be stored", kStepSeconds};
};

class ResetStep : public BoardStep {
 public:
  Status Tick(PlanContext& context) override {
    if (const Status s = FinishPress(context); s != Status::Done) return s;
    if (!pressed_) {
      if (const Status s = EnsureAccessories(context); s != Status::Done) return s;
      if (!BoardListens()) return WaitBoard(context);
      const Status s = PressPath(context, "ModList/ResetButton");
      if (s != Status::Done) return s;
      pressed_ = true;
    }
    const auto set = StoredSet();
    return emptied_.Tick(context, std::all_of(set.begin() + 1, set.end(), [](std::uint8_t id) { return id == 0; }));
  }
  std::string Report() const override { return "reset accessories"; }

 private:
  bool pressed_ = false;
  Wait emptied_{"the slots to empty", kStepSeconds};
};

// One flick of the thumb stick, as a person steps a carousel by hand.
class StickStep : public BoardStep {
 public:
  explicit StickStep(bool right) : right_(right) {}
  Status Tick(PlanContext& context) override {
    if (!started_ && !BoardListens()) return WaitBoard(context);
    started_ = true;
    return Flick(context, right_);
  }
  std::string Report() const override { return std::string("stick ") + (right_ ? "right" : "left"); }

 private:
  bool right_;
  bool started_ = false;
};

}  // namespace

DRIVER_STEP("stick", "stick right|left", [](StepArgs& args) -> std::unique_ptr<Step> {
  if (!args.Count(1, 1)) return nullptr;
  auto side = args.OneOf(0, {"right", "left"});
  if (!side) return nullptr;
  return std::make_unique<StickStep>(*side == 0);
})

DRIVER_STEP("equip broom", "equip broom N", [](StepArgs& args) -> std::unique_ptr<Step> {
  if (!args.Count(1, 1)) return nullptr;
  auto id = args.Int(0, 1, 19);
  if (!id) return nullptr;
  return std::make_unique<EquipBroomStep>(*id);
})

DRIVER_STEP("equip accessory", "equip accessory N slot S", [](StepArgs& args) -> std::unique_ptr<Step> {
  if (!args.Count(3, 3)) return nullptr;
  auto id = args.Int(0, 1, 15);
  if (!id) return nullptr;
  if (args[1] != "slot") return args.Refuse("the third word is \"slot\"");
  auto slot = args.Int(2, 0, 4);
  if (!slot) return nullptr;
  return std::make_unique<AccessoryStep>(*id, *slot, true,
                                         "equip accessory " + std::to_string(*id) + " slot " + std::to_string(*slot));
})

DRIVER_STEP("unequip slot", "unequip slot S", [](StepArgs& args) -> std::unique_ptr<Step> {
  if (!args.Count(1, 1)) return nullptr;
  auto slot = args.Int(0, 0, 4);
  if (!slot) return nullptr;
  return std::make_unique<AccessoryStep>(0, *slot, false, "unequip slot " + std::to_string(*slot));
})

DRIVER_STEP("reset accessories", "reset accessories", [](StepArgs& args) -> std::unique_ptr<Step> {
  if (!args.Count(0, 0)) return nullptr;
  return std::make_unique<ResetStep>();
})

}  // namespace driver
