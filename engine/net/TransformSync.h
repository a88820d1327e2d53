#pragma once
// Keeps an object's local pose the same on every client: its owner writes position and
// rotation with each stream write; the other copies move towards the last pose received,
// so that they arrive as the next write comes. Values that are not finite are ignored.
// It sits beside the object's NetworkView; `target` names a child to keep in step instead
// of the object itself (an avatar's head).
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/net/NetworkView.h"

namespace engine {

class TransformSync : public Component, public NetworkObservable {
 public:
  bool syncPosition = true;
  bool syncRotation = true;
  Ref<Transform> target;  // empty: this object's own transform

  void Fields(Archive& ar) override;
  void Update() override;
  void OnNetworkSerialize(NetworkStream& stream) override;

  bool HasReceived() const { return received_; }

 private:
  Transform* Synced() const;
  bool received_ = false;
  Vector3 targetPosition_{};
  Quaternion targetRotation_ = Quaternion::identity();
  float positionSpeed_ = 0;  // per second, to cover the last gap in one write interval
  float angleSpeed_ = 0;
};

}  // namespace engine
