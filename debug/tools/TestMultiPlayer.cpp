/*
 * Start caches the transform and network view and passes the owner's nickname to the name
 * component. Update then moves only the copy that belongs to this client.
 */
#include "debug/tools/TestMultiPlayer.h"

#include "debug/tools/TestMultiPlayerName.h"
#include "engine/Application.h"
#include "engine/Archive.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/input/Keyboard.h"
#include "engine/net/NetworkView.h"
#include "engine/render/TextMesh.h"

ENGINE_REGISTER_COMPONENT(TestMultiPlayer)

void TestMultiPlayer::Fields(engine::Archive& ar) {
  ar("MoveSpeed", MoveSpeed);
  ar("TMName", TMName);
  ar("mMultiPlayerName", mMultiPlayerName);
}

void TestMultiPlayer::Start() {
  tf = transform();
  view_ = GetComponent<engine::NetworkView>();
  if (mMultiPlayerName && view_) mMultiPlayerName->SetName(view_->Owner().nickName);
}

void TestMultiPlayer::Update() {
  // Without a view the object stays put, and other players' copies ignore this keyboard.
  if (!view_ || !view_->IsMine() || !engine::Application::IsDebugBuild()) return;
  engine::Vector2 input(engine::Keyboard::GetAxisRaw("Horizontal"), engine::Keyboard::GetAxisRaw("Vertical"));
  // Diagonal input (1,1) has length 1.41; normalising gives about 0.71 on each axis, so diagonal
  // movement is no faster than straight. Zero input has no direction and is left alone.
  if (input.magnitude() > 0) input = input.normalized();
  // Along its own axes, sideways and up or down: never forward.
  tf->Translate(engine::Vector3(input.x, input.y, 0) * MoveSpeed * engine::Time::deltaTime(), engine::Space::Self);
}

void TestMultiPlayer::SetName(const std::string& text) {
  if (TMName) TMName->SetText(text);
}
