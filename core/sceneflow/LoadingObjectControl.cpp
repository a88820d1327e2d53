#include "core/sceneflow/LoadingObjectControl.h"

#include <nlohmann/json.hpp>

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

// The archive reads and writes the keys of one component, so the record's keys are lifted
// to that level for the call and put back under `key` afterwards (the keys of the component
// that happen to share a name are kept as they were). A document without the record but with
// its keys at the component's level is read from those.
void LoadingObjectControl::FieldsAs(engine::Archive& ar, const char* key) {
  static const char* const kKeys[] = {"rendererObjectArray", "EnableObjectCount"};
  engine::Json& data = ar.data();
  if (!data.is_object()) return;
  std::vector<std::pair<const char*, engine::Json>> shadowed;
  for (const char* k : kKeys)
    if (auto it = data.find(k); it != data.end()) {
      shadowed.emplace_back(k, std::move(*it));
      data.erase(k);
    }
  if (ar.reading()) {
    auto nested = data.find(key);
    if (nested == data.end() && !shadowed.empty()) {
      // Documents written for managers that declared the record's keys at their own level.
      for (auto& [k, v] : shadowed) data[k] = v;
      Fields(ar);
    } else if (nested != data.end() && nested->is_object()) {
      for (const char* k : kKeys)
        if (auto it = nested->find(k); it != nested->end()) data[k] = *it;
      Fields(ar);
    } else if (nested != data.end() && !nested->is_null()) {
      engine::Debug::LogError(std::string(key) + ": expected a record of rendererObjectArray and EnableObjectCount");
    }
    for (const char* k : kKeys) data.erase(k);
  } else {
    Fields(ar);
    engine::Json record = engine::Json::object();
    for (const char* k : kKeys)
      if (auto it = data.find(k); it != data.end()) {
        record[k] = std::move(*it);
        data.erase(k);
      }
    data[key] = std::move(record);
  }
  for (auto& [k, v] : shadowed) data[k] = std::move(v);
}
