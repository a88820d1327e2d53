#pragma once
// One speech window: a body that grows out of `appearFrom` when a line opens it and flies to
// `disappearTo` as it shrinks away, with the speaker's icon and name and the line typing out.
// Its InSightChecker watches whether the player can see it.
#include <vector>

#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "engine/animation/Constraints.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "story/talk/InSightChecker.h"

namespace Talk {

class AdvWindowController : public engine::Component {
 public:
  bool isActive = false;
  int charaId = -1;
  engine::Ref<engine::TextMesh> charaName;
  engine::Ref<engine::TextMesh> talkText;
  engine::Ref<engine::SpriteRenderer> charaIcon;
  engine::Ref<engine::Transform> appearFrom;
  engine::Ref<engine::Transform> disappearTo;
  engine::Ref<engine::Transform> windowsTransform;
  engine::Ref<InSightChecker> inSighySightChecker;
  engine::Ref<engine::ParentConstraint> pConst;
  engine::Ref<engine::GameObject> keyIcon;
  std::vector<engine::Ref<engine::Renderer>> keyIconRenderers;
  float easingDuration = 0.3f;
  engine::Ref<engine::Transform> mainCamera;
  float distanceMag = 1.0f;
  engine::Vector3 baseScale = engine::Vector3::one();
  bool isPaused = false;

  void OnActivateWindow();
  void OnDisactivateWindow();
  void UpdateTalk(const std::string& text);
  void SetDistance(engine::Vector3 point);
  void SetIconVisible(bool b);
  void SetScaleDefault();
  void SetScaleFromDistance();
  void UpdateId(int id) { charaId = id; }
  void UpdateName(const std::string& name);
  void UpdateIcon(engine::SpritePtr sprite);

  void Start() override;
  void Update() override;
  void OnApplicationFocus(bool focused) override;
  void Fields(engine::Archive& ar) override;

 private:
  void OnInit();
  void ScaleBodyTo(float scale);
  void SetTextShown(bool shown);
  engine::TweenPtr _tweenPos;
  engine::TweenPtr _tweenScale;
};

}  // namespace Talk
