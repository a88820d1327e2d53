/*
 * Runs the sequence between race set-up and countdown as phases: video, partner's cheer, partner's
 * magic, levitation, a further voice line and the hand-over to the race. Init resolves the scene
 * objects and the mode, StartDirection enters the first phase, and RaceSceneUpdate calls the
 * current phase's step. Steps do their one-time work while isInitThisPhase is false, so it must be
 * cleared before entering a step that uses it. Phases end by timers, voice ends, the dialog's
 * closing or the commentator's callbacks. Those callbacks hold Refs and test them, since the
 * manager may be gone when they fire.
 */
#include "race/opening/PreRaceDirectionManager.h"

#include <algorithm>

#include "core/audio/AudioManager.h"
#include "core/audio/clips/MS_InGame_AC_Enum.h"
#include "core/dialog/MasterSceneDialogManager.h"
#include "core/localize/StringID.h"
#include "core/sceneflow/GameInstance.h"
#include "core/sceneflow/GameManager.h"
#include "core/state/InputManager.h"
#include "engine/Find.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Prefab.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "race/hud/SingleRaceUITop.h"
#include "race/opening/FixedPointCamera.h"
#include "race/opening/LumethCupFireFlower.h"
#include "race/opening/PreRaceDirectionSelector.h"
#include "race/opening/VirtualCameraController.h"
#include "race/racers/SingleRaceCPU.h"
#include "race/racers/SingleRacePartner.h"
#include "race/racers/TandrilLineConnecter.h"
#include "race/voice/InGameVoiceManager.h"

ENGINE_REGISTER_COMPONENT(PreRaceDirectionManager)

using engine::Debug;
using engine::GameObject;
using Phase = PreRaceDirectionManager::DIRECTION_PHASE;

namespace {

constexpr const char* kLog = "PreRaceDirectionManager: ";
constexpr float kSoundVolume = 0.5f;
constexpr float kRiseSeconds = 5.0f;
constexpr float kPartnerTurnDelay = 2.5f;
constexpr float kPartnerTurnSeconds = 4.0f;
constexpr float kSkipHapticSeconds = 0.05f;
// In the player's local space: one unit up and one along its local Z axis.
const engine::Vector3 kDialogOffset{0, 1, 1};

// Tests only the start of the name, so scenes with a suffix after 14 count as well.
bool IsMap14(const std::string& scene) { return scene.rfind("SC_SinglePlayer_Map_14", 0) == 0; }

}  // namespace

void PreRaceDirectionManager::Fields(engine::Archive& ar) {
  ar("playerPartner", playerPartner);
  ar("player", player);
  ar("levitateEffect", levitateEffect);
  ar("ingamePlayerUI", ingamePlayerUI);
  ar("cpu_1", cpu_1);
  ar("cpu_2", cpu_2);
  ar("cpu_3", cpu_3);
  ar("tandrilLineConnecter", tandrilLineConnecter);
  ar("playerPartnerAudioSource", playerPartnerAudioSource);
  ar("masterSceneDM", masterSceneDM);
  ar("lumethCupFireFlower", lumethCupFireFlower);
  ar("partnerPositionOffset", partnerPositionOffset);
  ar("levitateHight", levitateHight);
  ar("timeWhileDirection", timeWhileDirection);
  ar("cpuMoveSpeed", cpuMoveSpeed);
  ar("playerHight", playerHight);
  ar("fireFlowerTime", fireFlowerTime);
}

// The enum's name serves as the scene name. Without a game manager the result is empty, which
// matches no map prefix, so callers fall back to the normal mode and video 0.
std::string PreRaceDirectionManager::ChildSceneName() const {
  GameManager* gm = GameInstance::GameManager();
  return gm ? std::string(engine::EnumName(gm->currentChildSceneType)) : std::string();
}

// Tries the kept reference, then the race manager's, then a scene search. A miss is not
// remembered, so a voice manager that appears later is still found; callers have to handle null.
InGameVoiceManager* PreRaceDirectionManager::VoiceManager() {
  if (!ingameVM.get() && singleRaceSM.get()) ingameVM = singleRaceSM->inGameVoiceManager.get();
  if (!ingameVM.get()) ingameVM = engine::FindObjectOfType<InGameVoiceManager>();
  return ingameVM.get();
}

// Prefers the source set in the scene and otherwise keeps the voice manager's first partner
// source. RaceSceneUpdate takes null as a line that has already ended.
engine::AudioSource* PreRaceDirectionManager::PartnerVoiceSource() {
  if (engine::AudioSource* s = playerPartnerAudioSource.get()) return s;
  if (InGameVoiceManager* vm = VoiceManager(); vm && !vm->partnerAudioSourseArray.empty())
    playerPartnerAudioSource = vm->partnerAudioSourseArray[0].get();
  return playerPartnerAudioSource.get();
}

void PreRaceDirectionManager::PlaySE(int clip) {
  if (AudioManager* a = audioManager.get()) a->PlaySE_2D(AudioContainerType::MasterScene, clip, kSoundVolume);
}

void PreRaceDirectionManager::Init(SingleRaceSceneManager* raceSceneManager,
                                   SingleRaceSceneManager::SingleRaceType raceType, int numOfNPCInThisRace,
                                   bool cup, bool isMultiCameraMode) {
  singleRaceSM = raceSceneManager;
  // Scene settings the master scene cannot hold fall back to what the race set-up found.
  if (raceSceneManager) {
    // Only empty fields are filled, so references set in the scene's data win.
    if (!player.get()) player = raceSceneManager->player.get();
    if (!playerPartner.get() && raceSceneManager->partnerOfPlayer.get())
      playerPartner = raceSceneManager->partnerOfPlayer->gameObject();
    // Slots and racers pair up by index: if cpu_1 is already set, racer 0 is passed over and racer
    // 1 still goes to cpu_2. Fewer than three racers leave the remaining slots as they are.
    engine::Ref<GameObject>* slots[3] = {&cpu_1, &cpu_2, &cpu_3};
    const auto& racers = raceSceneManager->CurrentRaceNPCList.empty() ? raceSceneManager->allNPCList
                                                                       : raceSceneManager->CurrentRaceNPCList;
    for (size_t i = 0; i < 3 && i < racers.size(); ++i)
      if (!slots[i]->get() && racers[i].get()) *slots[i] = racers[i]->gameObject();
    if (!ingamePlayerUI.get() && raceSceneManager->raceUITop.get())
      ingamePlayerUI = raceSceneManager->raceUITop->gameObject();
  }
  if (!masterSceneDM.get()) masterSceneDM = engine::FindObjectOfType<MasterSceneDialogManager>(true);
  if (MasterSceneDialogManager* dm = masterSceneDM.get()) dm->Init();
  else Debug::LogWarning(std::string(kLog) + "no master-scene dialog manager");
  audioManager = GameInstance::AudioManager();
  if (playerPartner.get())
    if (auto* p = playerPartner->GetComponent<SingleRacePartner>()) partnerAnimator = p->animator.get();
  playerStartPosition = GameObject::Find(kStartPositionName);
  if (!playerStartPosition.get()) Debug::LogWarning(std::string(kLog) + "no " + kStartPositionName);
  isStage14Mode = IsMap14(ChildSceneName());
  directionMode = isStage14Mode ? DIRECTION_MODE::NO_DIRECTION : DIRECTION_MODE::PLAY_VIDEO;
  singleRaceType = raceType;
  isLumethCup = cup;
  if (engine::Animator* a = partnerAnimator.get()) a->SetBool("isFlying", false);
  if (!tandrilLineConnecter.get()) tandrilLineConnecter = engine::FindObjectOfType<TandrilLineConnecter>(true);
  if (TandrilLineConnecter* t = tandrilLineConnecter.get()) t->Init(isMultiCameraMode);
  // Has to follow the assignments above: it reads directionMode, isStage14Mode, singleRaceType,
  // the racer slots and the partner's animator.
  InitDirection(numOfNPCInThisRace);
  if (isLumethCup) InitLumethCup();
  // Outside the cup, this mode never reaches PARTNER_MAGIC, the step that otherwise starts the
  // sphere, so it is started here.
  if (isStage14Mode)
    if (TandrilLineConnecter* t = tandrilLineConnecter.get()) t->WaveStartSphere();
  Debug::Log(engine::Format("{0}ready: {1}, {2} racers{3}", kLog, engine::EnumName(directionMode), numOfNPCInThisRace,
                            isLumethCup ? ", cup race" : ""));
}

void PreRaceDirectionManager::PlacePlayerAndPartner() {
  GameObject* p = player.get();
  GameObject* partner = playerPartner.get();
  if (!p || !partner) {
    Debug::LogWarning(std::string(kLog) + "no player or partner to place");
    return;
  }
  // The offset is in the player's local space, so the partner keeps its side whichever way the
  // player faces.
  partner->transform()->SetPosition(p->transform()->TransformPoint(partnerPositionOffset));
  if (!isStage14Mode) {
    const engine::Vector3 toPlayer = p->transform()->position() - partner->transform()->position();
    // When both stand on the same point there is no direction to face, and the partner keeps its
    // rotation.
    if (toPlayer.magnitude() > 1e-5f) partner->transform()->SetForward(toPlayer);
  }
}

void PreRaceDirectionManager::InitDirection(int numOfNPCInThisRace) {
  if (directionMode == DIRECTION_MODE::NO_DIRECTION) {
    // This mode has no levitation phase to switch the animation, so the partner flies from the
    // start.
    if (engine::Animator* a = partnerAnimator.get()) a->SetBool("isFlying", true);
    PlacePlayerAndPartner();
  } else {
    PlacePlayerAndPartner();
    GameManager* gm = GameInstance::GameManager();
    const std::string master = gm ? std::string(engine::EnumName(gm->currentMasterSceneType)) : std::string();
    // In the video mode the selector is looked up only under a gameplay master scene; the
    // no-direction mode goes on without this test.
    if (master.rfind("MS_SinglePlayer_Gameplay", 0) != 0) return;
  }
  GameObject* selectorObject = GameObject::Find(kSelectorObjectName);
  preRaceDS = selectorObject ? selectorObject->GetComponent<PreRaceDirectionSelector>() : nullptr;
  if (PreRaceDirectionSelector* s = preRaceDS.get()) {
    // An empty racer slot is passed on as a null transform.
    auto tr = [](const engine::Ref<GameObject>& g) { return g.get() ? g->transform() : nullptr; };
    s->Init(tr(cpu_1), tr(cpu_2), tr(cpu_3), levitateHight, this,
            singleRaceType == SingleRaceSceneManager::SingleRaceType::HUNT, numOfNPCInThisRace);
  } else {
    Debug::LogWarning(std::string(kLog) + "no " + kSelectorObjectName + ": the racers never report ready");
  }
}

void PreRaceDirectionManager::InitLumethCup() {
  if (!lumethCupFireFlower.get()) lumethCupFireFlower = engine::FindObjectOfType<LumethCupFireFlower>(true);
  if (LumethCupFireFlower* f = lumethCupFireFlower.get()) f->Init();
  else Debug::LogWarning(std::string(kLog) + "no cup fireworks");
}

// Chooses the first phase. A cup race starts its commentator and goes straight to VIDEO, the
// no-direction mode goes to the countdown, and other races first spend timeWhileDirection in
// PLAYER_INITIALIZE. The cup is tested first, so it wins over the no-direction mode.
void PreRaceDirectionManager::StartDirection() {
  isStartDirection = true;
  if (isLumethCup) {
    if (LumethCupFireFlower* f = lumethCupFireFlower.get()) f->EnableFireFlower(fireFlowerTime);
    StartLumethCommentator();
    NextPhase(Phase::VIDEO);
  } else if (directionMode == DIRECTION_MODE::NO_DIRECTION) {
    NextPhase(Phase::COUNT_DOWN);
  } else {
    NextPhase(Phase::PLAYER_INITIALIZE);
  }
}

// Only records and logs the phase. Clearing isInitThisPhase and resetting phaseElapsedTime is left
// to the caller or to the new step.
void PreRaceDirectionManager::NextPhase(DIRECTION_PHASE phase) {
  nowDirectionPhase = phase;
  Debug::Log(std::string(kLog) + "phase " + std::string(engine::EnumName(phase)));
}

// Chains three commentator lines, each started by the end of the one before, and then enters
// PARTNER_CHEER. In a cup race this chain moves the sequence on, while closing or skipping the
// video only leads to WAIT. It runs beside the phase steps and does not look at the current phase.
void PreRaceDirectionManager::StartLumethCommentator() {
  InGameVoiceManager* vm = VoiceManager();
  if (audioManager.get())
    audioManager->PlayAmbient(AudioContainerType::MasterScene, MS_InGame_AC_Enum::SE_1PRace_Cheers1, kSoundVolume);
  if (!vm) {
    Debug::LogWarning(std::string(kLog) + "no voice manager for the commentator");
    return;
  }
  engine::Ref<PreRaceDirectionManager> self(this);
  vm->GeneralVoicePlay(MS_InGame_AC_Enum::VOD_LumethCup_Start_Zumbeli_01, [self] {
    PreRaceDirectionManager* me = self.get();
    if (!me) return;
    // Looked up again at each link of the chain, because the voice manager may have gone while the
    // line played.
    InGameVoiceManager* vm2 = me->VoiceManager();
    if (!vm2) return;
    me->PlaySE(static_cast<int>(MS_InGame_AC_Enum::JINGLE_1P_LumethCup_Start));
    vm2->GeneralVoicePlay(MS_InGame_AC_Enum::VOD_LumethCup_Start_Zumbeli_02, [self] {
      PreRaceDirectionManager* me = self.get();
      if (!me) return;
      InGameVoiceManager* vm3 = me->VoiceManager();
      if (!vm3) return;
      const int partnerID = me->singleRaceSM.get() ? me->singleRaceSM->playerPartnerID : 1;
      // The third line depends on the partner: id 1 gives the name ending in 03, id 2 the one
      // ending in 04. Without a race manager, id 1 is assumed.
      const std::string third = "VOD_LumethCup_Start_Zumbeli_0" + std::to_string(partnerID + 2);
      // In a cup race the racers set off with the third line, not by the cpuStartMoveTime that
      // VideoStep uses for other races.
      if (PreRaceDirectionSelector* s = me->preRaceDS.get()) s->StartCPUMove(me->cpuMoveSpeed);
      vm3->GeneralVoicePlay(third, [self] {
        PreRaceDirectionManager* me = self.get();
        if (!me) return;
        if (me->audioManager.get())
          me->audioManager->StopAmbient(AudioContainerType::MasterScene, MS_InGame_AC_Enum::SE_1PRace_Cheers1);
        // The flag may still be set from VideoStep if the dialog is open; left set, it would make
        // PartnerCheerStep return at once and the sequence would stop.
        me->isInitThisPhase = false;
        me->NextPhase(Phase::PARTNER_CHEER);
      });
    });
  });
}

void PreRaceDirectionManager::RaceSceneUpdate() {
  if (!isStartDirection) return;
  // The end of a partner line is found by polling its source, and a missing source counts as ended
  // so that the sequence goes on without sound. The test stands before the switch, so a line
  // started by a step is first tested on the next update.
  if (OnPartnerVoiceEnd) {
    engine::AudioSource* s = PartnerVoiceSource();
    if (!s || !s->isPlaying()) {
      // Taken out and cleared before the call, so that a callback which sets a new
      // OnPartnerVoiceEnd does not have it erased afterwards.
      auto f = std::move(OnPartnerVoiceEnd);
      OnPartnerVoiceEnd = nullptr;
      f();
    }
  }
  switch (nowDirectionPhase) {
    case Phase::PLAYER_INITIALIZE: PreRaceDirectionInit(); break;
    case Phase::VIDEO: VideoStep(); break;
    case Phase::PARTNER_CHEER: PartnerCheerStep(); break;
    case Phase::PARTNER_MAGIC: PartnerMagicStep(); break;
    case Phase::LAVITATE: LavitateStep(); break;
    case Phase::QUIB_VOICE: QuibVoiceStep(); break;
    case Phase::COUNT_DOWN: CountDownStep(); break;
    case Phase::LUMETH_FIREFLOWER:
    case Phase::LUMETH_ZUMBELI_VOICE_01:
    case Phase::LUMETH_ZUMBELI_VOICE_02:
    case Phase::LUMETH_ZUMBELI_VOICE_03: LumethStep(); break;
    default: break;
  }
  // Added after the step, so a timer that a step has just reset already holds one frame's time at
  // the next step.
  phaseElapsedTime += engine::Time::deltaTime();
}

void PreRaceDirectionManager::PreRaceDirectionInit() {
  if (phaseElapsedTime > timeWhileDirection) {
    // Reset here because VideoStep compares this timer with cpuStartMoveTime and does not reset it
    // itself.
    phaseElapsedTime = 0;
    isInitThisPhase = false;
    NextPhase(Phase::VIDEO);
  }
}

int PreRaceDirectionManager::GetVideoIndexByScene() const {
  const std::string scene = ChildSceneName();
  const std::string prefix = "SC_SinglePlayer_Map_";
  // Exactly two characters must follow the prefix; a longer or shorter scene name gets video 0.
  if (scene.rfind(prefix, 0) != 0 || scene.size() != prefix.size() + 2) return 0;
  int map = 0;
  try {
    map = std::stoi(scene.substr(prefix.size()));
  } catch (...) {
    return 0;
  }
  // Cup maps 10 to 12 use videos 12 to 14, which follow videos 0 to 11 of the ordinary maps 1 to
  // 12. Map 10 thus gives 12 in the cup and 9 otherwise; numbers out of range give 0.
  if (isLumethCup) return map >= 10 && map <= 12 ? map + 2 : 0;
  return map >= 1 && map <= 12 ? map - 1 : 0;
}

// The first call places the dialog's anchor and opens the video. Later calls watch for the held
// skip trigger and, outside the cup, send the racers off at their time. The phase ends through
// OnCloseedAction, the skip or, in the cup, the commentator's chain.
void PreRaceDirectionManager::VideoStep() {
  if (!isInitThisPhase) {
    isInitThisPhase = true;
    isInitVideoPlayPhase = true;
    engine::Transform* anchor = transform()->childCount() > 0 ? transform()->GetChild(0) : nullptr;
    if (anchor && player.get()) {
      anchor->SetPosition(player->transform()->TransformPoint(kDialogOffset));
      if (playerStartPosition.get()) anchor->SetRotation(playerStartPosition->transform()->rotation());
      // Half a turn about Y points the anchor against the start position's heading.
      anchor->Rotate(engine::Vector3(0, 180, 0));
    }
    engine::Ref<PreRaceDirectionManager> self(this);
    // Outside the cup, closing the dialog leads on to the cheer; in the cup it only parks the
    // sequence in WAIT until the commentator has finished.
    OnCloseedAction = [self] {
      PreRaceDirectionManager* me = self.get();
      if (!me) return;
      me->isInitThisPhase = false;
      // A commentator line ending first must not be overridden by a late close.
      if (me->isLumethCup) {
        if (me->nowDirectionPhase == Phase::VIDEO) me->NextPhase(Phase::WAIT);
      } else {
        me->NextPhase(Phase::PARTNER_CHEER);
      }
    };
    GameManager* gm = GameInstance::GameManager();
    const StringID text = gm && gm->IsCurrentControllerIsGamepad() ? StringID::MENU_LABEL_RACE_MOVIE_SKIP_GAMEPAD
                                                                   : StringID::MENU_LABEL_RACE_MOVIE_SKIP;
    if (MasterSceneDialogManager* dm = masterSceneDM.get()) {
      // Calls through the member and not a copy of it, so clearing OnCloseedAction disarms the
      // dialog's callback; the skip below relies on this.
      auto closed = [self] {
        if (PreRaceDirectionManager* me = self.get(); me && me->OnCloseedAction) me->OnCloseedAction();
      };
      dm->ShowTextAndVideo(text, GetVideoIndexByScene(), anchor, closed, true, true, false);
      if (!isLumethCup) {
        const float longest = preRaceDS.get() ? preRaceDS->GetRepresentativeCPUPathLength() : 0.0f;
        // The travel time is taken off the length of video 0: 30 s, a path of 100 and a speed of
        // 10 give a start at 20 s. The speed test avoids a division by zero, and a negative result
        // starts the racers on the next step.
        cpuStartMoveTime = dm->GetVideoLengthByIndex(0) - (cpuMoveSpeed > 0 ? longest / cpuMoveSpeed : 0.0f);
      }
    } else {
      // Without a dialog there is no video to wait for.
      OnCloseedAction();
    }
    if (!isLumethCup) PlaySE(static_cast<int>(MS_InGame_AC_Enum::JINGLE_1P_Race_Start));
    return;
  }
  // The trigger has to be held without a break for longer than kSkipHoldTime, because letting go
  // sets the count back to 0.
  if (triggerElapsedTime > kSkipHoldTime) {
    Debug::Log(std::string(kLog) + "video skipped");
    // Disarmed before CloseDialog, whose close callback would otherwise change the phase a second
    // time.
    OnCloseedAction = nullptr;
    if (MasterSceneDialogManager* dm = masterSceneDM.get()) dm->CloseDialog();
    isInitThisPhase = false;
    triggerElapsedTime = 0;
    if (!isLumethCup) {
      // The skip cuts the racers' approach short, and LavitateStep does not go on until isCPUReady
      // is set.
      if (PreRaceDirectionSelector* s = preRaceDS.get()) s->ForceReadyCPU();
      NextPhase(Phase::PARTNER_CHEER);
    } else {
      // Only the video is skipped here; the commentator's chain goes on and later enters
      // PARTNER_CHEER.
      NextPhase(Phase::WAIT);
    }
    return;
  }
  InputManager* input = GameInstance::InputManager();
  if (input && input->dominantTriggerPress) {
    triggerElapsedTime += engine::Time::deltaTime();
    input->ControllerHapticOneShot(BaseInputGetter::HapticHand::Dominant, BaseInputGetter::ShotHapticPreset::Low,
                                   kSkipHapticSeconds);
  } else {
    triggerElapsedTime = 0;
  }
  // Repeats on each frame after the start time until the phase ends, so StartCPUMove has to accept
  // repeated calls.
  if (!isLumethCup && phaseElapsedTime > cpuStartMoveTime)
    if (PreRaceDirectionSelector* s = preRaceDS.get()) s->StartCPUMove(cpuMoveSpeed);
}

// Plays the cheer once and registers the next phase as the voice-end callback; after that
// RaceSceneUpdate does the waiting and this step returns at once. Without a voice manager or a
// playing source, the next update moves on.
void PreRaceDirectionManager::PartnerCheerStep() {
  if (isInitThisPhase) return;
  isInitThisPhase = true;
  phaseElapsedTime = 0;
  if (InGameVoiceManager* vm = VoiceManager()) {
    if (isLumethCup) {
      vm->PlayVoiceByDirection(ACTION_TYPE::PRERACE_CEER_LUMETH);
      PlaySE(static_cast<int>(MS_InGame_AC_Enum::SE_1PRace_Cheers2));
    } else {
      vm->PlayVoiceByDirection(ACTION_TYPE::PRERACE_CHEER);
    }
  }
  engine::Ref<PreRaceDirectionManager> self(this);
  OnPartnerVoiceEnd = [self] {
    if (PreRaceDirectionManager* me = self.get()) {
      me->isInitThisPhase = false;
      me->NextPhase(Phase::PARTNER_MAGIC);
    }
  };
}

void PreRaceDirectionManager::PartnerMagicStep() {
  if (isInitThisPhase) return;
  isInitThisPhase = true;
  phaseElapsedTime = 0;
  if (InGameVoiceManager* vm = VoiceManager()) vm->PlayVoiceByDirection(ACTION_TYPE::PRERACE_TANDRIL);
  if (TandrilLineConnecter* t = tandrilLineConnecter.get()) t->WaveStartSphere();
  engine::Ref<PreRaceDirectionManager> self(this);
  OnPartnerVoiceEnd = [self] {
    PreRaceDirectionManager* me = self.get();
    if (!me) return;
    // The partner takes to the air only when the line has ended, just before the phase that lifts
    // it.
    if (engine::Animator* a = me->partnerAnimator.get()) {
      a->SetBool("isFlying", true);
      a->SetTrigger("isReadyToFly");
    }
    me->isInitThisPhase = false;
    me->NextPhase(Phase::LAVITATE);
  };
}

// The first call starts the effects and the 5 s rises; later calls wait for the player's rise and
// the racers.
void PreRaceDirectionManager::LavitateStep() {
  if (!isInitThisPhase) {
    isInitThisPhase = true;
    phaseElapsedTime = 0;
    auto spawnAt = [&](GameObject* at) {
      if (!at || !levitateEffect) return;
      GameObject* fx = engine::Instantiate(*levitateEffect.get(), at->transform());
      if (fx) fx->transform()->SetParent(nullptr, true);  // stays where it was spawned
    };
    spawnAt(player.get());
    spawnAt(playerPartner.get());
    PlaySE(static_cast<int>(MS_InGame_AC_Enum::SE_1PRace_ItemUsing));
    const float startY = playerStartPosition.get() ? playerStartPosition->transform()->position().y : 0.0f;
    // One world height for both, measured from the start position and not from where each stands:
    // a start at Y 2 and a lift of 3 take player and partner to Y 5.
    const float targetY = startY + levitateHight;
    auto rise = [&](GameObject* go) -> engine::TweenPtr {
      if (!go) return nullptr;
      engine::Ref<engine::Transform> tr(go->transform());
      auto tw = engine::Tweens::To(
          [tr] { return tr.get() ? tr->position().y : 0.0f; },
          [tr](float y) {
            if (engine::Transform* t = tr.get()) {
              // Reads the position afresh on each tick and replaces only Y, so sideways movement
              // during the rise is kept.
              engine::Vector3 p = t->position();
              p.y = y;
              t->SetPosition(p);
            }
          },
          targetY, kRiseSeconds);
      tw->SetEase(engine::Ease::InOutQuart).SetLink(go);
      return tw;
    };
    if (GameObject* partner = playerPartner.get()) {
      rise(partner);
      // The turn begins 2.5 s into the rise and takes 4 s, so it ends at 6.5 s, after the 5 s
      // rise. The phase does not wait for it.
      if (playerStartPosition.get()) {
        engine::Ref<engine::Transform> tr(partner->transform());
        engine::Tweens::To([tr] { return tr.get() ? tr->rotation() : engine::Quaternion::identity(); },
                           [tr](engine::Quaternion q) {
                             if (engine::Transform* t = tr.get()) t->SetRotation(q);
                           },
                           playerStartPosition->transform()->rotation(), kPartnerTurnSeconds)
            ->SetEase(engine::Ease::InOutQuart)
            .SetDelay(kPartnerTurnDelay)
            .SetLink(partner);
      }
    }
    engine::Ref<PreRaceDirectionManager> self(this);
    // Only the player's rise counts for isLevitated. Without a player there is no tween to
    // complete, so the flag is set at once and the phase does not wait for it.
    if (auto tw = rise(player.get()))
      tw->OnComplete([self] {
        if (PreRaceDirectionManager* me = self.get()) me->isLevitated = true;
      });
    else
      isLevitated = true;
    return;
  }
  // Both conditions are needed, so the later of the two decides when the phase ends.
  if (isLevitated && isCPUReady) {
    isInitThisPhase = false;
    NextPhase(Phase::QUIB_VOICE);
  }
}

void PreRaceDirectionManager::QuibVoiceStep() {
  if (!isInitThisPhase) {
    isInitThisPhase = true;
    phaseElapsedTime = 0;
    if (InGameVoiceManager* vm = VoiceManager()) vm->PlayVoiceByDirection(ACTION_TYPE::PRERACE_QUIB);
    return;
  }
  // Waits a fixed time and not for the end of the voice line. isInitThisPhase may stay set,
  // because CountDownStep does not read it.
  if (phaseElapsedTime > kQuibVoiceWait) NextPhase(Phase::COUNT_DOWN);
}

// Searches the scene afresh on each call, so cameras that start or finish between frames are seen.
bool PreRaceDirectionManager::OpeningCamerasRunning() const {
  for (FixedPointCamera* c : engine::FindObjectsOfType<FixedPointCamera>())
    if (c->isRunning()) return true;
  for (VirtualCameraController* c : engine::FindObjectsOfType<VirtualCameraController>())
    if (c->isRunning()) return true;
  return false;
}

// Hands over to the race. It is tried again on each update while an opening camera runs, and then
// does all its work in a single call.
void PreRaceDirectionManager::CountDownStep() {
  // A map that opens with its own cameras shows them first: the countdown comes after they hand
  // over, not over them.
  if (OpeningCamerasRunning()) {
    // The flag limits the message to the first waiting frame.
    if (!isWaitingForOpeningCameras_) Debug::Log(std::string(kLog) + "waiting for the opening cameras");
    isWaitingForOpeningCameras_ = true;
    return;
  }
  // FixedPointCamera sets the same flag when its opening ends; both write true, so the order does
  // not matter.
  if (SingleRaceSceneManager* sm = singleRaceSM.get()) sm->isFinishedDirection = true;
  if (GameObject* ui = ingamePlayerUI.get()) ui->SetActive(true);
  if (singleRaceType == SingleRaceSceneManager::SingleRaceType::HUNT) {
    if (engine::Animator* a = partnerAnimator.get()) a->SetBool("isHoldingWand", true);
    if (playerPartner.get())
      if (auto* p = playerPartner->GetComponent<SingleRacePartner>()) p->PartnerWandActive();
  }
  if (PreRaceDirectionSelector* s = preRaceDS.get()) s->gameObject()->SetActive(false);
  // WAIT has no step, so a further RaceSceneUpdate cannot repeat the hand-over.
  NextPhase(Phase::WAIT);
  Debug::Log(std::string(kLog) + "direction finished");
  gameObject()->SetActive(false);
}

void PreRaceDirectionManager::LumethStep() {
  if (nowDirectionPhase == Phase::LUMETH_FIREFLOWER) {
    if (LumethCupFireFlower* f = lumethCupFireFlower.get()) f->EnableFireFlower();
    if (!isLumethCup) NextPhase(Phase::LUMETH_ZUMBELI_VOICE_01);
  }
  // The commentator's lines run through end-of-line callbacks; these phases have no step.
}

void PreRaceDirectionManager::AdjustPlayerHight() {
  InputManager* input = GameInstance::InputManager();
  GameObject* p = player.get();
  if (!input || !input->cameraTransform.get() || !p || !playerStartPosition.get()) return;
  const float delta =
      input->cameraTransform->position().y - playerStartPosition->transform()->position().y - playerHight;
  engine::Vector3 pos = p->transform()->position();
  pos.y += delta;
  p->transform()->SetPosition(pos);
}
