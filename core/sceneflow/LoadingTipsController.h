#pragma once
// The loading screen's tips. (Thin for now: the scene change's calls only.)
#include "core/types/SceneTypes.h"
#include "engine/Component.h"
#include "engine/Enum.h"
#include "engine/GameObject.h"

class LoadingTipsController : public engine::Component {
 public:
#define LOADING_TIPS_IMAGE_TYPE_MEMBERS(X) X(NONE, 0) X(RANDOM, 1)
  ENGINE_ENUM_IN_CLASS(ImgaeType, int, LOADING_TIPS_IMAGE_TYPE_MEMBERS)
#define LOADING_TIPS_LOADING_TYPE_MEMBERS(X) X(Tips, 0) X(SpriteAnimation, 1)
  ENGINE_ENUM_IN_CLASS(LoadingType, int, LOADING_TIPS_LOADING_TYPE_MEMBERS)

  bool IsShowing = false;
  int loadingImageID = -1;

  void Init() {}
  void ShowLoadingTips(ImgaeType imageType, ISMS_SceneType master, SC_SceneType child, int forceTipsIndex = -1) {
    gameObject()->SetActive(true);
    IsShowing = true;
  }
  void ShowLoadingSpriteAnimation() {
    gameObject()->SetActive(true);
    IsShowing = true;
  }
  void DisableLoadObject() {
    IsShowing = false;
    gameObject()->SetActive(false);
  }
  float checkLoadWait() const { return 0.0f; }
};
ENGINE_ENUM_TABLE(LoadingTipsController::ImgaeType, LOADING_TIPS_IMAGE_TYPE_MEMBERS)
ENGINE_ENUM_TABLE(LoadingTipsController::LoadingType, LOADING_TIPS_LOADING_TYPE_MEMBERS)
