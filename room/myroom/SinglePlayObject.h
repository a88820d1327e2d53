#pragma once
// The room object that opens the stage map: the map's music and, once the open animation has
// ended, its pins, the first-time highlight and the mascot's voice.
#include "engine/Archive.h"
#include "room/myroom/BaseRoomObject.h"

class SelectMapSceneManager;

class SinglePlayObject : public BaseRoomObject {
 public:
  engine::Ref<SelectMapSceneManager> selectMapSceneManager;

  SelectMapSceneManager* SelectMap() const { return selectMapSceneManager.get(); }
  bool IsOpenAnimPlay() const { return isOpenAnimPlay; }

  void Setup() override;
  void SelectedAction() override;
  void UnSelectedAction() override;
  void Update() override;
  void Fields(engine::Archive& ar) override;

 private:
  bool isOpenAnimPlay = false;
  engine::Subscription nextFrame_;
};
