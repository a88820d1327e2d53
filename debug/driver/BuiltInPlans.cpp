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
# The opening, the tutorial chain, the private room, the stage map, the episodes' talks and
# the shop join here as their screens are played; until the opening's do, nothing leads on
# from the avatar to the first stage, and the campaign stops there.
stage 1
next
)";
}

}  // namespace driver
