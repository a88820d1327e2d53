#include "debug/driver/BuiltInPlans.h"

#include <map>

namespace driver {
namespace {

// The broom bought and flown from the room visit after these stages: the best one the shop
// sells by then (its rows open every second stage) that the stages' earnings pay for, with
// enough left over that a race lost on the way still leaves the next one affordable.
const std::map<int, int>& BroomAfterStage() {
  static const std::map<int, int> brooms = {{3, 6}, {5, 9}, {7, 12}, {9, 15}, {11, 18}};
  return brooms;
}

// The shop and the customisation in one visit: buy broom N, go on to the customisation and
// fly it from now on. `first` answers each board's first-time video.
std::string BuyAndFly(int broom, bool first) {
  const std::string n = std::to_string(broom);
  std::string plan = "room open shop\n";
  if (first) plan += "dialog ok\n";
  plan += "shop buy broom " + n + "\nshop to customisation\n";
  if (first) plan += "dialog ok\n";
  plan += "equip broom " + n + "\nroom close\n";
  return plan;
}

}  // namespace

std::string PlayWhatComesPlanText() {
  return "# Flies stages, takes result boards on with Next, presses OK on dialogs; each screen adds\n"
         "# its own (debug/driver/Responder.h).\n"
         "play\n";
}

std::string FirstHourPlanText() {
  return R"(# The single-player campaign from a new save, from the title to the ending.
# The title: a new game and the player's avatar.
new-game
avatar body 1 hair 2 skin 2 colour 0.5 -0.5
# The opening: nothing to press; the first talk of the tutorial chain follows it.
opening
talk
# The first tutorial: its lesson on the broom, the practice flight and the talk that leads
# into the private room, where the first visit's dialog is taken.
tutorial
practice flight
talk
dialog ok
# The first episode: stage 1's pin on the map (after the map's own first-time dialog), its
# going-out talk, its tutorial, the race, Next and the talk that brings the player home.
room open map
dialog ok
map stage 1
talk
tutorial
stage 1
next
talk
# Stage 1's earnings buy the best bronze broom the shop has opened, and the player flies it.
)" + BuyAndFly(3, true);
}

std::string CampaignPlanText() {
  std::string plan = FirstHourPlanText();
  // Each later episode from the room's stage map: the going-out talk, the lesson that stages 2
  // to 4 begin with the first time, the stage, Next and the talk home; every second stage opens
  // better brooms in the shop.
  for (int stage = 2; stage <= 12; ++stage) {
    const std::string n = std::to_string(stage);
    plan += "# Episode " + n + ".\nroom open map\nmap stage " + n + "\ntalk\n";
    if (stage <= 4) plan += "tutorial\n";
    plan += "stage " + n + "\nnext\ntalk\n";
    if (auto broom = BroomAfterStage().find(stage); broom != BroomAfterStage().end())
      plan += BuyAndFly(broom->second, false);
  }
  // The cup, from its panel on the map, once with each partner: the race on one of its maps,
  // Next and that partner's talk home. The first cup race opens the last broom. The last
  // partner's talk leads straight into the final episode.
  for (int partner = 1; partner <= 7; ++partner) {
    const std::string n = std::to_string(partner);
    plan += "# The cup with partner " + n + ".\nroom open map\ncup partner " + n + "\nstage 13\nnext\ntalk\n";
    if (partner == 1) plan += BuyAndFly(19, false);
  }
  plan += R"(# The final episode: its going-out talk and stage 14, whose finish leads straight into the
# talk home (it has no result board), then the ending, which returns to the title.
talk
stage 14
talk
ending
)";
  return plan;
}

}  // namespace driver
