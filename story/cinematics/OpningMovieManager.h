#pragma once
// A video that simply plays when its object starts.
#include "engine/Component.h"
#include "engine/video/VideoPlayer.h"

class OpningMovieManager : public engine::Component {
 public:
  engine::Ref<engine::VideoPlayer> videoPlayer;

  void Start() override;
  void Fields(engine::Archive& ar) override;
};
