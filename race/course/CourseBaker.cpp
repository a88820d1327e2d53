/*
 * Rebuilds a race map document with computed pass point data. BakeDocument builds the objects in a
 * temporary scene, lets the scene's PassPointManager compute and check the course, and copies the
 * resulting names and fields into an order-keeping copy of the document. Write turns that copy
 * into text, with Inline deciding what goes on one line, and Layout uses the same writer without
 * baking. The previously active scene is made active again before the result is returned.
 */
#include "race/course/CourseBaker.h"

#include <nlohmann/json.hpp>

#include "engine/Archive.h"
#include "engine/Find.h"
#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "race/course/PassPoint.h"
#include "race/course/PassPointManager.h"

using namespace engine;
using OrderedJson = nlohmann::ordered_json;

namespace {

// An array fits one line when none of its elements is an array or object, however long it is. An
// object may also hold such flat arrays, but no objects, and has a length limit.
bool Inline(const OrderedJson& j) {
  if (j.is_array()) {
    for (const auto& e : j)
      if (e.is_structured()) return false;
    return true;
  }
  if (j.is_object()) {
    for (const auto& [k, v] : j.items())
      if (v.is_object() || (v.is_array() && !Inline(v))) return false;
    // The limit applies to the compact dump, without the spaces Write adds, so a printed line can
    // be somewhat longer than 140 characters.
    return j.dump().size() <= 140;
  }
  return true;
}

void Write(const OrderedJson& j, int indent, std::string& out) {
  // Empty containers stop here and print as [] or {}, without inner spaces or line breaks.
  if (!j.is_structured() || j.empty()) {
    out += j.dump();
    return;
  }
  if (Inline(j)) {
    if (j.is_array()) {
      out += "[";
      bool firstItem = true;
      for (const auto& e : j) {
        out += firstItem ? "" : ", ";
        out += e.dump();
        firstItem = false;
      }
      out += "]";
    } else {
      out += "{ ";
      bool firstItem = true;
      for (const auto& [k, v] : j.items()) {
        out += firstItem ? "" : ", ";
        // Dumping the key as a JSON value adds its quotes and escapes.
        out += OrderedJson(k).dump() + ": ";
        Write(v, indent, out);
        firstItem = false;
      }
      out += " }";
    }
    return;
  }
  const std::string pad(static_cast<size_t>(indent + 2), ' ');
  const std::string closePad(static_cast<size_t>(indent), ' ');
  bool firstItem = true;
  if (j.is_array()) {
    out += "[\n";
    for (const auto& e : j) {
      // The separator goes before each item except the first, so no comma trails the last one.
      out += firstItem ? "" : ",\n";
      out += pad;
      Write(e, indent + 2, out);
      firstItem = false;
    }
    out += "\n" + closePad + "]";
  } else {
    out += "{\n";
    for (const auto& [k, v] : j.items()) {
      out += firstItem ? "" : ",\n";
      out += pad + OrderedJson(k).dump() + ": ";
      Write(v, indent + 2, out);
      firstItem = false;
    }
    out += "\n" + closePad + "}";
  }
}

// The result points into the given JSON, so changes through it reach the document; it is valid
// while that array is not resized.
OrderedJson* FindByName(OrderedJson& objects, const std::string& name) {
  if (!objects.is_array()) return nullptr;
  for (auto& o : objects)
    if (o.is_object() && o.value("name", std::string()) == name) return &o;
  return nullptr;
}

// The document entry of the pass point generator: a child of the object tagged
// "RaceCourceObject".
OrderedJson* GeneratorEntry(OrderedJson& doc) {
  for (auto& o : doc["objects"]) {
    // A tagged object without the generator does not end the search, as a later one may hold it.
    if (!o.is_object() || o.value("tag", std::string()) != "RaceCourceObject" || !o.contains("children")) continue;
    if (OrderedJson* g = FindByName(o["children"], PassPointManager::kPassPointParentName)) return g;
  }
  return nullptr;
}

}  // namespace

std::string CourseBaker::Layout(const std::string& jsonText) {
  // Malformed text throws here, whereas BakeDocument parses without exceptions and reports a
  // message.
  OrderedJson j = OrderedJson::parse(jsonText);
  std::string out;
  Write(j, 0, out);
  return out + "\n";
}

CourseBaker::Result CourseBaker::BakeDocument(const std::string& sceneName, const std::string& documentText) {
  Result result;
  OrderedJson doc = OrderedJson::parse(documentText, nullptr, false);
  if (doc.is_discarded() || !doc.is_object() || !doc.contains("objects")) {
    result.messages.push_back(sceneName + ": not a scene document");
    return result;
  }
  OrderedJson* generator = GeneratorEntry(doc);
  if (!generator) {
    result.messages.push_back(sceneName + ": no \"CPUPassPointGenerator\" under the object tagged \"RaceCourceObject\"");
    return result;
  }

  Scene* previousActive = SceneManager::GetActiveScene();
  Scene* scene = SceneManager::CreateScene(sceneName);
  SceneManager::SetActiveScene(scene);
  // The text is parsed a second time, into the plain JSON type, to build the scene. The ordered
  // copy is kept for editing, so the output retains the document's key order.
  BuildObjects(nlohmann::json::parse(documentText)["objects"], scene, nullptr, sceneName);
  PassPointManager* manager = nullptr;
  for (GameObject* root : scene->rootObjects())
    if ((manager = root->GetComponentInChildren<PassPointManager>(true))) break;

  bool ok = true;
  if (!manager) {
    result.messages.push_back(sceneName + ": no PassPointManager");
    ok = false;
  } else {
    manager->AddDistanceToGoalInPassFindingInfo();
    manager->MakeToSectionIDArrayAtAllPassPoints();
    manager->SearchBranchPoint();
    manager->GetCourseInfo();
    // A search limited to position 0 tests whether the name starts with the prefix. Scenes without
    // it have no route weights loaded, so branches there are reported.
    const bool raceMap = sceneName.rfind(PassPointManager::kMapScenePrefix, 0) == 0;
    if (raceMap) {
      auto route = manager->LoadNPCRouteSelectionData(manager->mapNumBeingEdited);
      if (!route) {
        result.messages.push_back(sceneName + ": no route weights");
        ok = false;
      } else if (!manager->CheckSaveDataOfBranchPoint(*route)) {
        result.messages.push_back(sceneName + ": the route weights (" + route->assetPath +
                                  ") do not list the branches' sections in link order");
        ok = false;
      }
    } else if (!manager->branchPointList.empty()) {
      result.messages.push_back(sceneName + ": the course has branches but no route weights");
      ok = false;
    }

    // Write the baked names and fields back into the document, child by child.
    auto& children = (*generator)["children"];
    Transform* parent = manager->passPointParentOfThisCourse ? manager->passPointParentOfThisCourse->transform() : nullptr;
    // Scene children and document entries are paired by index, so the counts must agree or names
    // would land on the wrong entries.
    if (!parent || !children.is_array() || static_cast<int>(children.size()) != parent->childCount()) {
      result.messages.push_back(sceneName + ": the pass points of the document and the scene differ");
      ok = false;
    } else {
      for (int i = 0; i < parent->childCount(); ++i) {
        GameObject* go = parent->GetChild(i)->gameObject();
        PassPoint* point = go->GetComponent<PassPoint>();
        OrderedJson& entry = children[static_cast<size_t>(i)];
        entry["name"] = go->name();
        if (!point) continue;
        Json fields = Json::object();
        Archive archive(fields, Archive::Mode::Write, nullptr, "PassPoint");
        point->Fields(archive);
        // The round trip through text stores the digits of that text; a float widened directly to
        // double shows extra ones, as 0.1f becomes 0.10000000149.
        fields["passFindingInfoDistanceToGoal"] =
            std::stod(PassPointManager::FloatText(point->passFindingInfoDistanceToGoal));
        for (auto& component : entry["components"]) {
          if (component.value("type", std::string()) != "PassPoint") continue;
          // Keys the pass point does not write keep their document values, and existing keys keep
          // their place.
          for (auto& [key, value] : fields.items()) component[key] = OrderedJson::parse(value.dump());
        }
      }
    }
  }

  // The roots are copied first, because destroying them can change the list being walked.
  for (GameObject* root : std::vector<GameObject*>(scene->rootObjects())) Object::DestroyImmediate(root);
  SceneManager::UnloadSceneAsync(scene);
  SceneManager::ProcessOperations();
  if (previousActive) SceneManager::SetActiveScene(previousActive);

  std::string out;
  Write(doc, 0, out);
  // The text is filled in even when a check failed, so callers must look at ok; the early returns
  // above leave it empty.
  result.document = out + "\n";
  result.ok = ok;
  return result;
}
