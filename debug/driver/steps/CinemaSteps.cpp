// Steps of the opening and the ending: nothing to press there, so the player keeps the headset
// on and watches until the scene moves on by itself.
#include <cstdio>
#include <memory>
#include <string>

#include "core/sceneflow/BaseMasterSceneManager.h"
#include "core/sceneflow/GameInstance.h"
#include "core/sceneflow/GameManager.h"
#include "debug/driver/PlanContext.h"
#include "debug/driver/Responder.h"
#include "debug/driver/Step.h"
#include "engine/Find.h"
#include "engine/Time.h"
#include "story/cinematics/EndingManager.h"
#include "story/cinematics/OpningManager.h"

namespace driver {
namespace {

// Until the scene has come up (the change into it may still run).
constexpr float kUpSeconds = 120.0f;

// Watches one cinematic scene, whose manager is of type M, from its start until the change
// that leaves it begins.
template <class M>
class WatchStep : public Step {
 public:
  WatchStep(std::string what, float longest) : what_(std::move(what)), longest_(longest) {}
  Status Tick(PlanContext& context) override {
    GameManager* gm = GameInstance::GameManager();
    if (!gm) return context.Fail("there is no game manager");
    if (!started_) {
      M* manager = engine::FindObjectOfType<M>();
      if (!manager || gm->IsLoading) return up_.Tick(context, false);
      manager_ = engine::Ref<M>(manager);
      started_ = true;
      since_ = engine::Time::unscaledTimeAsDouble();
    }
    if (!manager_ || gm->IsLoading) {
      char seconds[32];
      std::snprintf(seconds, sizeof seconds, "%.1f", engine::Time::unscaledTimeAsDouble() - since_);
      report_ = what_ + " watched, " + seconds + " s";
      return Status::Done;
    }
    if (engine::Time::unscaledTimeAsDouble() - since_ > longest_) return context.Fail(what_ + " did not end");
    return Status::Running;
  }
  std::string Report() const override { return report_; }

 private:
  std::string what_;
  float longest_;
  Wait up_{"the scene to begin", kUpSeconds};
  engine::Ref<M> manager_;
  bool started_ = false;
  double since_ = 0;
  std::string report_;
};

// The video is 68 s; a headset taken off meanwhile pauses it.
std::unique_ptr<Step> Opening() { return std::make_unique<WatchStep<OpningManager>>("opening", 600.0f); }
// The ending runs 258 s.
std::unique_ptr<Step> EndingScene() { return std::make_unique<WatchStep<Ending::EndingManager>>("ending", 600.0f); }

template <class M>
bool Showing() {
  GameManager* gm = GameInstance::GameManager();
  return gm && !gm->IsLoading && engine::FindObjectOfType<M>() != nullptr;
}

}  // namespace

DRIVER_STEP("opening", "opening", [](StepArgs& args) -> std::unique_ptr<Step> {
  if (!args.Count(0, 0)) return nullptr;
  return Opening();
})

DRIVER_STEP("ending", "ending", [](StepArgs& args) -> std::unique_ptr<Step> {
  if (!args.Count(0, 0)) return nullptr;
  return EndingScene();
})

// "Play what comes" watches them too, rather than taking their quiet for the end of the game.
DRIVER_RESPONDER("opening", 45, [](PlanContext&) -> std::unique_ptr<Step> {
  return Showing<OpningManager>() ? Opening() : nullptr;
})

DRIVER_RESPONDER("ending", 45, [](PlanContext&) -> std::unique_ptr<Step> {
  return Showing<Ending::EndingManager>() ? EndingScene() : nullptr;
})

}  // namespace driver
