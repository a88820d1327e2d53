/*
 * Exercises how the manager's nested render settings pass through the archive in both directions.
 * Each check builds a fresh manager from a JSON text and inspects the resulting fields, so
 * anything the text leaves out shows its default. The table test pairs documents with expected
 * values and at most one logged error, while the round-trip test writes a manager out and feeds
 * the result back through the same reader.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "core/sceneflow/GameManager.h"
#include "engine/Archive.h"
#include "engine/GameObject.h"
#include "support/EngineFixture.h"

namespace {

class GameManagerFieldsTest : public testing_support::EngineFixture {
 protected:
  // Parses the text and runs the manager's own Fields over it in read mode. The last archive
  // argument is the root of the path in error messages, as in "GameManager.QuestSettings: expected
  // an object". Malformed JSON throws in parse before any field is read.
  GameManager* Read(const char* document) {
    // Kept inactive: only its stored fields are read, the manager never wakes.
    auto* go = engine::GameObject::Create("GameManager");
    go->SetActive(false);
    auto* gm = go->AddComponent<GameManager>();
    nlohmann::json doc = nlohmann::json::parse(document);
    engine::Archive ar(doc, engine::Archive::Mode::Read, nullptr, "GameManager");
    gm->Fields(ar);
    return gm;
  }
};

// The headsets' render settings are nested records in the instance scene: a broken value is one
// error naming it and keeps the setting as it was, whatever else the record holds.
TEST_F(GameManagerFieldsTest, RenderSettingsReadWhatTheyCanAndRefuseTheRest) {
  struct Case {
    const char* document;
    int questAA;
    float questScale;
    int quest2OutAA;
    const char* error;  // a line containing this, or none
  };
  // Untouched settings stay at 4 for the AA values and 1.0 for the scale. In the second row 2.5e83
  // is a valid JSON number that no int can hold, so InGameAA stays 4 while the scale beside it
  // still becomes 1.25. A null or empty record counts as absent and logs nothing.
  const Case cases[] = {
      {R"({"QuestSettings":{"InGameAA":2,"InGameRenderScale":1.5},"Quest2Settings":{"OutGameAA":8}})", 2, 1.5f, 8, nullptr},
      {R"({"QuestSettings":{"InGameAA":2.5e83,"InGameRenderScale":1.25}})", 4, 1.25f, 4, "GameManager.QuestSettings.InGameAA"},
      {R"({"Quest2Settings":{"OutGameAA":"eight"}})", 4, 1.0f, 4, "GameManager.Quest2Settings.OutGameAA"},
      {R"({"QuestSettings":7})", 4, 1.0f, 4, "GameManager.QuestSettings: expected an object"},
      {R"({"QuestSettings":null,"Quest2Settings":{}})", 4, 1.0f, 4, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.document);
    // The log accumulates, so without clearing it an earlier row's error would upset the exact
    // counts below.
    log.Clear();
    GameManager* gm = Read(c.document);
    EXPECT_EQ(gm->QuestSettings.InGameAA, c.questAA);
    EXPECT_FLOAT_EQ(gm->QuestSettings.InGameRenderScale, c.questScale);
    EXPECT_EQ(gm->Quest2Settings.OutGameAA, c.quest2OutAA);
    EXPECT_EQ(gm->Quest2Settings.ADVGameAA, 4);
    if (c.error) {
      EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
      EXPECT_TRUE(log.ContainsSubstring(c.error));
    } else {
      EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    }
  }
}

TEST_F(GameManagerFieldsTest, RenderSettingsWrittenOutReadBackTheSame) {
  GameManager* gm = Read(R"({"QuestSettings":{"ADVRenderScale":0.75,"OutGameAA":1},"Quest2Settings":{"InGameAA":0}})");
  nlohmann::json written = nlohmann::json::object();
  engine::Archive out(written, engine::Archive::Mode::Write, nullptr, "GameManager");
  gm->Fields(out);
  EXPECT_EQ(written["QuestSettings"]["ADVRenderScale"], 0.75);
  // Zero differs from the default of 4, so a writer that dropped zeros would be caught here and
  // again after reading back.
  EXPECT_EQ(written["Quest2Settings"]["InGameAA"], 0);

  GameManager* again = Read(written.dump().c_str());
  EXPECT_FLOAT_EQ(again->QuestSettings.ADVRenderScale, 0.75f);
  EXPECT_EQ(again->QuestSettings.OutGameAA, 1);
  EXPECT_EQ(again->Quest2Settings.InGameAA, 0);
  EXPECT_EQ(again->Quest2Settings.OutGameAA, 4);
}

}  // namespace
