/*
 * Runs one player's avatar in the room, in one of two roles chosen by IsMine. The own copy hides
 * its model, keeps its head at the camera and sends emotes, shots and its leaving to the other
 * clients through SendCall. A remote copy builds a visible model from the owner's properties,
 * borrows a name plate and carries out the owner's calls as they arrive in OnNetworkCall. Start
 * picks the role and finds the managers, and isHairColorSet holds Update back until that is done.
 * OnDestroy gives back what a remote copy had taken.
 */
#include "online/freeflight/FreeFlightPlayerModelManager.h"

#include <algorithm>
#include <cmath>

#include "core/save/SaveDataManager.h"
#include "core/sceneflow/GameInstance.h"
#include "core/state/InputManager.h"
#include "engine/Application.h"
#include "engine/Archive.h"
#include "engine/Find.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/animation/Animator.h"
#include "engine/input/Keyboard.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "flight/effects/BroomEnergyEffectManager.h"
#include "flight/worldfx/TailLine.h"
#include "online/NetworkRoomManager.h"
#include "online/freeflight/FreeFlightSceneManager.h"
#include "online/freeflight/MultiPlayBattleBulletManager.h"
#include "online/freeflight/MultiPlayBattleManager.h"
#include "online/freeflight/MultiPlayerNameList.h"
#include "online/freeflight/NameCandidateManager.h"
#include "race/racers/RaceBroomChanger.h"

ENGINE_REGISTER_COMPONENT(FreeFlightPlayerModelManager)

namespace {
// Ordinary bodies are 0 to 2. kSpecialBody is accepted beside them and uses slot 3 of the lists
// that are indexed by body.
constexpr int kBodies = 3;
constexpr int kHairs = 4;
constexpr float kTurnFactor = 0.3f;
// A squared distance, compared without taking a root: 0.0001 stands for a move of 0.01 units
// between two updates.
constexpr float kMovedSq = 0.0001f;
// Indexed by body slot, with the special body last, so a new slot needs an entry here too.
constexpr float kBroomScales[] = {1.75f, 2.2f, 2.5f, 2.2f};

engine::Vector3 ToVector(const net::Vec3& v) { return {v.x, v.y, v.z}; }
std::vector<engine::Vector3> ToVectors(const net::Vec3Array& a) {
  std::vector<engine::Vector3> out;
  out.reserve(a.size());
  for (const auto& v : a) out.push_back(ToVector(v));
  return out;
}
// Copies at most n points and stops early when the list is shorter.
net::Vec3Array ToWire(const std::vector<engine::Vector3>& a, size_t n) {
  net::Vec3Array out;
  for (size_t i = 0; i < n && i < a.size(); ++i) out.push_back({a[i].x, a[i].y, a[i].z});
  return out;
}
// Null both for a missing argument and for one of another type, so a single test by the caller
// covers both.
template <class T>
const T* Arg(const std::vector<net::Value>& args, size_t i) {
  return i < args.size() ? std::get_if<T>(&args[i]) : nullptr;
}
// Null for an index outside the list as well as for an empty entry, so slot numbers can be tried
// on lists of any length.
template <class T>
T* At(std::vector<engine::Ref<T>>& list, int i) {
  return i >= 0 && i < static_cast<int>(list.size()) ? list[static_cast<size_t>(i)].get() : nullptr;
}
// The local pose is set after the parenting and so counts from the new parent. The scale is left
// alone; callers that need a certain one set it afterwards.
void Reparent(engine::GameObject* go, engine::Transform* parent, engine::Vector3 local) {
  if (!go || !parent) return;
  go->transform()->SetParent(parent, false);
  go->transform()->SetLocalPosition(local);
  go->transform()->SetLocalRotation(engine::Quaternion::identity());
}
}  // namespace

void FreeFlightPlayerModelManager::Fields(engine::Archive& ar) {
  ar("head", head);
  ar("dominantHand", dominantHand);
  ar("playerModel", playerModel);
  ar("broomObject", broomObject);
  ar("broomEffect", broomEffect);
  ar("broomEffectPositionOffset", broomEffectPositionOffset);
  ar("offset", offset);
  ar("EmoteObject", EmoteObject);
  ar("emorteObjectParent", emorteObjectParent);
  ar("emortObjectOffsetPosition", emortObjectOffsetPosition);
  ar("avatarBody", avatarBody);
  ar("avatarHair", avatarHair);
  ar("avatarBodyMeshRenderer", avatarBodyMeshRenderer);
  ar("avatarHeadMeshRenderer", avatarHeadMeshRenderer);
  ar("avatarHairMeshRenderer", avatarHairMeshRenderer);
  ar("headTrandform", headTrandform);
  ar("avatarBodyMaterial_Gretholde", avatarBodyMaterial_Gretholde);
  ar("broomPositions", broomPositions);
  ar("broomPositionOffset", broomPositionOffset);
  ar("namePlatePosition", namePlatePosition);
  ar("broomEnergyEffectManager", broomEnergyEffectManager);
  ar("tailLine", tailLine);
}

// Without a network view this is false, so such an object takes the remote role.
bool FreeFlightPlayerModelManager::IsMine() const {
  auto* view = GetComponent<engine::NetworkView>();
  return view && view->IsMine();
}

int FreeFlightPlayerModelManager::OwnerActor() const {
  auto* view = GetComponent<engine::NetworkView>();
  return view ? view->ownerActorNr() : 0;
}

engine::Vector3 FreeFlightPlayerModelManager::BroomOffsetFor(int body) {
  return body == 0 ? engine::Vector3{0, 0.04f, 0.09f} : engine::Vector3{0, 0.08f, 0.09f};
}

// Turns avatar bytes into six usable values: body, hair, skin, then the hair's red, green and
// blue. A wrong length discards them all and gives zeros, while a bad number is replaced alone:
// {1, 9, 0, 255, 0, 0} becomes {1, 0, 0, 255, 0, 0}. Each finding overwrites the text in problem,
// so the last one is what the caller reads.
std::array<uint8_t, 6> FreeFlightPlayerModelManager::CheckedAvatar(const std::vector<uint8_t>& bytes, size_t skins,
                                                                  std::string* problem) {
  std::array<uint8_t, 6> a{};
  if (bytes.size() != a.size()) {
    if (problem) *problem = "\"Ava\" of " + std::to_string(bytes.size()) + " bytes, not 6: the first avatar is shown";
    return a;
  }
  std::copy(bytes.begin(), bytes.end(), a.begin());
  if (a[0] != kSpecialBody && a[0] >= kBodies) {
    if (problem) *problem = "unknown body " + std::to_string(a[0]) + ": body 0";
    a[0] = 0;
  }
  if (a[1] >= kHairs) {
    if (problem) *problem = "unknown hair " + std::to_string(a[1]) + ": hair 0";
    a[1] = 0;
  }
  // With no skins bound there is no range to check against, and the number stays. SetAvatarModel
  // then finds no skin name and leaves the materials as they are.
  if (skins > 0 && a[2] >= skins) {
    if (problem) *problem = "unknown skin " + std::to_string(a[2]) + ": skin 0";
    a[2] = 0;
  }
  return a;
}

void FreeFlightPlayerModelManager::Start() {
  inputManager = GameInstance::InputManager().get();
  isEmote = false;
  // Update returns at once while this is false, so no frame works on a half-built avatar.
  isHairColorSet = false;
  EmoteObjectDeactive();
  player = engine::NetworkService::LocalPlayer();
  if (broomObject) raceBroomChanger = broomObject->GetComponent<RaceBroomChanger>();
  if (engine::GameObject* bm = engine::GameObject::Find("MultiPlayBattleBulletManager")) {
    multiPlayBattleBulletManager = bm->GetComponent<MultiPlayBattleBulletManager>();
    // The battle manager is looked for on the bullet manager's parent, so the two objects must
    // keep that arrangement in the scene.
    if (bm->transform()->parent()) multiPlayBattleManager = bm->transform()->parent()->gameObject()->GetComponent<MultiPlayBattleManager>();
  }
  auto* view = GetComponent<engine::NetworkView>();
  const int owner = OwnerActor();
  startedOwner_ = owner;
  startedMine_ = IsMine();
  const std::optional<engine::NetworkPlayer> ownerPlayer = engine::NetworkService::Player(owner);

  if (IsMine()) {
    // The own player looks out from this avatar's head, so the model and the first object in the
    // hand are switched off. The broom effect moves to the dummy broom in the scene.
    if (playerModel) playerModel->gameObject()->SetActive(false);
    if (dominantHand && dominantHand->childCount() > 0) dominantHand->GetChild(0)->gameObject()->SetActive(false);
    if (engine::GameObject* dummy = engine::GameObject::FindWithTag("Broom/DummyBroom"))
      Reparent(broomEffect.get(), dummy->transform(), broomEffectPositionOffset);
    if (SaveDataManager* save = GameInstance::SaveDataManager()) {
      std::string problem;
      avatarData = CheckedAvatar(save->GetAvatarSelectData(), avatarBodyMaterial_Gretholde.size(), &problem);
    }
    // This is all that the own copy takes from its avatar data during Start. SetAvatarModel is not
    // called, as the model is hidden.
    const engine::Vector3 o = BroomOffsetFor(avatarData[0]);
    if (RaceBroomChanger* rbc = raceBroomChanger.get()) rbc->Init(false, o.x, o.y, o.z);
    if (engine::GameObject* m = engine::GameObject::Find("PF_FreeFlightSceneManager")) {
      freeFlightSceneManager = m->GetComponent<FreeFlightSceneManager>();
      if (FreeFlightSceneManager* room = freeFlightSceneManager.get()) room->freeFlightPlayerModel = gameObject();
    }
    if (engine::GameObject* ui = engine::GameObject::Find("MagicItemUI")) {
      Reparent(emorteObjectParent.get(), ui->transform(), {0, 0, 0});
    } else {
      engine::Debug::LogWarning("FreeFlightPlayerModelManager: no \"MagicItemUI\" for the own emote icons");
    }
    if (MultiPlayBattleBulletManager* bm = multiPlayBattleBulletManager.get()) bm->freeFlightPlayerModelManager = this;
    if (engine::Application::IsDebugBuild()) f5_ = engine::Keyboard::Claim(engine::KeyCode::F5);
    // SetAvatarModel normally sets this flag. The own copy skips that method and has to release
    // Update itself.
    isHairColorSet = true;
  } else {
    // One avatar per player: a second copy for the same owner is a peer's mistake.
    for (auto* other : engine::FindObjectsOfType<FreeFlightPlayerModelManager>()) {
      // Only a copy that has finished Start holds the place, so the later one gives way. A copy
      // already due for destruction does not count, which lets a replacement in.
      if (other == this || !other->started_ || other->OwnerActor() != owner || other->IsDestroyRequested()) continue;
      engine::Debug::LogWarning("a second avatar of actor " + std::to_string(owner) + " (view " +
                                std::to_string(view ? view->viewID() : 0) + "): destroyed");
      // The return leaves started_ false, so OnDestroy does nothing for this copy. Otherwise it
      // would clear the bullet slot that the first copy still uses.
      engine::Object::Destroy(gameObject());
      return;
    }
    // An owner that can't be found gives an empty player, and the defaults below then apply to
    // each property.
    const engine::NetworkPlayer ownerInfo = ownerPlayer.value_or(engine::NetworkPlayer{});
    TakeNamePlate(ownerInfo);
    if (engine::GameObject* list = engine::GameObject::Find("PF_MultiPlayerNameList")) {
      multiPlayerNameList = list->GetComponent<MultiPlayerNameList>();
      if (MultiPlayerNameList* l = multiPlayerNameList.get()) l->UpdatePlayerName();
    }
    if (playerModel) playerModel->gameObject()->SetActive(true);
    std::string problem;
    const auto ava = ownerInfo.Get<net::Bytes>("Ava");
    // A missing "Ava" becomes an empty array, which fails the length check and so gives body 0,
    // hair 0 and black hair colour, with a warning.
    avatarData = CheckedAvatar(ava.value_or(net::Bytes{}), avatarBodyMaterial_Gretholde.size(), &problem);
    if (!problem.empty()) engine::Debug::LogWarning("actor " + std::to_string(owner) + ": " + problem);
    SetAvatarModel();
    const engine::Vector3 o = BroomOffsetFor(avatarData[0]);
    // A peer's number is limited before use: 300 becomes 255, and a missing one becomes 0.
    const int broom = std::clamp(ownerInfo.Get<int32_t>("Broom").value_or(0), 0, 255);
    if (RaceBroomChanger* rbc = raceBroomChanger.get()) rbc->MultiInit(broom, o.x, o.y, o.z);
    if (MultiPlayerNameList* l = multiPlayerNameList.get()) l->AddPlayer(ownerInfo);
  }
  // Both roles continue from here, so the trail and the backer effect are set up for the own broom
  // too.
  const engine::NetworkPlayer ownerInfo = ownerPlayer.value_or(engine::NetworkPlayer{});
  myTrajectoryColor = std::clamp(ownerInfo.Get<int32_t>("TrajectoryColor").value_or(0), 0, kBackerColour);
  const bool backer = ownerInfo.Get<int32_t>("Backer").value_or(0) == 1;
  if (backer) {
    if (BroomEnergyEffectManager* e = broomEnergyEffectManager.get()) e->BackerMode();
  }
  // A backer's trail takes kBackerColour whatever colour the properties name; myTrajectoryColor
  // still keeps the named one.
  if (TailLine* trail = tailLine.get()) trail->InitParticle(backer ? kBackerColour : myTrajectoryColor);
  // Set last, because the search for second copies and OnDestroy both take it to mean a completed
  // Start.
  started_ = true;
}

void FreeFlightPlayerModelManager::TakeNamePlate(const engine::NetworkPlayer& owner) {
  engine::GameObject* pool = engine::GameObject::FindWithTag("MultiPlay/NamePlates");
  if (!pool) {
    engine::Debug::LogError("no object tagged \"MultiPlay/NamePlates\": actor " + std::to_string(owner.actorNumber) + " has no plate");
    return;
  }
  // Kept before the empty check, and needed later by ReturnNamePlate to know where the plate goes
  // back.
  namePlates = pool->transform();
  if (pool->transform()->childCount() == 0) {
    engine::Debug::LogWarning("the name-plate pool is empty: actor " + std::to_string(owner.actorNumber) + " shows no plate");
    return;
  }
  // The first child is the next free plate. Unparenting it below takes it out of the pool, so the
  // next avatar finds another one there.
  myNamePlate = pool->transform()->GetChild(0)->gameObject();
  // The plate hangs at the avatar's plate point but stays out of the avatar's hierarchy, so
  // that the copy's destruction (its owner gone) can still give it back to the pool.
  myNamePlate->transform()->SetParent(nullptr, false);
  FollowPlatePoint();
  NameCandidateManager* plate = nullptr;
  // The component that shows the name sits on the plate's first child, not on the plate itself.
  if (myNamePlate->transform()->childCount() > 0)
    plate = myNamePlate->transform()->GetChild(0)->gameObject()->GetComponent<NameCandidateManager>();
  if (plate) plate->ShowPlayer(owner);
}

// Copies the world pose and scale of the plate point, or of the avatar itself if none is bound.
// The plate has no parent, so the local scale set here is also its world scale. The own copy never
// takes a plate and leaves at the null check.
void FreeFlightPlayerModelManager::FollowPlatePoint() {
  engine::GameObject* plate = myNamePlate.get();
  engine::Transform* point = namePlatePosition ? namePlatePosition.get() : transform();
  if (!plate) return;
  plate->transform()->SetPositionAndRotation(point->position(), point->rotation());
  plate->transform()->SetLocalScale(point->lossyScale());
}

// Done after Update has moved the model, so the plate does not trail one frame behind it.
void FreeFlightPlayerModelManager::LateUpdate() { FollowPlatePoint(); }

void FreeFlightPlayerModelManager::SetAvatar(const std::vector<uint8_t>& avatar) {
  std::string problem;
  avatarData = CheckedAvatar(avatar, avatarBodyMaterial_Gretholde.size(), &problem);
  if (!problem.empty()) engine::Debug::LogWarning(problem);
  SetAvatarModel();
}

// Builds the visible avatar from avatarData, which must have passed CheckedAvatar. Bodies and
// hairs that were not chosen are destroyed and not just hidden, so the choice is one-way for this
// copy.
void FreeFlightPlayerModelManager::SetAvatarModel() {
  const int b = avatarData[0], h = avatarData[1], s = avatarData[2];
  engine::Debug::Log("body: " + std::to_string(b) + " hair: " + std::to_string(h) + " skin: " + std::to_string(s));
  const int slot = b == kSpecialBody ? 3 : b;
  for (int i = 0; i < static_cast<int>(avatarBody.size()); ++i) {
    if (i == slot) {
      if (auto* body = At(avatarBody, i)) {
        body->SetActive(true);
        // PlayEmote triggers this animator, so it has to come from the body that stays.
        if (auto* a = body->GetComponentInChildren<engine::Animator>(true)) animator = a;
      }
    } else if (auto* body = At(avatarBody, i)) {
      engine::Object::Destroy(body);
    }
  }
  // Null if the slot has no mount; the broom and its effect then stay where they are.
  engine::Transform* mount = At(broomPositions, slot);
  const engine::Vector3 mountOffset = slot < static_cast<int>(broomPositionOffset.size()) ? broomPositionOffset[slot] : engine::Vector3{};
  Reparent(broomEffect.get(), mount, {0, -0.3f, -1.25f});
  if (broomObject && mount) {
    Reparent(broomObject.get(), mount, mountOffset);
    // The checked body number keeps slot between 0 and 3, inside the four scales. Body 1, for
    // example, gets 2.2 on all axes.
    const float k = kBroomScales[slot];
    broomObject->transform()->SetLocalScale({k, k, k});
  }
  // The special body uses none of the separate hairs, so all of them go. The early return also
  // skips the skin, head and hair colour steps.
  if (slot == 3) {
    engine::Debug::Log("Special Avater");
    if (emorteObjectParent) emorteObjectParent->transform()->SetLocalPosition(emortObjectOffsetPosition);
    for (int i = 0; i < static_cast<int>(avatarHair.size()); ++i)
      if (auto* hair = At(avatarHair, i)) engine::Object::Destroy(hair);
    // Needed here as well, because the return skips the assignment at the end and Update would
    // never start.
    isHairColorSet = true;
    return;
  }
  const std::string skin = s < static_cast<int>(avatarBodyMaterial_Gretholde.size()) ? avatarBodyMaterial_Gretholde[s] : "";
  if (auto* r = At(avatarBodyMeshRenderer, b); r && !skin.empty()) {
    auto ms = r->sharedMaterials();
    // The body wears its skin as the second material. The list is lengthened if need be so that
    // index 1 exists, and the first material is kept.
    if (ms.size() < 2) ms.resize(2);
    ms[1] = std::make_shared<engine::Material>(skin);
    r->SetSharedMaterials(ms);
  }
  // The emote icons hang on the chosen body's head bone and so move with it. The offset is set
  // after the parenting, since it is measured from that bone.
  if (auto* bone = At(headTrandform, b); bone && emorteObjectParent) emorteObjectParent->transform()->SetParent(bone, false);
  if (emorteObjectParent) emorteObjectParent->transform()->SetLocalPosition(emortObjectOffsetPosition);
  for (int i = 0; i < static_cast<int>(avatarHair.size()); ++i) {
    auto* hair = At(avatarHair, i);
    if (!hair) continue;
    if (i == h) hair->SetActive(true);
    else engine::Object::Destroy(hair);
  }
  // Hair 3 has no head mesh of its own: it wears hair 2's.
  if (auto* from = At(avatarHeadMeshRenderer, h == 3 ? 2 : h)) {
    // On the head the skin is the first material, unlike on the body. For hair 3 the list is read
    // from renderer 2 but written to renderer 3.
    auto ms = from->sharedMaterials();
    if (ms.empty()) ms.resize(1);
    if (!skin.empty()) ms[0] = std::make_shared<engine::Material>(skin);
    if (auto* to = At(avatarHeadMeshRenderer, h)) to->SetSharedMaterials(ms);
  }
  // Bytes 0 to 255 become 0 to 1, so a red of 100 gives about 0.39. The colour is always opaque.
  hairColor = {avatarData[3] / 255.0f, avatarData[4] / 255.0f, avatarData[5] / 255.0f, 1.0f};
  SetHairColor();
  isHairColorSet = true;
}

// Colours the renderer at the chosen hair's number, so hairColor and avatarData must both be set
// beforehand.
void FreeFlightPlayerModelManager::SetHairColor() {
  if (auto* r = At(avatarHairMeshRenderer, avatarData[1])) {
    if (auto m = r->material()) m->SetColor("_MainColor", hairColor);
  }
}

void FreeFlightPlayerModelManager::EmoteObjectDeactive() {
  for (auto& icon : EmoteObject)
    if (icon) icon->SetActive(false);
}

void FreeFlightPlayerModelManager::Update() {
  if (!isHairColorSet) return;
  if (IsMine()) {
    // The own copy writes the head's pose from the camera. A remote copy only reads it, below, and
    // lets the model follow.
    if (InputManager* input = inputManager.get(); input && head && input->cameraTransform) {
      head->SetPosition(input->cameraTransform->position());
      head->SetRotation(input->cameraTransform->rotation());
    }
    // While an emote is showing, the buttons are not read, so the own player can't start another
    // until the timer has run out.
    if (isEmote) EmoteTimer();
    else EmoteButtons();
  } else {
    if (isEmote) EmoteTimer();
    if (playerModel && head) {
      const engine::Vector3 p = head->position() + offset;
      playerModel->SetPosition(p);
      // The model faces the way it moves. Below the threshold the last rotation is kept, so small
      // jitters while hovering do not spin it. prePosition is renewed on each pass, so the
      // distance is that of one update and not a sum.
      const engine::Vector3 moved = p - prePosition;
      if (moved.sqrMagnitude() > kMovedSq)
        targetQuat = engine::Quaternion::Slerp(playerModel->rotation(), engine::Quaternion::LookRotation(moved.normalized()), kTurnFactor);
      playerModel->SetRotation(targetQuat);
      prePosition = p;
    }
  }
  if (engine::Application::IsDebugBuild()) DebugKeys();
}

void FreeFlightPlayerModelManager::DebugKeys() {
  using engine::KeyCode;
  using engine::Keyboard;
  if (Keyboard::GetKeyDown(KeyCode::F11))
    if (SaveDataManager* save = GameInstance::SaveDataManager()) SetAvatar(save->GetAvatarSelectData());
  // The keys run backwards: F8 plays emote 0 and F5 plays emote 3.
  const KeyCode emoteKeys[] = {KeyCode::F8, KeyCode::F7, KeyCode::F6, KeyCode::F5};
  for (int i = 0; i < kEmotes; ++i)
    if (Keyboard::GetKeyDown(emoteKeys[i])) PlayEmote(i);
  const KeyCode avatarKeys[] = {KeyCode::Alpha0, KeyCode::Alpha1, KeyCode::Alpha2};
  // Same layout as "Ava": the first entry is body 0, hair 0, skin 0 with dark red hair.
  const std::vector<uint8_t> tests[] = {{0, 0, 0, 100, 0, 0}, {1, 1, 1, 0, 1, 0}, {2, 2, 2, 0, 0, 255}};
  for (int i = 0; i < 3; ++i)
    if (Keyboard::GetKeyDown(avatarKeys[i])) SetAvatar(tests[i]);
}

// Adds up frame time and clears the icons once kEmoteSeconds is passed. The counter goes back to
// zero only here, so an emote that replaces a running one shares its remaining time.
void FreeFlightPlayerModelManager::EmoteTimer() {
  emoteTimeCounter += engine::Time::deltaTime();
  if (emoteTimeCounter <= kEmoteSeconds) return;
  EmoteObjectDeactive();
  isEmote = false;
  emoteTimeCounter = 0;
}

// The own copy shows only the icon, since its model is hidden; the other clients play the
// animation as well through PlayEmote. The icons are already off here, because Update comes this
// way only when no emote is running.
void FreeFlightPlayerModelManager::EmoteButtons() {
  InputManager* in = inputManager.get();
  if (!in) return;
  const bool pressed[kEmotes] = {in->rightHandButtonOneDown, in->rightHandButtonTwoDown, in->leftHandButtonOneDown,
                                 in->leftHandButtonTwoDown};
  for (int i = 0; i < kEmotes; ++i) {
    if (!pressed[i]) continue;
    SendCall("PlayEmote", {int32_t{i}});
    if (auto* icon = At(EmoteObject, i)) icon->SetActive(true);
    isEmote = true;
    engine::Debug::Log("emote sent: " + std::to_string(i));
  }
}

// The call goes to the other clients only, so each sender does its own local part itself. Without
// a view nothing is sent.
void FreeFlightPlayerModelManager::SendCall(const char* method, std::vector<net::Value> args) {
  if (auto* view = GetComponent<engine::NetworkView>()) view->RPC(kComponent, method, net::RpcTarget::Others, std::move(args));
}

// Checks a call before acting on it. False means that the method is not one of this component's; a
// call that is recognised but dropped still returns true.
bool FreeFlightPlayerModelManager::OnNetworkCall(std::string_view method, const std::vector<net::Value>& args,
                                                 const engine::NetworkCallInfo& info) {
  const bool known = method == "PlayEmote" || method == "BulletShoot" || method == "ReturnNamePlate" ||
                     method == "ResetBulletStatus" || method == "SetBulletStatus";
  if (!known) return false;
  const int owner = OwnerActor();
  // An avatar obeys its owner alone: on actor 3's avatar a call from actor 5 is dropped. Calls
  // made locally are exempt.
  if (!info.local && info.sender != owner) {
    engine::Debug::LogWarning("call " + std::string(method) + " on the avatar of actor " + std::to_string(owner) + " from actor " +
                              std::to_string(info.sender) + ": dropped");
    return true;
  }
  auto refuse = [&](const char* why) {
    engine::Debug::LogWarning("call " + std::string(method) + " from actor " + std::to_string(info.sender) + ": " + why + ", dropped");
    return true;
  };
  if (method == "PlayEmote") {
    const auto* i = Arg<int32_t>(args, 0);
    // Only the type and the count are checked here; PlayEmote itself copes with a number outside
    // the emotes.
    if (!i || args.size() != 1) return refuse("not one int");
    PlayEmote(*i);
  } else if (method == "BulletShoot") {
    const auto* pos = Arg<net::Vec3Array>(args, 0);
    const auto* vec = Arg<net::Vec3Array>(args, 1);
    const auto* num = Arg<int32_t>(args, 2);
    const auto* size = Arg<float>(args, 3);
    const auto* count = Arg<int32_t>(args, 4);
    if (!pos || !vec || !num || !size || !count || args.size() != 5) return refuse("not (positions, velocities, int, float, int)");
    BulletShoot(ToVectors(*pos), ToVectors(*vec), *num, *size, *count, info.sender);
  } else if (method == "ReturnNamePlate") {
    ReturnNamePlate();
  } else if (method == "ResetBulletStatus") {
    // Only the sender's own slot goes, whatever number the call names.
    ResetBulletStatus(info.sender);
  } else {
    // Argument 0 is not read, as the slot is taken from the sender. Infinite or NaN values are
    // refused before they reach the battle manager, and the count is brought into range, so 0
    // becomes 1.
    const auto* speed = Arg<float>(args, 1);
    const auto* size = Arg<float>(args, 2);
    const auto* count = Arg<int32_t>(args, 3);
    if (!speed || !size || !count || !std::isfinite(*speed) || !std::isfinite(*size)) return refuse("not (int, float, float, int)");
    SetBulletStatus(info.sender, *speed, *size, std::clamp(*count, 1, MultiPlayBattleBulletManager::kVolleyMax));
  }
  return true;
}

// Clears the icons first, so that one shows at a time. A number outside the range, such as 9,
// shows nothing but still starts the timer, which then resets the state as usual.
void FreeFlightPlayerModelManager::PlayEmote(int i) {
  EmoteObjectDeactive();
  if (i >= 0 && i < kEmotes) {
    if (auto* a = animator.get()) a->SetTrigger(kEmoteTriggers[static_cast<size_t>(i)]);
    if (auto* icon = At(EmoteObject, i)) icon->SetActive(true);
    engine::Debug::Log("emote " + std::to_string(i) + " of actor " + std::to_string(OwnerActor()));
  }
  emoteNum = i;
  isEmote = true;
  ++emotesPlayed;
}

int FreeFlightPlayerModelManager::BulletShoot(const std::vector<engine::Vector3>& pos, const std::vector<engine::Vector3>& vec,
                                              int num, float size, int numOfBullet, int sender) {
  MultiPlayBattleBulletManager* bm = multiPlayBattleBulletManager.get();
  // Without a bullet manager in the scene the shot is ignored and the result is 0.
  return bm ? bm->OtherPlayerFireBullet(pos, vec, num, size, numOfBullet, sender) : 0;
}

// Clearing myNamePlate makes a second call do nothing, which happens when the owner's leave call
// is followed by OnDestroy. It also stops FollowPlatePoint from moving a plate that is back in the
// pool. The scale is reset because following the plate point had overwritten it.
void FreeFlightPlayerModelManager::ReturnNamePlate() {
  if (!myNamePlate || !namePlates) return;
  Reparent(myNamePlate.get(), namePlates.get(), {0, 0, 0});
  myNamePlate->transform()->SetLocalScale({1, 1, 1});
  myNamePlate = {};
  engine::Debug::Log("Return NamePlate");
}

void FreeFlightPlayerModelManager::ResetBulletStatus(int playerNum) {
  if (MultiPlayBattleManager* m = multiPlayBattleManager.get()) m->ExitOtherPlayer(playerNum);
}

void FreeFlightPlayerModelManager::SetBulletStatus(int playerNum, float speed, float size, int numOfBullet) {
  if (MultiPlayBattleManager* m = multiPlayBattleManager.get()) m->FirstFire(playerNum, speed, size, numOfBullet);
}

void FreeFlightPlayerModelManager::FireBullet(const std::vector<engine::Vector3>& pos, const std::vector<engine::Vector3>& vec,
                                              float, float size, int numOfBullet) {
  const size_t n = static_cast<size_t>(std::clamp(numOfBullet, 0, MultiPlayBattleBulletManager::kVolleyMax));
  // The order and types must match what OnNetworkCall checks for BulletShoot: two arrays, int,
  // float, int. The explicit int32_t conversions keep the values in the type that is looked for
  // there. Both arrays and the count are capped at kVolleyMax.
  SendCall("BulletShoot", {ToWire(pos, MultiPlayBattleBulletManager::kVolleyMax), ToWire(vec, MultiPlayBattleBulletManager::kVolleyMax),
                           int32_t{engine::NetworkService::LocalActorNumber()}, size, static_cast<int32_t>(n)});
}

// Meant for the own copy while it is still in the room, since the other clients accept these calls
// only from the owner. They give back the plate and clear the bullet slot; the trajectory colour
// and the own bullets are dealt with locally.
void FreeFlightPlayerModelManager::ExitPlayer() {
  SendCall("ReturnNamePlate", {});
  NetworkRoomManager::ReleaseTrajectoryColor();
  if (MultiPlayBattleBulletManager* bm = multiPlayBattleBulletManager.get()) bm->GameEnd();
  SendCall("ResetBulletStatus", {int32_t{engine::NetworkService::LocalActorNumber()}});
}

void FreeFlightPlayerModelManager::OnDestroy() {
  // The view goes with the object: what it said at the start counts.
  if (!started_ || startedMine_) return;
  // The owner is gone (or dropped out without its leave calls): its plate, list entry and
  // bullet slot go with the copy.
  if (engine::NetworkService::InRoom()) ReturnNamePlate();
  // Uses the actor number noted in Start, because OwnerActor would give 0 without the view.
  ResetBulletStatus(startedOwner_);
  if (MultiPlayerNameList* l = multiPlayerNameList.get()) l->UpdatePlayerName();
}
