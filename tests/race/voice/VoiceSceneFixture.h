#pragma once
// The race voice lines in a small race scene: the voice manager from its template, the four
// partners (each with an animator, speaking from her own object), the partners' animation
// manager, the mascot's seat and an idle race manager that holds the stage's partners and
// the player's rank. Every line that starts on any of the sources is heard, in order.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Prefab.h"
#include "engine/Random.h"
#include "engine/animation/Animator.h"
#include "race/racers/InGameAnimationManager.h"
#include "race/racers/SingleRacePartner.h"
#include "race/rings/RaceAudioScene.h"
#include "race/scene/SingleRaceSceneManager.h"
#include "race/voice/InGameVoiceManager.h"

namespace race_test {

class VoiceSceneFixture : public RaceAudioScene {
 protected:
  struct Heard {
    std::string source;  // "partner0" .. "partner3", "quib", "zumbeli"
    std::string clip;
  };

  void SetUp() override {
    RaceAudioScene::SetUp();
    engine::Random::InitState(7);
    auto* raceObject = engine::GameObject::Create("PF_SingleRaceSceneManager");
    raceObject->SetActive(false);  // idle: only its fields are read
    race = raceObject->AddComponent<SingleRaceSceneManager>();
    const char* names[] = {"PF_SingleRacePartner(player)", "PF_SingleRacePartner(cpu1)", "PF_SingleRacePartner(cpu2)",
                           "PF_SingleRacePartner(cpu3)"};
    for (const char* n : names) {
      auto* go = engine::GameObject::Create(n);
      auto* partner = go->AddComponent<SingleRacePartner>();
      partner->animator = go->AddComponent<engine::Animator>();
      partner->targetObject = engine::GameObject::Create("Target", go->transform());
      partner->MoveToUsualPosition();
      partners.push_back(partner);
    }
    race->partnerOfPlayer = partners[0];
    for (int i = 1; i < 4; ++i) race->npcPartnerList.emplace_back(partners[static_cast<size_t>(i)]);
    animation = engine::GameObject::Create(InGameAnimationManager::kObjectName)->AddComponent<InGameAnimationManager>();
    for (auto* p : partners) animation->partnerArray.emplace_back(p);
    quib = engine::GameObject::Create("QuibPosition");
    quib->SetTag("Broom/QuibPosition");
    const engine::Prefab* prefab = engine::Prefab::Load("templates/race/PF_InGameVoiceManager");
    ASSERT_NE(prefab, nullptr);
    voice = engine::Instantiate(*prefab)->GetComponent<InGameVoiceManager>();
    ASSERT_NE(voice, nullptr);
    voice->singleRaceSM = race;
  }

  // The stage's partners (character ids) of the player and of racers 1 to 3.
  void Partners(int player, int cpu1 = 5, int cpu2 = 6, int cpu3 = 7) {
    race->playerPartnerID = player;
    race->cpu1PartnerID = cpu1;
    race->cpu2PartnerID = cpu2;
    race->cpu3PartnerID = cpu3;
  }
  void Start(bool cup = false, bool tutorial = false) {
    RunFrames(1);
    animation->Init(false);
    voice->InitSingleRaceSceneManager(cup, tutorial);
    ASSERT_TRUE(voice->isInit);
    sources = {{"partner0", voice->partnerAudioSourseArray[0]},
               {"partner1", voice->partnerAudioSourseArray[1]},
               {"partner2", voice->partnerAudioSourseArray[2]},
               {"partner3", voice->partnerAudioSourseArray[3]},
               {"quib", voice->quibVoiceAudioSource}};
    last.assign(sources.size() + 1, {});
  }
  // The race is running and rank lines are allowed (as 10 s after the start).
  void RaceRunning() {
    voice->isRaceStart = true;
    voice->isReadyRankChange = true;
  }

  // One race frame: the clock and the audio, then the voice manager's step.
  void Frame() {
    RunFrames(1);
    voice->RaceSceneUpdate();
    Listen();
  }
  void Frames(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5); ++i) Frame();
  }
  void Listen() {
    if (!voice->zumbeliVoiceAudioSource) return ListenTo(sources);
    auto all = sources;
    all.push_back({"zumbeli", voice->zumbeliVoiceAudioSource});
    ListenTo(all);
  }
  // The clips heard from one source, in order.
  std::vector<std::string> From(const std::string& source) const {
    std::vector<std::string> out;
    for (const Heard& h : heard)
      if (h.source == source) out.push_back(h.clip);
    return out;
  }
  bool Flag(int partner, const char* name) const {
    const engine::Animator* a = partners[static_cast<size_t>(partner)]->animator.get();
    return a->GetBool(name) || a->IsTriggerSet(name);
  }
  bool Close(int partner) const {
    const SingleRacePartner* p = partners[static_cast<size_t>(partner)];
    return p->targetObject->transform()->localPosition() == p->targetObjectLocalPositionWhenCloseToPlayer;
  }
  int MissingClips() const {
    int n = 0;
    for (const auto& line : log.Texts()) n += line.find("オーディオクリップが存在しません") != std::string::npos;
    return n;
  }

  SingleRaceSceneManager* race = nullptr;
  std::vector<SingleRacePartner*> partners;
  InGameAnimationManager* animation = nullptr;
  engine::GameObject* quib = nullptr;
  InGameVoiceManager* voice = nullptr;
  std::vector<Heard> heard;

 private:
  struct Last {
    const engine::AudioClip* clip = nullptr;
    bool playing = false;
  };
  void ListenTo(const std::vector<std::pair<std::string, engine::Ref<engine::AudioSource>>>& list) {
    if (last.size() < list.size()) last.resize(list.size());
    for (size_t i = 0; i < list.size(); ++i) {
      engine::AudioSource* s = list[i].second.get();  // empty once its object is gone
      if (!s) continue;
      const engine::AudioClip* clip = s->clip().get();
      const bool playing = s->isPlaying();
      if (playing && clip && (!last[i].playing || last[i].clip != clip)) heard.push_back({list[i].first, clip->name()});
      last[i] = {clip, playing};
    }
  }
  std::vector<std::pair<std::string, engine::Ref<engine::AudioSource>>> sources;
  std::vector<Last> last;
};

}  // namespace race_test
