/*
 * Starts the assigned video as soon as the component starts; without a player it does nothing.
 */
#include "story/cinematics/OpningMovieManager.h"

#include "engine/Registry.h"

ENGINE_REGISTER_COMPONENT(OpningMovieManager)

void OpningMovieManager::Start() {
  engine::VideoPlayer* player = videoPlayer.get();
  if (!player) return;
  player->loopPointReached.Add([](engine::VideoPlayer&) {});
  player->Play();
}

void OpningMovieManager::Fields(engine::Archive& ar) { ar("videoPlayer", videoPlayer); }
