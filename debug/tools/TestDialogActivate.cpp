/*
 * Polls five keys each frame and turns each one that has just gone down into a call on the system
 * dialog manager. It holds no state of its own.
 */
#include "debug/tools/TestDialogActivate.h"

#include <string>

#include "core/dialog/SystemDialogManager.h"
#include "core/localize/StringID.h"
#include "core/sceneflow/GameInstance.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/input/Keyboard.h"

ENGINE_REGISTER_COMPONENT(TestDialogActivate)

void TestDialogActivate::Update() {
  if (!engine::Application::IsDebugBuild()) return;
  using engine::KeyCode;
  using engine::Keyboard;
  const KeyCode keys[] = {KeyCode::S, KeyCode::T, KeyCode::N, KeyCode::C, KeyCode::U};
  bool any = false;
  for (KeyCode k : keys) any = any || Keyboard::GetKeyDown(k);
  if (!any) return;
  // Looked up only after a key press, so a missing manager is logged per press and not on every
  // frame.
  SystemDialogManager* dialog = GameInstance::SystemDialogManager();
  if (!dialog) {
    engine::Debug::LogWarning("TestDialogActivate: no system dialog to show");
    return;
  }
  // The tests are independent, so keys pressed in the same frame act in this order: S with C shows
  // a dialog and then closes it.
  if (Keyboard::GetKeyDown(KeyCode::S)) dialog->ShowTextAndImage(StringID::ERROR_DEVICE_NOT_FOUND, kPicture);
  if (Keyboard::GetKeyDown(KeyCode::T)) dialog->ShowText(StringID::ERROR_DATA_CORRUPTED);
  if (Keyboard::GetKeyDown(KeyCode::N)) dialog->ShowText(StringID::ERROR_DATA_CORRUPTED, true);
  if (Keyboard::GetKeyDown(KeyCode::C)) dialog->CloseDialog();
  if (Keyboard::GetKeyDown(KeyCode::U)) dialog->UpdateDialogText(std::string(kReplacedText));
}
