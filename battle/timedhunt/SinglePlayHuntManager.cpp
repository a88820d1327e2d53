/*
 * Runs the timed hunt from scene set-up to the result panel. Init finds the scene's objects and
 * hands the player, the ghosts and the markers on to the weapons, so its steps depend on their
 * order. SceneStart then starts the countdown routine and opens Update, which counts timeLimit
 * down and calls GameEnd at zero. The peers are steered through their isGameStart and isGameEnd
 * flags, and KillGhost gathers the score that GameEnd prints. A missing scene object is logged and
 * its step skipped, so every later use tests its handle first.
 */
#include "battle/timedhunt/SinglePlayHuntManager.h"

#include "battle/core/BattleSkillTotalling.h"
#include "battle/timedhunt/SinglePlayHuntAutoAimBulletManager.h"
#include "battle/timedhunt/SinglePlayHuntBulletManager.h"
#include "battle/timedhunt/SinglePlayHuntHomingBulletManager.h"
#include "battle/timedhunt/SinglePlayHuntLockOnMarkerManager.h"
#include "battle/timedhunt/SinglePlayHuntMagicBroomMove.h"
#include "core/masterdata/BattleSkill.h"
#include "core/masterdata/MasterData.h"
#include "core/sceneflow/GameInstance.h"
#include "core/state/BroomSettingStatusManager.h"
#include "core/util/Util.h"
#include "engine/Find.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/TextMesh.h"
#include "flight/magic/MagicGageManager.h"
#include "flight/respawn/PlayerStatus.h"

using engine::Debug;
using engine::GameObject;

namespace {

void Missing(const std::string& what) {
  Debug::LogWarning("SinglePlayHuntManager: " + what + " is missing in the scene; that step is skipped");
}

// Exact comparison works for the float too, because -1 has an exact binary form.
bool Changes(float v) { return v != -1.0f; }
bool Changes(int v) { return v != -1; }

}  // namespace

// Init runs in full before the one-frame wait, so the peers are wired when this task completes.
engine::Task<> SinglePlayHuntManager::SceneInit() {
  Init();
  if (engine::Camera* camera = engine::Camera::main()) camera->farClipPlane = kCameraFarClip;
  co_await engine::NextFrame{};
}

// isInit lets Update count at once, so the countdown is part of the time limit: of the default 60
// seconds about 58 are left once the weapons start.
void SinglePlayHuntManager::SceneStart() {
  GameStart();
  isInit = true;
}

void SinglePlayHuntManager::Dispose() {
  if (debugPanel) engine::Object::Destroy(debugPanel.get());
}

void SinglePlayHuntManager::Init() {
  // 1. The panel in front of the camera.
  debugPanel = GameObject::Find(kDebugPanelName);
  engine::Camera* camera = engine::Camera::main();
  if (debugPanel && camera) {
    // The parent is set first because the values after it are relative to the camera: 8 units
    // ahead and unturned.
    engine::Transform* t = debugPanel->transform();
    t->SetParent(camera->transform());
    t->SetLocalPosition({0, 0, 8});
    t->SetLocalScale({0.02f, 0.02f, 1});
    t->SetLocalRotation(engine::Quaternion::identity());
  } else {
    // When both are missing, only the panel is named.
    Missing(debugPanel ? "the main camera" : "\"DebugPanel\"");
  }

  // 2. The player, frozen; the broom mover; the voice board out of sight.
  player = GameObject::FindWithTag(kPlayerTag);
  if (player) {
    playerStatus = player->GetComponent<PlayerStatus>();
    magicGageManager = player->GetComponent<MagicGageManager>();
    // Nothing in this class clears this flag again; the hunt moves by the broom mover instead.
    if (playerStatus) playerStatus->isForcedStop = true;
  } else {
    Missing("the object tagged \"Player\"");
  }
  singlePlayHuntMagicBroomMove = engine::FindObjectOfType<SinglePlayHuntMagicBroomMove>();
  if (singlePlayHuntMagicBroomMove) singlePlayHuntMagicBroomMove->Init();
  else Missing("SinglePlayHuntMagicBroomMove");
  if (GameObject* voice = GameObject::Find(kVoiceUIName)) voice->transform()->SetPosition({9999, 9999, 9999});

  // 3. The start position.
  if (GameObject* start = GameObject::Find(kStartPositionName)) {
    // Needs the player found in step 2; without one the start position is left unused.
    if (player) player->transform()->SetPositionAndRotation(start->transform()->position(), start->transform()->rotation());
  } else {
    Missing("\"PF_PlayerStartPosition\"");
  }

  // 4. The ghosts.
  ghostManager = engine::FindObjectOfType<SinglePlayHuntGhostManager>();
  if (ghostManager) {
    // The list is copied after the manager's Init, so entries added there later don't appear here.
    // The two record arrays are held by pointer instead: they show later changes, but are valid
    // only while the ghost manager lives.
    ghostManager->Init(this, player.get());
    allGhostList = ghostManager->allGhostList;
    ghostNormalStructArray = &ghostManager->ghostNormalStructArray;
    ghostSeekerStructArray = &ghostManager->ghostSeekerStructArray;
  } else {
    Missing("SinglePlayHuntGhostManager");
  }

  // 5. The weapons: plain bullets, markers, then the chosen lock-on weapon.
  bulletManager = engine::FindObjectOfType<SinglePlayHuntBulletManager>();
  if (bulletManager) bulletManager->Init(this, ghostManager.get(), magicGageManager.get());
  else Missing("SinglePlayHuntBulletManager");
  lockOnMarkerManager = engine::FindObjectOfType<SinglePlayHuntLockOnMarkerManager>();
  // Comes before the lock-on weapon, which is given this handle in its own Init.
  if (lockOnMarkerManager) lockOnMarkerManager->Init(player.get(), this, ghostManager.get());
  else Missing("SinglePlayHuntLockOnMarkerManager");
  // Only the chosen weapon is looked up, so the other handle stays empty. Any value but HOMING
  // selects auto-aim, and the two flag setters below branch the same way.
  if (selectMagic == Magic::HOMING) {
    homingBulletManager = engine::FindObjectOfType<SinglePlayHuntHomingBulletManager>();
    if (homingBulletManager)
      homingBulletManager->Init(this, ghostManager.get(), magicGageManager.get(), allGhostList, lockOnMarkerManager.get());
    else Missing("SinglePlayHuntHomingBulletManager");
  } else {
    autoAimBulletManager = engine::FindObjectOfType<SinglePlayHuntAutoAimBulletManager>();
    if (autoAimBulletManager)
      autoAimBulletManager->Init(this, ghostManager.get(), magicGageManager.get(), allGhostList,
                                 lockOnMarkerManager.get());
    else Missing("SinglePlayHuntAutoAimBulletManager");
  }

  // 6. The plain bullets' values from the equipped skills.
  SetBulletParameter();
}

// Must follow the lookup of bulletManager, which receives the values. Without one,
// bulletParameterList is still filled and the results logged.
void SinglePlayHuntManager::SetBulletParameter() {
  std::vector<std::int32_t> ids;
  if (BroomSettingStatusManager* broomSet = GameInstance::BroomSettingStatusManager())
    ids = BattleSkillTotalling::EquippedSkillIds(broomSet->GetEquipedAccessoryStatusList(true), kSkillLogPrefix);
  // A table set on the component takes precedence over the master data.
  const BattleSkill& rows = battleSkill ? *battleSkill : MasterData::Instance().battleSkill;
  bulletParameterList.clear();
  for (std::size_t i : BattleSkillTotalling::MatchRowIndices(rows, ids))
    bulletParameterList.push_back({rows.skill_id[i], rows.bulletSpeed[i], rows.bulletSize[i],
                                   rows.bulletFireInterval[i], rows.numOfBulletFire[i], rows.bulletFireAngle[i]});
  // Starts from the struct's defaults, not from the bullet manager's present values, so a second
  // call doesn't add the speeds twice.
  const PlainBulletValues v = ApplyBulletParameters(PlainBulletValues{}, bulletParameterList);
  if (!bulletManager) return;
  bulletManager->bulletSpeed = v.bulletSpeed;
  bulletManager->bulletSize = v.bulletSize;
  bulletManager->bulletFireInterval = v.bulletFireInterval;
  bulletManager->numOfBulletFire = v.numOfBulletFire;
  bulletManager->bulletFireAngle = v.bulletFireAngle;
}

// Row order matters for all but the speed. Rows with speeds 10 and 5 and sizes 2 and -1 take the
// speed from 40 to 50 to 55 and the size from 1 to 2, where the second row leaves it.
SinglePlayHuntManager::PlainBulletValues SinglePlayHuntManager::ApplyBulletParameters(
    const PlainBulletValues& start, const std::vector<BulletParameterStruct>& rows) {
  PlainBulletValues v = start;
  for (const BulletParameterStruct& r : rows) {
    if (Changes(r.bulletSpeed)) v.bulletSpeed += r.bulletSpeed;
    if (Changes(r.bulletSize)) v.bulletSize = r.bulletSize;
    if (Changes(r.bulletFireInterval)) v.bulletFireInterval = r.bulletFireInterval;
    if (Changes(r.numOfBulletFire)) v.numOfBulletFire = r.numOfBulletFire;
    if (Changes(r.bulletFireAngle)) v.bulletFireAngle = r.bulletFireAngle;
    // Logs the running values after this row, not the row's own numbers.
    for (const std::string& value :
         {engine::ToText(v.bulletSpeed), engine::ToText(v.bulletSize), engine::ToText(v.bulletFireInterval),
          engine::ToText(v.numOfBulletFire), engine::ToText(v.bulletFireAngle)})
      Debug::Log("あ：" + value);
  }
  return v;
}

void SinglePlayHuntManager::GameStart() { StartRoutine(Countdown()); }

// The broom may move from the first moment, while ghosts, bullets and markers wait for the delay
// to pass.
engine::Task<> SinglePlayHuntManager::Countdown() {
  SetText("START!");
  if (singlePlayHuntMagicBroomMove) singlePlayHuntMagicBroomMove->ToMovable();
  // The delay is given in milliseconds, so 2 seconds become 2000.
  co_await engine::DelayScaled(kCountdownSeconds * 1000.0);
  // A time limit shorter than the delay ends the game during the wait. Going on would hide the
  // result panel and raise the start flags after the end.
  if (isGameEnd) co_return;
  if (debugPanel) debugPanel->SetActive(false);
  SetWeaponsGameStart(true);
}

void SinglePlayHuntManager::SetWeaponsGameStart(bool value) {
  if (ghostManager) ghostManager->isGameStart = value;
  if (bulletManager) bulletManager->isGameStart = value;
  if (lockOnMarkerManager) lockOnMarkerManager->isGameStart = value;
  if (selectMagic == Magic::HOMING) {
    if (homingBulletManager) homingBulletManager->isGameStart = value;
  } else if (autoAimBulletManager) {
    autoAimBulletManager->isGameStart = value;
  }
}

// The start flags stay true; the lock-on weapons' Running() tests both flags, so the end flag
// alone stops them.
void SinglePlayHuntManager::SetWeaponsGameEnd(bool value) {
  if (ghostManager) ghostManager->isGameEnd = value;
  if (bulletManager) bulletManager->isGameEnd = value;
  if (lockOnMarkerManager) lockOnMarkerManager->isGameEnd = value;
  if (selectMagic == Magic::HOMING) {
    if (homingBulletManager) homingBulletManager->isGameEnd = value;
  } else if (autoAimBulletManager) {
    autoAimBulletManager->isGameEnd = value;
  }
}

// timeLimit itself is used up, so it holds the remaining time. isGameEnd closes this method after
// GameEnd, which keeps the result from being written again each frame.
void SinglePlayHuntManager::Update() {
  if (!isInit || isGameEnd) return;
  timeLimit -= engine::Time::deltaTime();
  if (timeLimit <= 0) GameEnd();
}

// The countdown hid the panel, so it is shown again here. SetText replaces "START!" and the
// AddText calls append the results below it.
void SinglePlayHuntManager::GameEnd() {
  if (debugPanel) debugPanel->SetActive(true);
  SetText("END!");
  AddText("得点：" + engine::ToText(score));
  AddText("ノーマルを倒した数：" + engine::ToText(numOfKillForNormalGhost));
  AddText("シーカーを倒した数：" + engine::ToText(numOfKillForSeekerGhost));
  SetWeaponsGameEnd(true);
  if (singlePlayHuntMagicBroomMove) singlePlayHuntMagicBroomMove->ToImmovable();
  isGameEnd = true;
}

void SinglePlayHuntManager::StopPlayer() {
  if (playerStatus) playerStatus->isForcedStop = true;
}

// Any type but SEEKER counts as normal. Three normal ghosts and two seekers give 3 * 100 + 2 * 200
// = 700 points.
void SinglePlayHuntManager::KillGhost(SinglePlayHuntGhostManager::GhostType type) {
  if (type == SinglePlayHuntGhostManager::GhostType::SEEKER) {
    ++numOfKillForSeekerGhost;
    score += kSeekerGhostPoints;
  } else {
    ++numOfKillForNormalGhost;
    score += kNormalGhostPoints;
  }
}

namespace {

// Searches the panel's children on each call and gives null when the panel, the child or its text
// component is missing.
engine::TextMesh* PanelTextMesh(GameObject* panel) {
  GameObject* text = panel ? Util::GetObjectInAllChildren(panel, "Text") : nullptr;
  return text ? text->GetComponent<engine::TextMesh>() : nullptr;
}

}  // namespace

// The log line is written even without a panel. The closing line break lets AddText append
// directly on a new line.
void SinglePlayHuntManager::SetText(const std::string& text) {
  Debug::Log("DebugPanel: " + text);
  if (engine::TextMesh* mesh = PanelTextMesh(debugPanel.get())) mesh->SetText(text + "\n");
}

void SinglePlayHuntManager::AddText(const std::string& text) {
  Debug::Log("DebugPanel: " + text);
  if (engine::TextMesh* mesh = PanelTextMesh(debugPanel.get())) mesh->SetText(mesh->text() + text + "\n");
}

std::string SinglePlayHuntManager::PanelText() const {
  engine::TextMesh* mesh = PanelTextMesh(debugPanel.get());
  return mesh ? mesh->text() : std::string();
}

// timeLimit is also the live countdown, so an archive pass during play meets the remaining time.
void SinglePlayHuntManager::Fields(engine::Archive& ar) {
  ar("selectMagic", selectMagic);
  ar("timeLimit", timeLimit);
}

ENGINE_REGISTER_COMPONENT(SinglePlayHuntManager)
