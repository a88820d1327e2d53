// Steps of the title screen and avatar creation: starting a game, making an avatar, setting
// the options and starting a tutorial, each pressed through the wand's pointer.
#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "core/sceneflow/GameInstance.h"
#include "core/sceneflow/GameManager.h"
#include "debug/FlightAutopilot.h"
#include "debug/driver/PlanContext.h"
#include "debug/driver/Pointer.h"
#include "debug/driver/Step.h"
#include "debug/driver/Target.h"
#include "engine/Find.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "race/scene/SingleRaceSceneManager.h"

namespace driver {
namespace {

constexpr const char* kStart = "Node_BtnStart";
constexpr float kScreenSeconds = 60.0f;
// How long the trigger is held on the colour square.
constexpr float kHoldSeconds = 0.2f;
// A press that changes the scene starts the change within this time.
constexpr float kChangeStartSeconds = 1.0f;
// The tutorial race: the scene change into it, and the flight until the title is back.
constexpr float kRaceUpSeconds = 120.0f;
constexpr float kTutorialRaceSeconds = 600.0f;

// One thing a person does on these screens.
struct Action {
  enum class Kind { WaitShown, Press, HoldOn, FlyToTitle, SceneChange, MaybeSceneChange };
  Kind kind;
  std::string name;   // the object to wait for, press or hold on
  float x = 0, y = 0; // HoldOn: the point in the object's own space
};

Action Shown(std::string name) { return {Action::Kind::WaitShown, std::move(name)}; }
Action PressOn(std::string name) { return {Action::Kind::Press, std::move(name)}; }
Action Hold(std::string name, float x, float y) { return {Action::Kind::HoldOn, std::move(name), x, y}; }
Action FlyToTitle() { return {Action::Kind::FlyToTitle, {}}; }
// The scene change the last press started, to its end.
Action SceneChange() { return {Action::Kind::SceneChange, {}}; }
// The same when the last press starts one within a second (a language change's reload).
Action MaybeSceneChange() { return {Action::Kind::MaybeSceneChange, {}}; }

// Does its actions in turn, each from the frame the previous one finished.
class ActionsStep : public Step {
 public:
  ActionsStep(std::vector<Action> actions, std::string report) : actions_(std::move(actions)), report_(std::move(report)) {}

  Status Tick(PlanContext& context) override {
    while (index_ < actions_.size()) {
      Status s = TickAction(context, actions_[index_]);
      if (s != Status::Done) return s;
      ++index_;
      press_.reset();
      elapsed_ = 0;
      holding_ = false;
    }
    return Status::Done;
  }
  std::string Report() const override { return report_; }

 private:
  Status TickAction(PlanContext& context, const Action& a) {
    elapsed_ += engine::Time::unscaledDeltaTime();
    switch (a.kind) {
      case Action::Kind::WaitShown:
        // Shown and usable: the scene change that brings it has ended.
        if (PlanContext::FindActive(a.name) && !Loading()) return Status::Done;
        if (elapsed_ > kScreenSeconds) return context.Fail("waited " + std::to_string(int(kScreenSeconds)) + " s for \"" + a.name + "\"");
        return Status::Running;
      case Action::Kind::Press:
        if (!press_) press_ = std::make_unique<Press>(Target::Named(a.name));
        return context.Run(*press_);
      case Action::Kind::HoldOn:
        return TickHold(context, a);
      case Action::Kind::FlyToTitle:
        return TickFly(context);
      case Action::Kind::SceneChange:
      case Action::Kind::MaybeSceneChange:
        if (Loading()) {
          holding_ = true;  // the change has begun
          if (elapsed_ > kScreenSeconds) return context.Fail("the scene change did not end");
          return Status::Running;
        }
        if (holding_) return Status::Done;
        if (elapsed_ > kChangeStartSeconds) {
          if (a.kind == Action::Kind::MaybeSceneChange) return Status::Done;
          return context.Fail("no scene change followed");
        }
        return Status::Running;
    }
    return Status::Done;
  }

  static bool Loading() {
    GameManager* gm = GameInstance::GameManager();
    return gm && gm->IsLoading;
  }

  // Brings the ray onto the point of the object, then holds the trigger there for a moment.
  Status TickHold(PlanContext& context, const Action& a) {
    if (!press_) {
      press_ = std::make_unique<Press>(Target::Named(a.name));
      press_->AtLocalPoint({a.x, a.y, 0}).Hold(kHoldSeconds);
    }
    return context.Run(*press_);
  }

  // Flies the race that comes up with the race driver until the game is back at the title.
  Status TickFly(PlanContext& context) {
    FlightAutopilot* pilot = context.autopilot();
    if (!pilot) return context.Fail("the race driver is not installed");
    SingleRaceSceneManager* race = engine::FindObjectOfType<SingleRaceSceneManager>();
    if (!holding_) {
      if (race && race->isInit) {
        holding_ = true;
        pilot->SetEnabled(true);
      } else if (elapsed_ > kRaceUpSeconds) {
        return context.Fail("waited " + std::to_string(int(kRaceUpSeconds)) + " s for the tutorial race");
      }
      return Status::Running;
    }
    if (!race && PlanContext::FindActive(kStart)) {
      pilot->SetEnabled(false);
      return Status::Done;
    }
    if (elapsed_ > kTutorialRaceSeconds) {
      pilot->SetEnabled(false);
      return context.Fail("the tutorial race did not lead back to the title");
    }
    return Status::Running;
  }

  std::vector<Action> actions_;
  std::string report_;
  size_t index_ = 0;
  std::unique_ptr<Press> press_;
  float elapsed_ = 0;
  bool holding_ = false;
};

const char* const kBodies[] = {"AvatarSelectBlackBody_gretholde", "AvatarSelectBlackBody_pelva",
                               "AvatarSelectBlackBody_tamarika"};
const char* const kHairs[] = {"PF_AvatarSelectHair_Dreads", "PF_AvatarSelectHair_SidePony",
                              "PF_AvatarSelectHair_Medium", "PF_AvatarSelectHair_Wavy"};
const char* const kSkins[] = {"Selecter_Color_Light", "Selecter_Color_Medium", "Selecter_Color_Dark"};
constexpr const char* kNext = "Button_Next";
constexpr const char* kOk = "PF_UI_DialogBtn_OK_Collider";
constexpr const char* kCancel = "PF_UI_DialogBtn_Cancel_Collider";

// One option of "title options": the objects pressed for it.
bool AddOption(StepArgs& args, size_t& i, std::vector<Action>& actions, std::string& report) {
  const std::string& what = args[i];
  auto pick = [&](const std::vector<std::string>& words, const std::vector<std::string>& objects) {
    auto k = args.OneOf(i + 1, words);
    if (!k) return false;
    actions.push_back(PressOn(objects[*k]));
    report += " " + what + " " + words[*k];
    i += 2;
    return true;
  };
  if (what == "language") return pick({"ja", "en"}, {"Node_Japanese", "Node_English"});
  if (what == "voice") return pick({"ja", "en"}, {"Node_JapaneseVoice", "Node_EnglishVoice"});
  if (what == "hand") return pick({"right", "left"}, {"Node_RightHand", "Node_LeftHand"});
  if (what == "difficulty") return pick({"normal", "hard"}, {"Node_Normal", "Node_Hard"});
  if (what == "volume") {
    static const std::vector<std::string> channels = {"master", "bgm", "se", "voice"};
    static const std::vector<std::string> keys = {"MasterVol", "BGMVol", "SEVol", "VoiceVol"};
    auto c = args.OneOf(i + 1, channels);
    if (!c) return false;
    auto dir = args.OneOf(i + 2, {"up", "down"});
    if (!dir) return false;
    int times = 1;
    i += 3;
    if (i < args.size() && !args[i].empty() && std::isdigit(static_cast<unsigned char>(args[i][0]))) {
      auto n = args.Int(i, 1, 10);
      if (!n) return false;
      times = *n;
      ++i;
    }
    const std::string cursor = std::string(*dir == 0 ? "Cursor_Up_" : "Cursor_Down_") + keys[*c];
    // The title drops a press right after a volume step; the press is made again then.
    for (int t = 0; t < times; ++t) actions.push_back(PressOn(cursor));
    report += " volume " + channels[*c] + (*dir == 0 ? " up " : " down ") + std::to_string(times);
    return true;
  }
  args.Refuse("unknown option \"" + what + "\"");
  return false;
}

}  // namespace

DRIVER_STEP("new-game", "new-game", [](StepArgs& args) -> std::unique_ptr<Step> {
  if (!args.Count(0, 0)) return nullptr;
  return std::make_unique<ActionsStep>(std::vector<Action>{Shown(kStart), PressOn(kStart), SceneChange()}, "new game started");
})

DRIVER_STEP("avatar body", "avatar body B hair H skin S [colour X Y]", [](StepArgs& args) -> std::unique_ptr<Step> {
  if (!args.Count(5, 8)) return nullptr;
  if (args[1] != "hair" || args[3] != "skin") return args.Refuse("expected \"hair H skin S\" after the body");
  auto body = args.Int(0, 0, 2);
  auto hair = args.Int(2, 0, 3);
  auto skin = args.Int(4, 0, 2);
  if (!body || !hair || !skin) return nullptr;
  std::vector<Action> actions{Shown(kBodies[*body]), PressOn(kBodies[*body]), PressOn(kNext),
                              Shown(kHairs[*hair]),  PressOn(kHairs[*hair]),  PressOn(kNext),
                              Shown(kSkins[*skin]),  PressOn(kSkins[*skin])};
  std::string report = "avatar body " + std::to_string(*body) + " hair " + std::to_string(*hair) + " skin " +
                       std::to_string(*skin);
  if (args.size() > 5) {
    if (args.size() != 8 || (args[5] != "colour" && args[5] != "color"))
      return args.Refuse("expected \"colour X Y\" after the skin");
    auto x = args.Float(6);
    auto y = args.Float(7);
    if (!x || !y) return nullptr;
    if (*x < 0 || *x > 1 || *y < -1 || *y > 0) return args.Refuse("the colour square spans x 0 to 1 and y -1 to 0");
    actions.push_back(Hold("ColorPickerScreen", *x, *y));
    report += " colour " + args[6] + " " + args[7];
  }
  actions.push_back(PressOn(kNext));   // to the confirmation
  actions.push_back(Shown(kNext));
  actions.push_back(PressOn(kNext));   // confirmed
  actions.push_back(SceneChange());
  return std::make_unique<ActionsStep>(std::move(actions), report);
})

DRIVER_STEP("avatar special", "avatar special", [](StepArgs& args) -> std::unique_ptr<Step> {
  if (!args.Count(0, 0)) return nullptr;
  return std::make_unique<ActionsStep>(
      std::vector<Action>{Shown("BackerOriginalButton"), PressOn("BackerOriginalButton"), PressOn(kNext), SceneChange()},
      "special avatar confirmed");
})

DRIVER_STEP("avatar back", "avatar back", [](StepArgs& args) -> std::unique_ptr<Step> {
  if (!args.Count(0, 0)) return nullptr;
  return std::make_unique<ActionsStep>(std::vector<Action>{Shown("Parent"), PressOn("Parent"), MaybeSceneChange()},
                                       "avatar back");
})

DRIVER_STEP("title options",
            "title options [language ja|en] [voice ja|en] [hand right|left] [difficulty normal|hard] "
            "[volume master|bgm|se|voice up|down [N]] ... ok|cancel",
            [](StepArgs& args) -> std::unique_ptr<Step> {
              if (!args.Count(1, 64)) return nullptr;
              std::vector<Action> actions{Shown("PF_UI_Button_Option"), PressOn("PF_UI_Button_Option"),
                                          Shown("Node_Japanese")};
              std::string report = "title options";
              size_t i = 0;
              while (i + 1 < args.size())
                if (!AddOption(args, i, actions, report)) return nullptr;
              auto end = args.OneOf(args.size() - 1, {"ok", "cancel"});
              if (!end || i != args.size() - 1) return args.Refuse("the options end with ok or cancel");
              actions.push_back(PressOn(*end == 0 ? kOk : kCancel));
              actions.push_back(MaybeSceneChange());
              report += *end == 0 ? " ok" : " cancel";
              return std::make_unique<ActionsStep>(std::move(actions), report);
            })

DRIVER_STEP("title tutorial", "title tutorial N (0 the opening, 1 to 6 the tutorials)",
            [](StepArgs& args) -> std::unique_ptr<Step> {
              if (!args.Count(1, 1)) return nullptr;
              auto n = args.Int(0, 0, 6);
              if (!n) return nullptr;
              const std::string entry = *n == 0 ? "PF_UI_Button_Opening" : "PF_UI_Button_Tutorial0" + std::to_string(*n);
              std::vector<Action> actions{Shown("PF_UI_Button_Tutorial"), PressOn("PF_UI_Button_Tutorial"),
                                          Shown(entry), PressOn(entry)};
              // The tutorial race is flown until it leads back to the title.
              actions.push_back(*n == 2 ? FlyToTitle() : SceneChange());
              return std::make_unique<ActionsStep>(std::move(actions), "title tutorial " + std::to_string(*n));
            })

}  // namespace driver
