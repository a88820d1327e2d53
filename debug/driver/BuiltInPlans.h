#pragma once
// The plans the game carries: the whole campaign (--campaign).
#include <string>

namespace driver {

inline constexpr const char* kCampaignPlanName = "the campaign";

// The campaign from a new save, as plan text. Each screen's steps join it as they are built.
std::string CampaignPlanText();

}  // namespace driver
