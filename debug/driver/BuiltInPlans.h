#pragma once
// The plans the game carries: "play what comes" (plain --autopilot) and the whole campaign
// (--campaign).
#include <string>

namespace driver {

inline constexpr const char* kPlayWhatComesPlanName = "play what comes";
inline constexpr const char* kCampaignPlanName = "the campaign";

std::string PlayWhatComesPlanText();
// The campaign from a new save, as plan text. Each screen's steps join it as they are built.
std::string CampaignPlanText();
// Its first hour: from the title through the first tutorial and stage 1 back to the room.
std::string FirstHourPlanText();

}  // namespace driver
