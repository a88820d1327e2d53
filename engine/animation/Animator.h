#pragma once
// Animators as data: the bool, integer, float and trigger parameters that the game sets,
// the update mode (scaled or unscaled time) and the playback speed. The animations behind
// them are the designers'; of a clip only its events and its curves play (what a board needs:
// parts shown and hidden, faded, scaled), and tests read what the game asked for.
#include <map>
#include <string>
#include <vector>

#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/animation/AnimationClipCurve.h"
#include "engine/animation/AnimationEvent.h"
#include "engine/animation/HumanBodyBones.h"

namespace engine {

enum class AnimatorUpdateMode { Normal = 0, AnimatePhysics = 1, UnscaledTime = 2 };

class Animator : public Component {
 public:
  enum class ParameterType { Float = 1, Int = 3, Bool = 4, Trigger = 9 };

  void SetBool(const std::string& name, bool value);
  bool GetBool(const std::string& name) const;
  void SetInteger(const std::string& name, int value);
  int GetInteger(const std::string& name) const;
  void SetFloat(const std::string& name, float value);
  float GetFloat(const std::string& name) const;
  // A trigger stays set until an animation consumes it or it is reset.
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  bool IsTriggerSet(const std::string& name) const;
  // How many times a trigger was set since the animator was created (tests).
  int TriggerCount(const std::string& name) const;

  bool HasParameter(const std::string& name) const { return params_.count(name) > 0; }

  AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
  float speed = 1.0f;

  // Named states: Play starts one (from a normalised time), and its normalised time runs
  // with the animator's time over the state's length (designers' data, seconds; 1 when not
  // given).
  std::map<std::string, float> stateLengths;
  void Play(const std::string& stateName, int layer = 0, float normalizedTime = 0);
  const std::string& CurrentStateName() const { return currentState_; }
  bool IsInState(const std::string& stateName) const { return currentState_ == stateName; }
  float CurrentStateNormalizedTime() const;

  // Events of each state's clip (designers' data, "clipEvents"), raised as the state's time
  // passes them; an event at time 0 fires on the first update after Play.
  std::map<std::string, std::vector<AnimationEvent>> clipEvents;
  // Curves of each state's clip (designers' data, "clipCurves"), applied from the state's time
  // when it is played and after every update (engine/animation/AnimatorCurves.cpp).
  std::map<std::string, std::vector<AnimationClipCurve>> clipCurves;
  // State played whenever the animator is enabled (its object shown); none when empty.
  std::string playOnEnable;
  void OnEnable() override;

  // Seconds of animation played: advanced every frame while enabled (by scaled time, or by
  // unscaled time in the unscaled mode, times speed), or by hand through Update(deltaTime)
  // for an animator that its owner steps itself.
  double playbackTime() const { return playbackTime_; }
  void Update(float deltaTime);
  void Update() override;

  // Layers: 0 is the base layer; the designers name the others ("layers"), each with a
  // weight from 0 to 1 ("layerWeights"; 0 where none is given). Out-of-range indexes are
  // ignored and read as weight 0. (engine/animation/AnimatorLayers.cpp)
  int layerCount() const { return static_cast<int>(layers_.size()); }
  // -1 when no layer has the name.
  int GetLayerIndex(const std::string& layerName) const;
  std::string GetLayerName(int index) const;
  float GetLayerWeight(int index) const;
  void SetLayerWeight(int index, float weight);

  // Humanoid bones (designers' data: "humanBoneIds" with the bone transforms "humanBones" at
  // the same places). (engine/animation/AnimatorHumanoid.cpp)
  std::vector<int> humanBoneIds;
  std::vector<Ref<Transform>> humanBones;
  bool isHuman() const { return !humanBoneIds.empty(); }
  // The bone's transform, or none when the rig lacks it.
  Transform* GetBoneTransform(HumanBodyBones bone) const;
  // The inverse-kinematics pass: after each update, every AnimatorIKHandler on the object is
  // called once; the look-at it asks for is recorded (weight 0 unless a handler sets it).
  void SetLookAtPosition(Vector3 position) { lookAtPosition_ = position; }
  void SetLookAtWeight(float weight) { lookAtWeight_ = weight; }
  Vector3 lookAtPosition() const { return lookAtPosition_; }
  float lookAtWeight() const { return lookAtWeight_; }
  int ikPassCount() const { return ikPasses_; }

  void Fields(Archive& ar) override;

 private:
  void HumanoidFields(Archive& ar);
  void RunIKPass();
  void EnterBehaviours();
  void UpdateBehaviours();
  Vector3 lookAtPosition_;
  float lookAtWeight_ = 0;
  int ikPasses_ = 0;

  struct Layer {
    std::string name;
    float weight = 0;
  };
  void LayerFields(Archive& ar);
  std::vector<Layer> layers_{Layer{"Base Layer", 1.0f}};

  struct Parameter {
    ParameterType type = ParameterType::Float;
    float number = 0;  // float and int values
    bool flag = false;  // bool and trigger values
    int triggerCount = 0;
  };
  Parameter& Slot(const std::string& name, ParameterType type);
  const Parameter* Find(const std::string& name) const;
  std::map<std::string, Parameter> params_;
  double playbackTime_ = 0;
  std::string currentState_;
  double stateTime_ = 0;
  // Clip time up to which the current state's events have been raised; below 0 right after Play.
  double eventsRaisedTo_ = -1;
  void RaiseEvents();

  // The current state's curves with the objects they drive, found when the state is played.
  struct BoundCurve {
    Ref<GameObject> target;  // none when the clip names an object it cannot drive
  };
  void BindCurves();
  void ApplyCurves();
  std::vector<BoundCurve> boundCurves_;
  std::string boundState_;
};

}  // namespace engine
