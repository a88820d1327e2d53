/*
 * Pointer events drive one selected state: enter and click play their sound and select, while
 * exit, deselect and disable all undo it. Disabling counts too, so a button hidden while lit comes
 * back unlit and at normal size.
 */
#include "story/talk/AdvChoiceSound.h"

#include "core/audio/AudioManager.h"
#include "core/audio/clips/MS_Adventure_AC_Enum.h"
#include "core/sceneflow/GameInstance.h"
#include "engine/Archive.h"
#include "engine/Registry.h"

namespace Talk {

void AdvChoiceSound::OnPointerEnter() {
  if (AudioManager* audio = GameInstance::AudioManager())
    audio->PlaySE_2D(AudioContainerType::MasterScene, static_cast<int>(MS_Adventure_AC_Enum::SE_Room_Hover), 0.5f);
  Select();
}

void AdvChoiceSound::OnPointerClick() {
  if (AudioManager* audio = GameInstance::AudioManager())
    audio->PlaySE_2D(AudioContainerType::MasterScene, static_cast<int>(MS_Adventure_AC_Enum::SE_Room_OK), 0.5f);
  Select();
}

void AdvChoiceSound::Select() {
  selected_ = true;
  for (auto& deco : decos)
    if (deco) deco->SetActive(true);
  // Set from one, not multiplied onto the current scale, so a click after a hover stays at 1.2
  // instead of growing to 1.44.
  transform()->SetLocalScale(engine::Vector3::one() * selectedScale);
}

void AdvChoiceSound::Deselect() {
  selected_ = false;
  for (auto& deco : decos)
    if (deco) deco->SetActive(false);
  transform()->SetLocalScale(engine::Vector3::one());
}

void AdvChoiceSound::Fields(engine::Archive& ar) {
  ar("decos", decos);
  ar("selectedScale", selectedScale);
}

}  // namespace Talk

ENGINE_REGISTER_COMPONENT_AS(Talk::AdvChoiceSound, AdvChoiceSound)
