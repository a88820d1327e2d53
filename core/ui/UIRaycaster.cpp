/*
 * Casts a ray each frame and turns the result into enter, stay, exit and trigger events for
 * registered handlers, while moving a marker and stretching a laser to match. Init stores the
 * input manager and parents the pointer; EnableUpdateRaycasting then switches hovering on. Update
 * compares the new hit with preHitObject to choose the events, and Raise delivers them from a
 * snapshot, so handlers may change the lists as they run. The trigger has its own cast and works
 * with hovering off.
 */
#include "core/ui/UIRaycaster.h"

#include <algorithm>

#include "core/sceneflow/GameInstance.h"
#include "engine/Registry.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/ui/PressReport.h"

ENGINE_REGISTER_COMPONENT(UIRaycaster)

namespace {
// The laser's length per metre to the marker: its mesh points backwards and is 0.6 m long.
constexpr float kLaserLengthFactor = -2.0f * 0.83f;
constexpr float kHitMarkerScale = 1.5f;
constexpr float kHitLaserWidth = 0.25f;
constexpr float kMissLaserWidth = 0.1f;
// Local to the marker's parent: where the marker rests when the ray hits nothing.
const engine::Vector3 kMissMarkerPosition{0, 0, 4};
}  // namespace

int UIRaycaster::ShaderPropertyID::GrayScaleValueID() {
  // Looked up on the first call and kept for the later ones.
  static const int id = engine::Shader::PropertyToID("_GrayScale");
  return id;
}

void UIRaycaster::Init() {
  rayCreater = transform();
  // Must come before TransformParentInit, which reads the dominant hand's transform from it.
  inputManager = engine::Ref<InputManager>(GameInstance::InputManager());
  EnableUpdateRaycasting(false);
  TransformParentInit();
}

void UIRaycaster::TransformParentInit() {
  // Undoes an origin set through RayCreater, even for Other, which keeps its parent.
  rayCreater = transform();
  engine::Transform* parent = nullptr;
  switch (targetRaycastType) {
    case RaycastType::DominantHand:
      if (InputManager* input = inputManager.get()) parent = input->dominantTrandform.get();
      break;
    case RaycastType::Head:
      if (engine::Camera* camera = engine::Camera::main()) parent = camera->transform();
      break;
    case RaycastType::Other:
      return;
  }
  if (parent) transform()->SetParent(parent, false);
}

void UIRaycaster::RayCreater(engine::Transform* creator) {
  // A null creator stops the ray: Cast then reports a miss until an origin is set again.
  rayCreater = creator;
  if (creator) transform()->SetParent(creator, false);
}

void UIRaycaster::EnableUpdateRaycasting(bool enable) {
  _enableUpdateRaycasting = enable;
  if (hitPointObject) hitPointObject->SetActive(enable);
  if (laserObject) laserObject->SetActive(enable);
}

int UIRaycaster::Add(List& list, Handler h, const engine::Object* owner) {
  // One counter serves the four lists, so an id is not reused between them.
  int id = nextHandlerId_++;
  // The handler is shared, so the snapshots in Raise copy a pointer and keep a handler alive even
  // if it removes itself while running. Without an owner it stays until removed or cleared.
  list.push_back(Entry{id, std::make_shared<const Handler>(std::move(h)), owner ? owner->life() : nullptr});
  return id;
}

void UIRaycaster::Remove(List& list, int id) {
  std::erase_if(list, [id](const Entry& e) { return e.id == id; });
}

int UIRaycaster::AddOnTriggerDownEvent(Handler h, const engine::Object* o) { return Add(OnTriggerDownEvent, std::move(h), o); }
int UIRaycaster::AddOnRaycastEnterEvent(Handler h, const engine::Object* o) { return Add(OnRaycastEnterEvent, std::move(h), o); }
int UIRaycaster::AddOnRaycastStayEvent(Handler h, const engine::Object* o) { return Add(OnRaycastStayEvent, std::move(h), o); }
int UIRaycaster::AddOnRaycastExitEvent(Handler h, const engine::Object* o) { return Add(OnRaycastExitEvent, std::move(h), o); }
void UIRaycaster::RemoveOnTriggerDownEvent(int id) { Remove(OnTriggerDownEvent, id); }
void UIRaycaster::RemoveOnRaycastEnterEvent(int id) { Remove(OnRaycastEnterEvent, id); }
void UIRaycaster::RemoveOnRaycastStayEvent(int id) { Remove(OnRaycastStayEvent, id); }
void UIRaycaster::RemoveOnRaycastExitEvent(int id) { Remove(OnRaycastExitEvent, id); }

void UIRaycaster::ClearEvents() {
  preHitObject.reset();
  OnTriggerDownEvent.clear();
  OnRaycastEnterEvent.clear();
  OnRaycastStayEvent.clear();
  OnRaycastExitEvent.clear();
  // Tells a Raise in progress that its remaining handlers are void.
  ++clearGeneration_;
}

size_t UIRaycaster::HandlerCount() const {
  return OnTriggerDownEvent.size() + OnRaycastEnterEvent.size() + OnRaycastStayEvent.size() + OnRaycastExitEvent.size();
}

// Handlers run in the order they were added. A handler may add or remove handlers, or clear
// them all (a button that starts a scene change): the call goes to the handlers present
// when it began that are still registered when their turn comes.
void UIRaycaster::Raise(List& list, engine::GameObject* target) {
  if (list.empty()) return;
  // A handler can cause another Raise, so each nesting depth has its own snapshot: index 0 for the
  // outer call, 1 for the inner.
  if (raising_.size() <= static_cast<size_t>(raiseDepth_)) raising_.resize(static_cast<size_t>(raiseDepth_) + 1);
  List& snapshot = raising_[static_cast<size_t>(raiseDepth_)];
  snapshot.assign(list.begin(), list.end());
  ++raiseDepth_;
  // Its destructor restores the depth on the early return as well as at the normal end, and
  // releases the snapshot's handlers.
  struct Leave {
    List& snapshot;
    int& depth;
    ~Leave() {
      snapshot.clear();
      --depth;
    }
  } leave{snapshot, raiseDepth_};
  const int generation = clearGeneration_;
  for (const Entry& e : snapshot) {
    if (clearGeneration_ != generation) return;
    // Checks the live list by id. If handlers 1, 2 and 3 are present and 1 removes 2 and adds 4,
    // then 1 and 3 run now and 4 waits for the next event.
    bool present = std::any_of(list.begin(), list.end(), [&](const Entry& x) { return x.id == e.id; });
    if (!present) continue;
    if (e.owner && !e.owner->alive) continue;  // its object is gone
    (*e.handler)(target);
  }
}

bool UIRaycaster::Cast(engine::GameObject*& hitObject) {
  engine::Transform* origin = rayCreater.get();
  // hitObject is left untouched here, so callers set it to nullptr first.
  if (!origin) return false;
  ray = engine::Ray(origin->position(), origin->forward());
  // Cleared so that a miss does not keep the previous hit's data.
  hit = engine::RaycastHit{};
  bool found = engine::Physics::Raycast(ray, hit, Distance, LayerMask);
  hitObject = found ? hit.gameObject() : nullptr;
  return found && hitObject;
}

void UIRaycaster::Update() {
  // A pause stops the trigger as well as the hovering.
  if (isPause) return;

  if (_enableUpdateRaycasting) {
    engine::GameObject* target = nullptr;
    engine::Transform* marker = HitPointObject();
    engine::Transform* laser = LaserObject();
    if (Cast(target)) {
      if (preHitObject.get() != target) {
        // Moving straight from A to B gives exit A, enter B and stay B within one frame.
        if (engine::GameObject* previous = preHitObject.get()) Raise(OnRaycastExitEvent, previous);
        Raise(OnRaycastEnterEvent, target);
      }
      Raise(OnRaycastStayEvent, target);
      preHitObject = target;
      if (marker) {
        marker->SetPosition(hit.point);
        marker->SetLocalScale(engine::Vector3::one() * kHitMarkerScale);
        if (laser) {
          engine::Vector3 s = laser->localScale();
          laser->SetLocalScale({kHitLaserWidth, kHitLaserWidth, s.z});
        }
      }
    } else {
      if (engine::GameObject* previous = preHitObject.get()) {
        // Forgotten at the first miss, so the exit is not raised again on the following ones.
        preHitObject.reset();
        Raise(OnRaycastExitEvent, previous);
      }
      if (marker) {
        marker->SetLocalPosition(kMissMarkerPosition);
        marker->SetLocalScale(engine::Vector3::one());
        if (laser) {
          engine::Vector3 s = laser->localScale();
          laser->SetLocalScale({kMissLaserWidth, kMissLaserWidth, s.z});
        }
      }
    }
    // Done after both branches because the marker has moved by now. On a miss with the marker 4 m
    // away the length is 4 * -1.66 = -6.64.
    if (marker && laser) {
      float d = engine::Vector3::Distance(transform()->position(), marker->position());
      engine::Vector3 s = laser->localScale();
      laser->SetLocalScale({s.x, s.y, d * kLaserLengthFactor});
    }
  }

  InputManager* input = inputManager.get();
  // Either hand's trigger counts, but the target is always what this pointer's own ray hits.
  if (input && (input->dominantTriggerDown || input->nonDominantTriggerDown)) {
    engine::GameObject* target = nullptr;
    // Casts again because hovering may be off. On a miss the handlers still run, with nullptr.
    Cast(target);
    const engine::presses::Dispatch press;
    Raise(OnTriggerDownEvent, target);
  }
}

engine::Vector3 UIRaycaster::GetRaycastHitPosition() const {
  // After a miss this is the marker's resting place ahead of the pointer, not a surface point.
  if (engine::Transform* marker = HitPointObject()) return marker->position();
  return transform()->position();
}

void UIRaycaster::SetGrayScale(float value) {
  for (auto& r : renderers)
    if (engine::Renderer* renderer = r.get()) renderer->material()->SetFloat(ShaderPropertyID::GrayScaleValueID(), value);
}

void UIRaycaster::Fields(engine::Archive& ar) {
  // The input manager is not listed because Init supplies it at run time.
  ar("targetRaycastType", targetRaycastType);
  ar("laserObject", laserObject);
  ar("hitPointObject", hitPointObject);
  ar("renderers", renderers);
  ar("LayerMask", LayerMask);
}
