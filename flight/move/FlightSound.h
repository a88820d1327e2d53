#pragma once
// The flight code's sound requests: flat effects of the current master scene's clip
// container, asked for by clip name so that a clip resolves in whichever container the scene
// loaded (the in-game and the tutorial containers number their clips differently).
#include <string_view>

class FlightSound {
 public:
  static void PlayMasterSceneSE(std::string_view clipName, float volume);
};
