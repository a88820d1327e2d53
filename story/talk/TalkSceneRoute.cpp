/*
 * Picks the scene that follows a conversation from plain input values, touching no game state
 * itself. For splits on advPart: 0 goes through GoingOut, towards a lesson or a map, and any other
 * value through ComingHome, towards the room, a further episode or the ending. Both are ladders of
 * tests where the first match wins, so their order is part of the rule.
 */
#include "story/talk/TalkSceneRoute.h"

namespace Talk {
namespace {

// Relies on the map enumerators being consecutive: stage 1 gives Map_01 itself, stage 5 the value
// four after it.
SC_SceneType MapOfStage(int stage) {
  return static_cast<SC_SceneType>(static_cast<int>(SC_SceneType::SC_SinglePlayer_Map_01) + stage - 1);
}

TalkSceneRoute To(ISMS_SceneType master, SC_SceneType child, bool fade) {
  TalkSceneRoute r;
  r.master = master;
  r.child = child;
  r.fade = fade;
  return r;
}

TalkSceneRoute GoingOut(const TalkSceneRoute::Inputs& in) {
  const int stage = in.stageID;
  if (stage == 0) return To(ISMS_SceneType::MS_Tutorial_ja_JP, SC_SceneType::SC_Tutorial_00, true);
  if (stage >= 1 && stage <= 4) {
    // A stage of the first four never cleared is taught in its tutorial scene first.
    const bool cleared = in.clearCount && in.clearCount(stage) > 0;
    // An empty clearCount also counts as not cleared. Stage 3 then opens the lesson three values
    // after SC_Tutorial_00.
    if (!cleared) {
      const auto lesson = static_cast<SC_SceneType>(static_cast<int>(SC_SceneType::SC_Tutorial_00) + stage);
      return To(ISMS_SceneType::MS_Tutorial_ja_JP, lesson, true);
    }
    return To(ISMS_SceneType::MS_SinglePlayer_Gameplay_ja_JP, MapOfStage(stage), true);
  }
  // Has to stand before the 5 to 20 range, which would otherwise take stage 14 on this headset
  // too.
  if (stage == 14 && in.headset == HMDDeivceType::OculusQuest)
    return To(ISMS_SceneType::MS_Adventure_ja_JP, SC_SceneType::SC_Episode_14_ReturnScene, true);
  if (stage >= 5 && stage <= 20) return To(ISMS_SceneType::MS_SinglePlayer_Gameplay_ja_JP, MapOfStage(stage), true);
  return To(ISMS_SceneType::MS_SinglePlayer_Gameplay_ja_JP, SC_SceneType::SC_SinglePlayer_Map_01, true);
}

TalkSceneRoute ComingHome(const TalkSceneRoute::Inputs& in) {
  if (in.currentChild == SC_SceneType::SC_Tutorial_00_ReturnScene) {
    TalkSceneRoute r = To(ISMS_SceneType::MS_MyRoom_ja_JP, SC_SceneType::SC_MyRoom_LIGHTING_02_Noon, true);
    r.clearsFirstTutorial = true;
    return r;
  }
  // Tested before the child scene, so with all partners joined these stages go here whatever scene
  // is running, except the tutorial return handled above.
  if (in.stageID >= 15 && in.stageID <= 21 && in.allPartnersJoined)
    return To(ISMS_SceneType::MS_Adventure_ja_JP, SC_SceneType::SC_Episode_14_GoScene, false);
  if (in.currentChild != SC_SceneType::SC_Episode_14_ReturnScene) {
    TalkSceneRoute r;
    r.toMyRoom = true;
    r.fade = true;
    return r;
  }
  return To(ISMS_SceneType::MS_Ending_SinglePlayer_ja_JP, SC_SceneType::None, true);
}

}  // namespace

TalkSceneRoute TalkSceneRoute::For(const Inputs& in) { return in.advPart == 0 ? GoingOut(in) : ComingHome(in); }

}  // namespace Talk
