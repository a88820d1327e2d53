#pragma once
// One pointer of the player rig (the head's or the dominant hand's): casts its ray once per
// frame against the interface layer, tells subscribers when the ray starts, keeps and stops
// hitting an object, and on a trigger press of either hand casts once more and tells them
// what was hit. Handlers stay until the scene change clears them (UIRaycastManager).
#include <deque>
#include <functional>
#include <vector>

#include "core/state/InputManager.h"
#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/Enum.h"
#include "engine/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/render/Renderer.h"

#define UI_RAYCAST_TYPE_MEMBERS(X) X(Head, 0) X(DominantHand, 1) X(Other, 2)

class UIRaycaster : public engine::Component {
 public:
  ENGINE_ENUM_IN_CLASS(RaycastType, int, UI_RAYCAST_TYPE_MEMBERS)

  // The ray's length in metres.
  static constexpr float Distance = 100.0f;
  // Seconds a development build keeps the trigger ray's debug line.
  static constexpr float Duration = 1.0f;
  struct ShaderPropertyID {
    static int GrayScaleValueID();  // "_GrayScale"
  };

  // Handlers take the object hit, or nullptr.
  using Handler = std::function<void(engine::GameObject*)>;

  // Designers' data.
  RaycastType targetRaycastType = RaycastType::Other;
  engine::Ref<engine::GameObject> laserObject;
  engine::Ref<engine::GameObject> hitPointObject;
  std::vector<engine::Ref<engine::Renderer>> renderers;
  // The physics layers of the ray (layer 5 alone by default); callers may replace it.
  int LayerMask = 32;

  // Run-time state.
  engine::Ref<engine::Transform> rayCreater;
  engine::Ref<engine::GameObject> preHitObject;
  engine::Ray ray;
  engine::RaycastHit hit;
  engine::Ref<InputManager> inputManager;
  bool isPause = false;

  void Init();
  void MasterSceneInit() { TransformParentInit(); }
  void TransformParentInit();
  // Sets the ray's origin and makes the pointer its child, keeping the local pose.
  void RayCreater(engine::Transform* creator);

  bool EnableUpdateRaycasting() const { return _enableUpdateRaycasting; }
  // Also shows or hides the laser and the hit marker.
  void EnableUpdateRaycasting(bool enable);

  // Each Add returns an id for the matching Remove. A handler given an owner is skipped once
  // that owner has been destroyed.
  int AddOnTriggerDownEvent(Handler h, const engine::Object* owner = nullptr);
  int AddOnRaycastEnterEvent(Handler h, const engine::Object* owner = nullptr);
  int AddOnRaycastStayEvent(Handler h, const engine::Object* owner = nullptr);
  int AddOnRaycastExitEvent(Handler h, const engine::Object* owner = nullptr);
  void RemoveOnTriggerDownEvent(int id);
  void RemoveOnRaycastEnterEvent(int id);
  void RemoveOnRaycastStayEvent(int id);
  void RemoveOnRaycastExitEvent(int id);
  // Forgets the last hit object and every handler of the four lists.
  void ClearEvents();
  size_t HandlerCount() const;
  // Goes up by one at every ClearEvents (so a holder can tell its handlers are gone).
  int EventGeneration() const { return clearGeneration_; }

  engine::Transform* LaserObject() const { return laserObject ? laserObject->transform() : nullptr; }
  engine::Transform* HitPointObject() const { return hitPointObject ? hitPointObject->transform() : nullptr; }
  // The world position of the hit marker (the pointer's position without one).
  engine::Vector3 GetRaycastHitPosition() const;
  void SetGrayScale(float value);

  void Update() override;
  void OnApplicationPause(bool paused) override { isPause = paused; }
  void OnApplicationFocus(bool focused) override { isPause = !focused; }
  void Fields(engine::Archive& ar) override;

 private:
  // Handlers are shared, so that a call can hold the ones it began with without copying
  // them (a hover handler runs every frame).
  struct Entry {
    int id;
    std::shared_ptr<const Handler> handler;
    std::shared_ptr<engine::ObjectLife> owner;
  };
  using List = std::vector<Entry>;
  int Add(List& list, Handler h, const engine::Object* owner);
  static void Remove(List& list, int id);
  void Raise(List& list, engine::GameObject* target);
  bool Cast(engine::GameObject*& hitObject);

  bool _enableUpdateRaycasting = false;
  List OnTriggerDownEvent, OnRaycastEnterEvent, OnRaycastStayEvent, OnRaycastExitEvent;
  // The handlers each call in progress began with, one list per depth of nested calls, kept
  // with their capacity.
  std::deque<List> raising_;
  int raiseDepth_ = 0;
  int nextHandlerId_ = 1;
  int clearGeneration_ = 0;
};

ENGINE_ENUM_TABLE(UIRaycaster::RaycastType, UI_RAYCAST_TYPE_MEMBERS)
