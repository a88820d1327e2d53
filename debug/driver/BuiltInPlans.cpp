#include "debug/driver/BuiltInPlans.h"

namespace driver {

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
# going-out talk, its tutorial, the race, Next on the result board and the talk that brings
# the player home.
room open map
dialog ok
map stage 1
talk
tutorial
stage 1
next
talk
)";
}

std::string CampaignPlanText() {
  std::string plan = FirstHourPlanText();
  // Each later episode from the room's stage map: the going-out talk, the lesson that stages 2
  // to 4 begin with the first time, the stage, Next and the talk home.
  for (int stage = 2; stage <= 12; ++stage) {
    const std::string n = std::to_string(stage);
    plan += "# Episode " + n + ".\nroom open map\nmap stage " + n + "\ntalk\n";
    if (stage <= 4) plan += "tutorial\n";
    plan += "stage " + n + "\nnext\ntalk\n";
  }
  // Stage 13 and the cup, the last episodes, the ending and the shop join here as their
  // screens are played.
  return plan;
}

}  // namespace driver
