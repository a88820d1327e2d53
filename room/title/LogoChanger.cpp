/*
 * Picks the logo once, in Start(), so a language changed later shows only when the component
 * starts again.
 */
#include "room/title/LogoChanger.h"

#include "core/localize/LocalizeManager.h"
#include "core/save/SaveDataManager.h"
#include "core/sceneflow/GameInstance.h"
#include "engine/Registry.h"

ENGINE_REGISTER_COMPONENT(LogoChanger)

void LogoChanger::Start() {
  SaveDataManager* save = GameInstance::SaveDataManager();
  // Without save data the language is unknown, and the logos stay as the scene has them.
  if (!save) return;
  const bool japanese = save->GetTextLanguage() == LocalizeManager::kJapanese;
  if (mode() == Mode::Title) {
    if (!japanese) return;
    for (engine::SpriteMask* mask : {titleEf.get(), titlePT.get()})
      if (mask) mask->sprite = TX_Logo_JP;
    if (engine::SpriteRenderer* r = title.get()) {
      r->sprite = TX_Logo_JP;
      // The offsets replace the local position and scale; they are not added to them.
      r->transform()->SetLocalPosition(positionOffset);
      r->transform()->SetLocalScale(scaleOffset);
    }
    return;
  }
  // Both objects are set, so the result does not depend on which one the scene left active.
  if (Logo_JP) Logo_JP->SetActive(japanese);
  if (Logo_EN) Logo_EN->SetActive(!japanese);
}

void LogoChanger::Fields(engine::Archive& ar) {
  ar("isTitle", isTitle);
  ar("TX_Logo_JP", TX_Logo_JP);
  ar("title", title);
  ar("titleEf", titleEf);
  ar("titlePT", titlePT);
  ar("Logo_JP", Logo_JP);
  ar("Logo_EN", Logo_EN);
  ar("positionOffset", positionOffset);
  ar("scaleOffset", scaleOffset);
}
