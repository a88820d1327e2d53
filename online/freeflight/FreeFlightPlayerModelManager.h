#pragma once
// A player's networked avatar in the free-flight room. On its owner's client it hides the
// model, follows the headset with the synchronised head, carries the broom effect and emote
// icons and sends the owner's calls; on every other client it builds the owner's avatar from
// the owner's properties, hangs a name plate from the pool over it, turns the model after
// the head, plays the owner's emotes and shows the owner's trail.
//
// Calls from the network are checked: each must come (as the server stamped it) from the
// view's owner, with arguments of the right types; "ResetBulletStatus" frees the sender's
// slot whatever number it names, and volleys go through the bullet pool's own checks.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/input/Keyboard.h"
#include "engine/net/NetworkView.h"

namespace engine {
class Animator;
class GameObject;
class SkinnedMeshRenderer;
class Transform;
}  // namespace engine
class BroomEnergyEffectManager;
class FreeFlightSceneManager;
class InputManager;
class MultiPlayBattleBulletManager;
class MultiPlayBattleManager;
class MultiPlayerNameList;
class RaceBroomChanger;
class TailLine;

class FreeFlightPlayerModelManager : public engine::Component, public engine::NetworkCallReceiver {
 public:
  static constexpr const char* kComponent = "FreeFlightPlayerModelManager";
  static constexpr int kEmotes = 4;
  static constexpr float kEmoteSeconds = 1.0f;
  static constexpr int kSpecialBody = 99;
  static constexpr int kBackerColour = 4;
  static constexpr std::array<const char*, kEmotes> kEmoteTriggers{"speedUp", "cheerLeft", "emo_Guts", "emo_Surprise"};

  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::Transform> head;
  engine::Ref<engine::Transform> dominantHand;
  engine::Ref<engine::Transform> playerModel;
  engine::Ref<engine::GameObject> broomObject;
  engine::Ref<engine::GameObject> broomEffect;
  engine::Vector3 broomEffectPositionOffset{0, -0.3f, -1.25f};
  engine::Vector3 offset{0, -1.2f, 0};
  std::vector<engine::Ref<engine::GameObject>> EmoteObject;
  engine::Ref<engine::GameObject> emorteObjectParent;
  engine::Vector3 emortObjectOffsetPosition{-1.5f, 0.05f, 0};
  std::vector<engine::Ref<engine::GameObject>> avatarBody;
  std::vector<engine::Ref<engine::GameObject>> avatarHair;
  std::vector<engine::Ref<engine::SkinnedMeshRenderer>> avatarBodyMeshRenderer, avatarHeadMeshRenderer, avatarHairMeshRenderer;
  std::vector<engine::Ref<engine::Transform>> headTrandform;
  std::vector<std::string> avatarBodyMaterial_Gretholde;  // skin materials by skin colour
  std::vector<engine::Ref<engine::Transform>> broomPositions;
  std::vector<engine::Vector3> broomPositionOffset;
  engine::Ref<engine::Transform> namePlatePosition;
  engine::Ref<BroomEnergyEffectManager> broomEnergyEffectManager;
  engine::Ref<TailLine> tailLine;

  std::array<uint8_t, 6> avatarData{};
  bool isHairColorSet = false;
  engine::Color hairColor{1, 1, 1, 1};
  bool isEmote = false;
  int emoteNum = 0;
  float emoteTimeCounter = 0;
  int emotesPlayed = 0;  // emotes this copy has shown since it was made
  engine::Vector3 prePosition{};
  engine::Quaternion targetQuat = engine::Quaternion::identity();
  int myTrajectoryColor = 0;
  engine::NetworkPlayer player;
  engine::Ref<engine::Transform> namePlates;
  engine::Ref<engine::GameObject> myNamePlate;
  engine::Ref<MultiPlayerNameList> multiPlayerNameList;
  engine::Ref<MultiPlayBattleBulletManager> multiPlayBattleBulletManager;
  engine::Ref<MultiPlayBattleManager> multiPlayBattleManager;
  engine::Ref<FreeFlightSceneManager> freeFlightSceneManager;
  engine::Ref<RaceBroomChanger> raceBroomChanger;
  engine::Ref<InputManager> inputManager;

  void Fields(engine::Archive& ar) override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void OnDestroy() override;
  bool OnNetworkCall(std::string_view method, const std::vector<net::Value>& args, const engine::NetworkCallInfo& info) override;

  void PlayEmote(int i);
  int BulletShoot(const std::vector<engine::Vector3>& pos, const std::vector<engine::Vector3>& vec, int num, float size,
                  int numOfBullet, int sender);
  void ReturnNamePlate();
  void ResetBulletStatus(int playerNum);
  void SetBulletStatus(int playerNum, float speed, float size, int numOfBullet);
  void FireBullet(const std::vector<engine::Vector3>& pos, const std::vector<engine::Vector3>& vec, float speed, float size,
                  int numOfBullet);
  void ExitPlayer();
  void SetAvatarModel();
  void SetAvatar(const std::vector<uint8_t>& avatar);
  void SetHairColor();
  void EmoteObjectDeactive();

  // The avatar bytes as this room builds them: 6 bytes, an unknown body, hair or skin 0.
  static std::array<uint8_t, 6> CheckedAvatar(const std::vector<uint8_t>& bytes, size_t skins, std::string* problem);
  bool IsMine() const;
  int OwnerActor() const;
  // The broom model's local offset by body.
  static engine::Vector3 BroomOffsetFor(int body);

 private:
  void SendCall(const char* method, std::vector<net::Value> args);
  void TakeNamePlate(const engine::NetworkPlayer& owner);
  void FollowPlatePoint();
  void EmoteTimer();
  void EmoteButtons();
  void DebugKeys();
  bool started_ = false;
  bool startedMine_ = false;
  int startedOwner_ = 0;
  engine::KeyClaim f5_;  // the console's F5 yields to emote 3 here
};
