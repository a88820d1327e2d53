#include "debug/driver/BuiltInPlans.h"

namespace driver {

std::string PlayWhatComesPlanText() {
  return "# Flies stages, takes result boards on with Next, presses OK on dialogs; each screen adds\n"
         "# its own (debug/driver/Responder.h).\n"
         "play\n";
}

std::string CampaignPlanText() {
  return R"(# The single-player campaign from a new save, from the title to the ending.
# The title, avatar creation, the opening, the tutorial chain, the private room, the stage
# map, the talks and the shop add their steps here as their screens are played; until the
# title's are in, nothing leads from the title to the first stage, and the campaign stops
# at its first stage.
stage 1
next
)";
}

}  // namespace driver
