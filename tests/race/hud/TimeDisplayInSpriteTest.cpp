// The sprite-digit time display: which places show which digits for a given time.
#include <gtest/gtest.h>

#include <string>
#include "engine/GameObject.h"
#include "race/hud/SingleRaceTimeDisplayInSprite.h"
#include "support/EngineFixture.h"

namespace {

// Sets times on a display built from ten digit sprites and six places, then turns what is switched
// on back into text for comparison. Each sprite is named after its digit, so Shown can join names
// and separators into a string such as "1:23.45". Init sets the form and SetNum fills it, and the
// second test covers what carries over between SetNum calls.
class TimeDisplayInSpriteTest : public testing_support::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    auto* root = engine::GameObject::Create("Time");
    d = root->AddComponent<SingleRaceTimeDisplayInSprite>();
    for (int i = 0; i < 10; ++i) d->numSpriteArray.push_back(std::make_shared<engine::Sprite>(std::to_string(i)));
    auto place = [root](const char* name) {
      return engine::GameObject::Create(name, root->transform())->AddComponent<engine::SpriteRenderer>();
    };
    // Index 0 is the last hundredths digit and index 5 the tens of minutes, so Shown reads the
    // array backwards.
    for (int i = 0; i < 6; ++i) d->displayNumSpriteArray.push_back(place("Digit"));
    d->colonSprite = place("Colon");
    d->pointSprite = place("Point");
    d->hyphenSprite = place("Hyphen");
  }
  static bool On(const engine::Ref<engine::SpriteRenderer>& r) { return r->gameObject()->activeSelf(); }
  // The time as the player reads it, most significant place first.
  std::string Shown() const {
    std::string s;
    // A place that is off adds nothing, so the length of the result also checks which places are
    // lit. A lit place must have a sprite, as its name is read unchecked.
    auto digit = [&](int i) {
      if (On(d->displayNumSpriteArray[i])) s += d->displayNumSpriteArray[i]->sprite->name;
    };
    digit(5);
    digit(4);
    if (On(d->colonSprite)) s += ":";
    digit(3);
    digit(2);
    if (On(d->pointSprite)) s += ".";
    digit(1);
    digit(0);
    return s;
  }
  SingleRaceTimeDisplayInSprite* d = nullptr;
};

TEST_F(TimeDisplayInSpriteTest, ShowsTheFormOfItsTime) {
  // Times are cut, not rounded: 59.999 stays 59.99. Yet 0.29f, stored slightly below 0.29, must
  // still show 29 hundredths. The first minute digit appears at 60 and the second at 600.
  const struct {
    float seconds;
    const char* shown;
  } cases[] = {
      {0.0f, "00.00"},    {0.29f, "00.29"},     {59.999f, "59.99"},    {41.23f, "41.23"},
      {60.0f, "1:00.00"}, {83.45f, "1:23.45"},  {600.0f, "10:00.00"}, {5999.99f, "99:59.99"},
  };
  for (const auto& c : cases) {
    d->Init(false);
    d->SetNum(c.seconds);
    EXPECT_EQ(Shown(), c.shown) << c.seconds;
  }
}

TEST_F(TimeDisplayInSpriteTest, MinutePlacesStayOnUntilInitAndTheHyphenFormHidesEveryDigit) {
  d->Init(false);
  d->SetNum(75.5f);
  d->SetNum(3.25f);
  EXPECT_EQ(Shown(), "0:03.25");  // only Init takes the minute place back
  d->Init(false);
  d->SetNum(3.25f);
  EXPECT_EQ(Shown(), "03.25");
  // Switched on beforehand, so the check below shows that Init(true) leaves it on. Shown does not
  // read the hyphen.
  d->hyphenSprite->gameObject()->SetActive(true);
  d->Init(true);
  EXPECT_EQ(Shown(), "");
  EXPECT_TRUE(On(d->hyphenSprite));
}

}  // namespace
