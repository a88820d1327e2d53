/*
 * Runs one press as a small sequence kept across ticks: wait until the target can be located, run
 * the Press to its end, then, if asked, wait for the pressed object to go inactive.
 */
#include "debug/driver/PressStep.h"

#include <cstdio>

#include "core/ui/UIRaycaster.h"
#include "engine/Time.h"

namespace driver {

Status PressStep::Tick(PlanContext& context) {
  if (!shown_) {
    UIRaycaster* ray = context.pointer().Raycaster();
    const Located located = Locate(target_, ray ? ray->LayerMask : 32);
    if (!located.object) {
      waited_ += engine::Time::unscaledDeltaTime();
      if (waited_ < screenSeconds_) return Status::Running;
      char buf[32];
      std::snprintf(buf, sizeof buf, "%.0f", screenSeconds_);
      return context.Fail("waited " + std::string(buf) + " s for " + target_.Describe() + " to show: " + located.problem);
    }
    shown_ = true;
  }
  // A finished Press keeps answering Done, so ticking it again while waiting below does not pull
  // the trigger twice.
  const Status s = context.Run(press_);
  if (s != Status::Done || goneSeconds_ < 0.0f) return s;
  engine::GameObject* pressed = press_.pressed();
  if (!pressed || !pressed->activeInHierarchy()) return Status::Done;
  goneWaited_ += engine::Time::unscaledDeltaTime();
  if (goneWaited_ < goneSeconds_) return Status::Running;
  return context.Fail(target_.Describe() + " stayed after it was pressed");
}

}  // namespace driver
