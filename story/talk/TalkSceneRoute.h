#pragma once
// Where a conversation leads when it ends: the routing from the conversation's stage and
// part, the save and the headset kind to the next master and child scene.
#include <functional>

#include "core/types/HMDDeivceType.h"
#include "core/types/SceneTypes.h"

namespace Talk {

struct TalkSceneRoute {
  // The private room with the lighting of the local hour (GameManager::MyRoomSceneLoad)
  // instead of a named master and child scene.
  bool toMyRoom = false;
  ISMS_SceneType master = ISMS_SceneType::None;
  SC_SceneType child = SC_SceneType::None;
  // A 0.6 s fade; otherwise the circular wipe.
  bool fade = true;
  // The first tutorial is marked done before leaving.
  bool clearsFirstTutorial = false;

  struct Inputs {
    int stageID = 0;
    int advPart = 0;
    SC_SceneType currentChild = SC_SceneType::None;
    HMDDeivceType headset = HMDDeivceType::None;
    bool allPartnersJoined = false;
    // Clear count of a stage, 1-based.
    std::function<int(int)> clearCount;
  };

  static TalkSceneRoute For(const Inputs& in);
};

}  // namespace Talk
