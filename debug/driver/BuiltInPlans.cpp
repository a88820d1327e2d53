#include "debug/driver/BuiltInPlans.h"

namespace driver {

std::string PlayWhatComesPlanText() {
  return "# Flies stages, takes result boards on with Next, presses OK on dialogs; each screen adds\n"
         "# its own (debug/driver/Responder.h).\n"
         "play\n";
}

std::string CampaignPlanText() {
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
# The private room, the stage map, the episodes' talks and the shop join here as their
# screens are played.
)";
}

}  // namespace driver
