// One race frame of the racers' own work: three computer-controlled racers flying a lap
// course, the four partners following their racers (the player's partner the player), the
// animation manager, the three racer lines moved by their parallel job and the player's line.
// The race scene's whole frame adds the flight model, rings, ranking and the rest.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Prefab.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "race/course/PassPoint.h"
#include "race/course/PassPointManager.h"
#include "race/racers/InGameAnimationManager.h"
#include "race/racers/NPCTandrilLineManager.h"
#include "race/racers/SingleRaceCPU.h"
#include "race/racers/SingleRacePartner.h"
#include "race/racers/TandrilLineConnecter.h"

namespace {

using namespace engine;
using Key = SingleRaceSceneManager::SingleRaceCharacterKey;

// Turns a path relative to the race templates into a full prefab reference:
// "brooms/PF_Broom_04_Silver" becomes "templates/race/brooms/PF_Broom_04_Silver".
PrefabRef Race(const std::string& path) { return PrefabRef{"templates/race/" + path}; }

// The objects of one benchmark run. Build fills the pointers and Step uses them; the objects
// belong to the engine's scene, so the pointers are good only until the next Engine::Reset.
struct RaceFrame {
  std::vector<SingleRaceCPU*> racers;
  std::vector<SingleRacePartner*> partners;
  InGameAnimationManager* animation = nullptr;
  NPCTandrilLineManager* lines = nullptr;
  TandrilLineConnecter* playerLine = nullptr;
  GameObject* player = nullptr;
  float angle = 0;

  // The order matters: each racer's Init takes the course, each partner's Init takes the object it
  // follows, and the player's line takes the first partner, so each of these must exist before the
  // step that uses it.
  void Build() {
    Engine::Reset();
    SceneManager::CreateScene("Race");
    // A round course of 120 points, 2.5 km a lap, rising and falling a little.
    GameObject* parent = GameObject::Create(PassPointManager::kPassPointParentName);
    const int points = 120;
    for (int i = 0; i < points; ++i) {
      // With i + 1 the angles run from 3 to 360 degrees, so the last point, the goal, lies at the
      // origin, close to where the racers are placed. The radius of 400 gives 2 * PI * 400, about
      // 2513 m a lap.
      const float a = 2 * Mathf::PI * static_cast<float>(i + 1) / points;
      GameObject* go = GameObject::Create("PassPoint_" + std::to_string(i), parent->transform());
      go->transform()->SetPosition({400 * std::sin(a), 20 * std::sin(3 * a), 400 * std::cos(a) - 400});
      // The direction of travel on this circle is (cos a, -sin a) in x and z, which is the heading
      // a + 90 degrees.
      go->transform()->SetEulerAngles({0, a * Mathf::Rad2Deg + 90, 0});
      auto* pp = go->AddComponent<PassPoint>();
      pp->sectionInfoID = "a";
      pp->sectionInfoType = i == 0 ? "start" : (i == points - 1 ? "end" : "");
      pp->IsGoalPassPoint = i == points - 1;
    }
    auto* course = GameObject::Create("PassPointManager")->AddComponent<PassPointManager>();
    course->InitInTutorial();

    player = GameObject::Create("Player");
    player->SetTag("Player");
    animation = Instantiate(*Race("PF_InGameAnimationManager").get())->GetComponent<InGameAnimationManager>();
    for (int n = 1; n <= 3; ++n) {
      GameObject* go = Instantiate(*Race("PF_SingleRaceCPU").get(), {static_cast<float>(n) * 3, 0, 0}, Quaternion::identity());
      go->SetName("PF_SingleRaceCPU_" + std::to_string(n));
      auto* cpu = go->GetComponent<SingleRaceCPU>();
      cpu->Init(2 + n, n, 3, course, Race("characters/PF_Character_Pelva"), Race("brooms/PF_Broom_04_Silver"),
                static_cast<SingleRaceSceneManager::SingleRacePersonKey>(n), 2);
      cpu->isMove = true;
      racers.push_back(cpu);
    }
    const char* names[] = {"PF_SingleRacePartner(player)", "PF_SingleRacePartner(cpu1)", "PF_SingleRacePartner(cpu2)",
                           "PF_SingleRacePartner(cpu3)"};
    for (int j = 0; j < 4; ++j) {
      GameObject* go = Instantiate(*Race("PF_SingleRacePartner").get());
      go->SetName(names[j]);
      auto* p = go->GetComponent<SingleRacePartner>();
      // Partner 0 follows the player and partner j follows racer j - 1, so racers must already
      // hold three entries here.
      GameObject* target = j == 0 ? player : racers[static_cast<size_t>(j - 1)]->gameObject();
      p->Init(target, Race("characters/PF_Character_Orvy"), Race("brooms/PF_Broom_05_Silver"), Key::ORVY, false);
      p->StartMove();
      partners.push_back(p);
      // Racer and partner refer to each other; the player's partner has no such link back.
      if (j > 0) racers[static_cast<size_t>(j - 1)]->partner = p;
    }
    animation->Init(false);
    lines = Instantiate(*Race("PF_NPCTandrilLineManager").get())->GetComponent<NPCTandrilLineManager>();
    lines->Init(3);
    playerLine = Instantiate(*Race("PF_TandrilLineConnecter").get())->GetComponent<TandrilLineConnecter>();
    playerLine->SetPartnerBroomObject(partners[0]);
    playerLine->playerTandrilLinePoint = player->transform();
    playerLine->isConnect = true;
    // One frame so that the frame time is set; the benchmark then repeats the racers' work.
    Engine::Tick(1.0 / 72.0);
  }

  // Moves the player by hand, 0.01 rad * 400 m = 4 m a step, so about 628 steps make a lap. The
  // racers run before the partners, so a partner follows its racer's position of this step, and
  // the lines come last because they join brooms that have already moved.
  void Step() {
    angle += 0.01f;
    player->transform()->SetPosition({400 * std::sin(angle), 0, 400 * std::cos(angle) - 400});
    for (SingleRaceCPU* r : racers) r->RaceSceneUpdate();
    for (SingleRacePartner* p : partners) p->RaceSceneUpdate();
    animation->RaceSceneUpdate();
    lines->UpdateLines();
    playerLine->FollowBrooms();
  }
};

// Build stays outside the timed loop. The counter is the sum of the three racers' laps, not an
// average, and it has to be read before Engine::Reset removes the racers.
void BM_RacersRaceFrame(benchmark::State& state) {
  RaceFrame frame;
  frame.Build();
  for (auto _ : state) frame.Step();
  int laps = 0;
  for (SingleRaceCPU* r : frame.racers) laps += r->laps;
  state.counters["laps"] = laps;
  Engine::Reset();
}
BENCHMARK(BM_RacersRaceFrame);

}  // namespace
