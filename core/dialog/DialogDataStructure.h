#pragma once
// One dialog request.
#include <functional>
#include <memory>
#include <string>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/video/VideoClip.h"

struct DialogDataStructure {
  std::string text;
  bool isHideOKButton = false;       // never show the OK button
  bool isAutoCloseVideoEnd = false;  // close by itself once the video's length has passed
  bool isQuibDialog = false;         // the mascot-styled look (without picture and video)
  bool isTutorial = false;           // set from the dialog manager: shows the trigger icon
  bool isVideoLoop = false;
  engine::SpritePtr spriteImage;
  engine::VideoClipPtr videoClip;
  engine::Ref<engine::Transform> dialogPosition;   // none: 1 m ahead of the camera
  engine::Ref<engine::GameObject> activateObject;  // switched on with the request
  std::function<void()> onClosedCallback;          // called once when the dialog closes
};

using DialogDataPtr = std::shared_ptr<DialogDataStructure>;
