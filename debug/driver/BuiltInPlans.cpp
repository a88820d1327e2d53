#include "debug/driver/BuiltInPlans.h"

namespace driver {

std::string CampaignPlanText() {
  return R"(# The single-player campaign from a new save.
# The title, the opening, the tutorial and the private room have no steps yet: until they
# do, the campaign starts at the first stage.
stage 1
)";
}

}  // namespace driver
