/*
 * Start attaches a logging callback to each headset event, and the returned subscriptions gather
 * in one vector so that they can be ended together. Four events have their own registration
 * functions, while the other eight go through one table and a loop.
 */
#include "debug/tools/TestHMD.h"

#include <functional>
#include <string>
#include <utility>

#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/vr/HeadsetEvents.h"
#include "engine/vr/VRRuntime.h"

ENGINE_REGISTER_COMPONENT(TestHMD)

namespace {
// Builds the whole line once and moves it into the callback, which therefore owns its text and
// does not rely on the pointer passed in.
std::function<void()> Say(const char* text) {
  return [line = std::string("DebugKRV ") + text] { engine::Debug::Log(line); };
}
}  // namespace

void TestHMD::Start() {
  using engine::HeadsetEvent;
  using engine::HeadsetEvents;
  using engine::VRRuntime;
  // Each row pairs an event with its message; a further HeadsetEvent needs only a new row.
  const std::pair<HeadsetEvent, const char*> headset[] = {
      {HeadsetEvent::Acquired, "HMDが接続された"},
      {HeadsetEvent::Lost, "HMDが切り離された"},
      {HeadsetEvent::VRFocusAcquired, "VRフォーカスが取得された"},
      {HeadsetEvent::VRFocusLost, "VRフォーカスが失われた"},
      {HeadsetEvent::AudioOutputChanged, "アクティブなオーディオ出力デバイスが変更され、再起動が必要"},
      {HeadsetEvent::AudioInputChanged, "アクティブなオーディオ入力デバイスが変更され、再起動が必要"},
      {HeadsetEvent::TrackingAcquired, "センサーがトラッキングを取得した"},
      {HeadsetEvent::TrackingLost, "センサーが追跡を失った"},
  };
  subscriptions_.push_back(VRRuntime::OnHMDMounted(Say("HMDがユーザーの頭に置かれた")));
  subscriptions_.push_back(VRRuntime::OnHMDUnmounted(Say("HMDがユーザーの頭から外された")));
  subscriptions_.push_back(VRRuntime::OnInputFocusAcquired(Say("入力フォーカスが取得された")));
  subscriptions_.push_back(VRRuntime::OnInputFocusLost(Say("入力フォーカスが失われた")));
  for (const auto& [event, text] : headset) subscriptions_.push_back(HeadsetEvents::On(event, Say(text)));
  // Tied to this component as well, so even a destruction that skips OnDestroy ends them.
  for (auto& s : subscriptions_) s.AddTo(*this);
}

void TestHMD::OnDestroy() {
  // Ends the subscriptions explicitly before the vector drops its handles to them.
  for (auto& s : subscriptions_) s.Dispose();
  subscriptions_.clear();
}
