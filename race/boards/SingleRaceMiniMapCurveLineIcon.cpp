/*
 * Dresses one racer's icon and turns it along the progress arc. Init stores the racer's key and
 * the course length, finds the race manager and builds the sprite table before SetIconSprite looks
 * a character up in it. IconUpdate then reads the racer's remaining distance from the manager,
 * converts it to an angle and keeps the distance as the limit for the next call.
 */
#include "race/boards/SingleRaceMiniMapCurveLineIcon.h"

#include <cstdlib>
#include "core/util/Util.h"
#include "engine/Find.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Transform.h"

ENGINE_REGISTER_COMPONENT(SingleRaceMiniMapCurveLineIcon)

void SingleRaceMiniMapCurveLineIcon::Fields(engine::Archive& ar) {
  ar("spritePlayer", spritePlayer);
  ar("spriteMirt", spriteMirt);
  ar("spritePelva", spritePelva);
  ar("spriteOrvy", spriteOrvy);
  ar("spriteSelka", spriteSelka);
  ar("spriteBrisca", spriteBrisca);
  ar("spriteGretholde", spriteGretholde);
  ar("spriteTamarika", spriteTamarika);
  ar("colorFrame", colorFrame);
  ar("playerIconFrameColorHex", playerIconFrameColorHex);
  ar("npcIconFrameColorHex", npcIconFrameColorHex);
}

namespace {
constexpr float kStartAngle = 80.0f;
constexpr float kSweep = -160.0f;
constexpr float kNewLapWindow = 100.0f;
}  // namespace

void SingleRaceMiniMapCurveLineIcon::Init(SingleRaceSceneManager::SingleRacePersonKey key,
                                          SingleRaceSceneManager::SingleRaceCharacterKey characterKey, float length) {
  personKey = key;
  totalDistanceOfThisCourse = length;
  singleRaceSceneManager = engine::FindObjectOfType<SingleRaceSceneManager>(true);
  InitIconImageDictionary();
  SetIconSprite(characterKey);
  SetIconFrameColor();
}

void SingleRaceMiniMapCurveLineIcon::InitIconImageDictionary() {
  using K = SingleRaceSceneManager::SingleRaceCharacterKey;
  // The table copies the sprite fields, so it must be built after they are loaded and rebuilt if
  // they change.
  iconSpriteDictionary = {{K::PLAYER, spritePlayer}, {K::MIRT, spriteMirt},         {K::PELVA, spritePelva},
                          {K::ORVY, spriteOrvy},     {K::SELKA, spriteSelka},       {K::BRISCA, spriteBrisca},
                          {K::GRETHOLDE, spriteGretholde}, {K::TAMARIKA, spriteTamarika}};
}

void SingleRaceMiniMapCurveLineIcon::SetIconSprite(SingleRaceSceneManager::SingleRaceCharacterKey characterKey) {
  engine::GameObject* icon = Util::GetObjectInAllChildren(gameObject(), kCharaIconName);
  engine::SpriteRenderer* r = icon ? icon->GetComponent<engine::SpriteRenderer>() : nullptr;
  if (!r) {
    engine::Debug::LogWarning("SingleRaceMiniMapCurveLineIcon.SetIconSprite: no \"CharaIcon\" sprite renderer");
    return;
  }
  auto it = iconSpriteDictionary.find(characterKey);
  // A character missing from the table clears the picture, so the template's own sprite does not
  // stay on.
  r->sprite = it != iconSpriteDictionary.end() ? it->second : nullptr;
}

bool SingleRaceMiniMapCurveLineIcon::ParseHtmlColor(const std::string& hex, engine::Color& out) {
  if (hex.empty() || hex[0] != '#' || (hex.size() != 7 && hex.size() != 9)) return false;
  for (size_t i = 1; i < hex.size(); ++i)
    if (!std::isxdigit(static_cast<unsigned char>(hex[i]))) return false;
  // The digits were checked above, so strtol cannot fail here. "#19fdf1" gives 25/255, 253/255 and
  // 241/255, or about 0.10, 0.99 and 0.95, with alpha 1.
  auto byte = [&](size_t at) { return static_cast<float>(std::strtol(hex.substr(at, 2).c_str(), nullptr, 16)) / 255.0f; };
  out = engine::Color(byte(1), byte(3), byte(5), hex.size() == 9 ? byte(7) : 1.0f);
  return true;
}

void SingleRaceMiniMapCurveLineIcon::SetIconFrameColor() {
  engine::SpriteRenderer* frame = colorFrame.get();
  if (!frame) return;
  const std::string& hex =
      personKey == SingleRaceSceneManager::SingleRacePersonKey::PLAYER ? playerIconFrameColorHex : npcIconFrameColorHex;
  engine::Color c;
  // An unreadable colour leaves the frame as it was.
  if (ParseHtmlColor(hex, c)) frame->color = c;
  else engine::Debug::LogWarning("SingleRaceMiniMapCurveLineIcon: the frame colour \"" + hex + "\" is not an HTML colour");
}

void SingleRaceMiniMapCurveLineIcon::IconUpdate() {
  SingleRaceSceneManager* manager = singleRaceSceneManager.get();
  const float length = totalDistanceOfThisCourse;
  // The length check also protects the division below.
  if (!manager || length <= 0.0f) return;
  const SingleRaceSceneManager::PersonStruct person = manager->GetCharacterStructByPersonKey(personKey);
  const float d = person.distanceToGoal + person.distanceToTargetPassPoint;
  // With a length of 1000 and a last accepted distance of 400, 420 is ignored as a step back, 390
  // is accepted, and 950 is accepted as a new lap because it exceeds 900. The negated form also
  // rejects a NaN distance.
  if (!(d > length - kNewLapWindow || d < distanceToGoalATPrevFrame)) return;
  // With a length of 1000 and 250 left, 0.75 * -160 + 80 gives -40 degrees.
  iconRotationY = (length - d) / length * kSweep + kStartAngle;
  transform()->SetLocalEulerAngles(engine::Vector3(0, iconRotationY, 0));
  // Stored just for accepted distances, so a racer who drifts back must beat the earlier best
  // before the icon moves again.
  distanceToGoalATPrevFrame = d;
}
