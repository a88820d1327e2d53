#include "core/sceneflow/LoadingObjectControl.h"

#include "engine/Archive.h"
#include "engine/Find.h"
#include "engine/Log.h"

engine::Task<> LoadingObjectControl::EnabaleSceneObjectsAsync() {
  if (rendererObjectArray.empty()) co_return;
  // A batch size below 1 would never advance; it counts as one renderer a frame.
  const int batch = EnableObjectCount < 1 ? 1 : EnableObjectCount;
  for (size_t i = 0; i < rendererObjectArray.size(); ++i) {
    if (engine::Renderer* r = rendererObjectArray[i].get()) r->SetEnabled(true);
    if (i % static_cast<size_t>(batch) == 0) co_await engine::EndOfFrame{};
  }
}

void LoadingObjectControl::AttachRendererObjects() {
  ShowRendererObjects();
  rendererObjectArray.clear();
  auto all = engine::FindObjectsOfType<engine::Renderer>(true);
  for (engine::Renderer* r : all)
    if (r->enabled()) rendererObjectArray.emplace_back(r);
  engine::Debug::Log(engine::Format("Renderer を {0} 個調べ、{1} 個を登録しました", static_cast<int>(all.size()),
                                    static_cast<int>(rendererObjectArray.size())));
}

void LoadingObjectControl::ShowRendererObjects() {
  for (auto& r : rendererObjectArray)
    if (r) r->SetEnabled(true);
}

void LoadingObjectControl::HideRendererObjects() {
  for (auto& r : rendererObjectArray)
    if (r) r->SetEnabled(false);
}

void LoadingObjectControl::Fields(engine::Archive& ar) {
  ar("rendererObjectArray", rendererObjectArray);
  ar("EnableObjectCount", EnableObjectCount);
}
