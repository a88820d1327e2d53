// The cup result board's award ceremony: who is announced, which partner line plays, and
// where the racers' plates stand, on a small board with the shipped in-game clip container.
#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "race/racers/SingleRaceCPU.h"
#include "race/racers/SingleRacePartner.h"
#include "race/result/RankAndCharacterIcon.h"
#include "race/result/ResultSinglePlayerUIControllerAtLumethCup.h"
#include "race/scene/SingleRaceSceneManager.h"
#include "tests/race/rings/RaceAudioScene.h"

namespace {

using Key = SingleRaceSceneManager::SingleRaceCharacterKey;
constexpr double kFrame = 1.0 / 72.0;

class CupResultBoardTest : public race_test::RaceAudioScene {
 protected:
  void Build(int npcs, Key playerPartner) {
    root = engine::GameObject::Create("PF_ResultSinglePlayerUIAtLumethCup");
    root->SetActive(false);
    b = root->AddComponent<ResultSinglePlayerUIControllerAtLumethCup>();
    b->title = engine::GameObject::Create("Title", root->transform());
    b->time = engine::GameObject::Create("Time", root->transform());
    for (int i = 0; i < 4; ++i) {
      auto* plate = engine::GameObject::Create("Plate", root->transform())->AddComponent<RankAndCharacterIcon>();
      plate->transform()->SetLocalPosition({0.1f * i, 0.5f, 0});
      plate->rankNum = engine::GameObject::Create("RankNum", plate->transform())->AddComponent<engine::SpriteRenderer>();
      plate->icon = engine::GameObject::Create("Icon", plate->transform())->AddComponent<engine::SpriteRenderer>();
      for (int r = 1; r <= 4; ++r) plate->spriteRankNumArray.push_back(std::make_shared<engine::Sprite>("Rank" + std::to_string(r)));
      for (const auto& m : engine::EnumMembers<Key>())
        plate->spriteCharacterIconArray.push_back(std::make_shared<engine::Sprite>("Face_" + std::string(m.name)));
      b->rankAndCharacterIconArray.emplace_back(plate);
    }
    b->Init(13, nullptr, nullptr, nullptr);
    b->Init(nullptr, engine::ToInt(playerPartner), npcs);
  }
  // A computer racer flying with the partner witch `key`.
  engine::GameObject* Racer(Key key) {
    auto* go = engine::GameObject::Create("PF_SingleRaceCPU");
    auto* cpu = go->AddComponent<SingleRaceCPU>();
    auto* partner = engine::GameObject::Create("Partner")->AddComponent<SingleRacePartner>();
    partner->characterKey = key;
    cpu->partner = partner;
    return go;
  }
  // Every sound and voice the ceremony starts on the effect sources, in order.
  std::vector<std::string> Ceremony(const std::map<int, engine::GameObject*>& placings) {
    ResultSinglePlayerUIControllerAtLumethCup::Params p;
    p.lapTimes = {"61.5", "60.25"};
    p.totalTime = "121.75";
    for (const auto& [k, o] : placings) p.rankDictionary[k] = o;
    b->SetParams(p);
    b->Show();
    std::vector<std::string> out;
    for (double t = 0; t < 26.0; t += kFrame) {
      engine::Engine::Tick(kFrame);
      // A source started in this frame's audio drain has not advanced yet.
      for (const auto& ref : am->SE_AudioSourceArray)
        if (engine::AudioSource* src = ref.get(); src && src->isPlaying() && src->time() == 0.0f && src->clip())
          out.push_back(src->clip()->name());
    }
    return out;
  }
  engine::GameObject* root = nullptr;
  ResultSinglePlayerUIControllerAtLumethCup* b = nullptr;
};

TEST_F(CupResultBoardTest, ThePlayerWinning) {
  Build(3, Key::PELVA);
  const auto sounds = Ceremony({{1, player}, {2, Racer(Key::MIRT)}, {3, Racer(Key::ORVY)}, {4, Racer(Key::SELKA)}});
  EXPECT_EQ(sounds, (std::vector<std::string>{"JINGLE_1P_Race_End", "VOD_1PRace_DrumRoll", "VOD_1PRace_AfterDrumRoll",
                                              "VOD_1PRace_PlayerWon", "SE_1PRace_Cheers2", "VOD_1PRace_Result_1st",
                                              "VOD_1PRace_Result_1st_Pelva"}));
  EXPECT_EQ(b->playerRankNum, 1);
  EXPECT_EQ(b->rankAndCharacterIconArray[0]->icon->sprite->name, "Face_PLAYER");
  EXPECT_EQ(b->rankAndCharacterIconArray[3]->icon->sprite->name, "Face_SELKA");
  EXPECT_EQ(b->rankAndCharacterIconArray[3]->rankNum->sprite->name, "Rank4");
  for (const auto& plate : b->rankAndCharacterIconArray) EXPECT_TRUE(plate->gameObject()->activeSelf());
}

// A computer racer's win is announced by the name of the partner beside it; the player's
// placings 2 and 3 share their partner's line.
TEST_F(CupResultBoardTest, AComputerRacerWinning) {
  struct Case {
    int playerPlace;
    const char* placing;
    const char* partnerLine;
  };
  for (const Case& c : {Case{2, "VOD_1PRace_Result_2nd", "VOD_1PRace_Result_2nd3rd_Mirt"},
                        Case{3, "VOD_1PRace_Result_3rd", "VOD_1PRace_Result_2nd3rd_Mirt"},
                        Case{4, "VOD_1PRace_Result_4th", "VOD_1PRace_Result_4th_Mirt"}}) {
    SCOPED_TRACE(c.playerPlace);
    Build(3, Key::MIRT);
    std::map<int, engine::GameObject*> placings{{1, Racer(Key::SELKA)}};
    const Key others[] = {Key::BRISCA, Key::TAMARIKA};
    for (int k = 2, o = 0; k <= 4; ++k) placings[k] = k == c.playerPlace ? player : Racer(others[o++]);
    const auto sounds = Ceremony(placings);
    ASSERT_EQ(sounds.size(), 7u);
    EXPECT_EQ(sounds[3], "VOD_1PRace_SelkaWon");
    EXPECT_EQ(sounds[5], c.placing);
    EXPECT_EQ(sounds[6], c.partnerLine);
    EXPECT_EQ(b->rankAndCharacterIconArray[0]->icon->sprite->name, "Face_SELKA");
  }
}

// With two computer racers the two lower plates stand side by side; with one only the first
// two plates are filled and shown, where the scene put them.
TEST_F(CupResultBoardTest, ThePlatesFollowTheNumberOfRacers) {
  Build(2, Key::ORVY);
  EXPECT_EQ(b->rankAndCharacterIconArray[1]->transform()->localPosition(), engine::Vector3(-0.251f, -0.184f, 0));
  EXPECT_EQ(b->rankAndCharacterIconArray[2]->transform()->localPosition(), engine::Vector3(0.249f, -0.184f, 0));
  Build(1, Key::ORVY);
  EXPECT_EQ(b->rankAndCharacterIconArray[1]->transform()->localPosition(), engine::Vector3(0.1f, 0.5f, 0));
  Ceremony({{1, Racer(Key::GRETHOLDE)}, {2, player}});
  const bool shown[] = {true, true, false, false};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(b->rankAndCharacterIconArray[static_cast<size_t>(i)]->gameObject()->activeSelf(), shown[i]) << i;
  EXPECT_EQ(b->rankAndCharacterIconArray[1]->icon->sprite->name, "Face_PLAYER");
}

}  // namespace
