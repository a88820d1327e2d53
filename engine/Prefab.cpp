/*
 * Turns JSON template documents into trees of live objects, and live objects back into JSON, so
 * that copying one is a write followed by a read. Parsed templates are cached by path. BuildObject
 * creates objects recursively and fills component fields through an Archive, while a
 * DocumentContext turns links between objects into paths and back. The buildingDocument counter is
 * above zero while a tree is being built; activation through RefreshActiveState comes only after
 * the build has lowered it again. BuildPlaced leaves that activation to its caller. Component
 * types are created by name from the registry kept here.
 */
#include "engine/Prefab.h"

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <typeindex>
#include <unordered_map>

#include "engine/Application.h"
#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/Files.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/detail/World.h"

namespace engine {

// ---- Registry ------------------------------------------------------------------------

namespace {
struct RegistryState {
  // The transparent std::less<> lets Create and Has search with a string_view without making a
  // std::string first.
  std::map<std::string, ComponentRegistry::Factory, std::less<>> factories;
  std::unordered_map<std::type_index, std::string> names;
};
RegistryState& Reg() {
  // Built on first use, so a Register call that runs during another file's static initialisation
  // still finds a constructed registry.
  static RegistryState r;
  return r;
}
}  // namespace

void ComponentRegistry::Register(std::string name, std::type_index type, Factory factory) {
  // The name is copied here before the next line moves it away, so the two lines cannot swap.
  // Registering a name again replaces its factory.
  Reg().names[type] = name;
  Reg().factories[std::move(name)] = std::move(factory);
}
std::unique_ptr<Component> ComponentRegistry::Create(std::string_view name) {
  auto it = Reg().factories.find(name);
  if (it == Reg().factories.end()) return nullptr;
  return it->second();
}
bool ComponentRegistry::Has(std::string_view name) { return Reg().factories.find(name) != Reg().factories.end(); }
// A type that was never registered gives an empty string, not an error.
std::string ComponentRegistry::NameOf(std::type_index type) {
  auto it = Reg().names.find(type);
  return it == Reg().names.end() ? std::string() : it->second;
}

Prefab::Prefab(nlohmann::json doc, std::string path)
    : doc_(std::make_unique<const nlohmann::json>(std::move(doc))), path_(std::move(path)) {}
Prefab::~Prefab() = default;

// ---- Json conversions -----------------------------------------------------------------

void to_json(Json& j, const Vector2& v) { j = Json::array({v.x, v.y}); }
// at() throws when an element is missing, so a list that is too short is an error and not a vector
// padded with zeros. Extra elements are ignored. The other vector readers work the same way.
void from_json(const Json& j, Vector2& v) { v = {j.at(0).get<float>(), j.at(1).get<float>()}; }
void to_json(Json& j, const Vector3& v) { j = Json::array({v.x, v.y, v.z}); }
void from_json(const Json& j, Vector3& v) { v = {j.at(0).get<float>(), j.at(1).get<float>(), j.at(2).get<float>()}; }
void to_json(Json& j, const Vector4& v) { j = Json::array({v.x, v.y, v.z, v.w}); }
void from_json(const Json& j, Vector4& v) {
  v = {j.at(0).get<float>(), j.at(1).get<float>(), j.at(2).get<float>(), j.at(3).get<float>()};
}
void to_json(Json& j, const Quaternion& q) {
  // Stored exactly so that a clone keeps its rotation to the bit.
  j = Json::object({{"q", Json::array({q.x, q.y, q.z, q.w})}});
}
// Accepts two forms: the object {"q": [x, y, z, w]} that to_json writes, and a plain list of three
// numbers that goes through Quaternion::Euler.
void from_json(const Json& j, Quaternion& q) {
  if (j.is_object() && j.contains("q")) {
    auto& a = j.at("q");
    q = {a.at(0).get<float>(), a.at(1).get<float>(), a.at(2).get<float>(), a.at(3).get<float>()};
  } else {
    q = Quaternion::Euler(j.at(0).get<float>(), j.at(1).get<float>(), j.at(2).get<float>());
  }
}
void to_json(Json& j, const Color& c) { j = Json::array({c.r, c.g, c.b, c.a}); }
// The fourth number is optional: [1, 0, 0] reads as (1, 0, 0, 1).
void from_json(const Json& j, Color& c) {
  c = {j.at(0).get<float>(), j.at(1).get<float>(), j.at(2).get<float>(), j.size() > 3 ? j.at(3).get<float>() : 1.0f};
}

// These overloads bring a component, a game object or a transform down to its game object; null
// stays null.
GameObject* ArchiveRefObject(Component* c) { return c ? c->gameObject() : nullptr; }
GameObject* ArchiveRefObject(GameObject* g) { return g; }
GameObject* ArchiveRefObject(Transform* t) { return t ? t->gameObject() : nullptr; }

// Looked up on each call and not stored, so this object holds no pointer that ClearCache could
// leave dangling.
const Prefab* PrefabRef::get() const { return path.empty() ? nullptr : Prefab::Load(path); }

namespace {
struct TooDeep {};
}  // namespace

// Returns a discarded value on failure. `error` is filled only when the nesting limit was hit; a
// plain syntax error leaves it untouched, which is how Load picks its message.
Json ParseDocument(std::string_view text, const std::string& where, std::string* error) {
  auto limit = [](int depth, Json::parse_event_t event, Json&) {
    // The outermost value has depth 0, so with a limit of 3 the depths 0, 1 and 2 pass and a
    // fourth level is refused. Throwing stops the parse at once; returning false would only drop
    // that value and read on.
    if ((event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start) &&
        depth >= kMaxDocumentDepth)
      throw TooDeep{};
    return true;
  };
  Json doc;
  try {
    doc = Json::parse(text, limit, false);
  } catch (const TooDeep&) {
    if (error) *error = where + ": the document is nested deeper than " + std::to_string(kMaxDocumentDepth) + " levels";
    return Json(Json::value_t::discarded);
  }
  return doc;
}

// ---- Prefab cache --------------------------------------------------------------------

namespace {
// Each Prefab sits behind its own pointer, so the addresses Load hands out stay the same as the
// cache grows.
std::map<std::string, std::unique_ptr<Prefab>>& Cache() {
  static std::map<std::string, std::unique_ptr<Prefab>> c;
  return c;
}
std::vector<std::filesystem::path>& ExtraFolders() {
  static std::vector<std::filesystem::path> f;
  return f;
}
// The assets folder comes first, then the added folders in the order they were added. Load takes
// the first match, so an asset hides a template of the same path in an added folder.
std::vector<std::filesystem::path> TemplateFolders() {
  std::vector<std::filesystem::path> roots{Application::AssetsPath()};
  for (auto& f : ExtraFolders()) roots.push_back(f);
  return roots;
}
}  // namespace

// Failures are not cached: a path that could not be loaded is searched for, and logged, again on
// the next call.
const Prefab* Prefab::Load(const std::string& assetPath) {
  auto& cache = Cache();
  if (auto it = cache.find(assetPath); it != cache.end()) return it->second.get();
  // Two dots in a row are refused anywhere in the path, even inside a name such as "a..b", and
  // nothing is logged.
  if (assetPath.empty() || assetPath.find("..") != std::string::npos) return nullptr;
  std::optional<std::string> text;
  for (auto& root : TemplateFolders()) {
    text = Files::ReadAll(root / (assetPath + ".json"));
    if (text) break;
  }
  if (!text) {
    Debug::LogError("Template not found: " + assetPath);
    return nullptr;
  }
  std::string error;
  Json doc = ParseDocument(*text, assetPath, &error);
  if (doc.is_discarded() || !doc.is_object()) {
    Debug::LogError(error.empty() ? "Template is not valid JSON: " + assetPath : "Template refused: " + error);
    return nullptr;
  }
  auto prefab = std::make_unique<Prefab>(doc, assetPath);
  const auto named = doc.find("name");
  prefab->SetName(named != doc.end() && named->is_string() ? named->get<std::string>() : "GameObject");
  // Taken before the move below, which leaves `prefab` empty.
  Prefab* raw = prefab.get();
  cache.emplace(assetPath, std::move(prefab));
  return raw;
}

// Destroys the Prefabs that Load handed out, so their pointers must not be used afterwards. An
// ObjectPool keeps such a pointer as its template.
void Prefab::ClearCache() { Cache().clear(); }

void Prefab::AddSearchFolder(std::filesystem::path folder) {
  auto& f = ExtraFolders();
  // A folder added twice keeps its first place in the search order. Paths that are already cached
  // are not looked up again because of a new folder.
  if (std::find(f.begin(), f.end(), folder) == f.end()) f.push_back(std::move(folder));
}

// ---- Building objects from documents --------------------------------------------------

namespace {

// Resolves "A/B/C" paths against the roots of one document, then against all loaded scenes.
class DocumentContext : public ArchiveContext {
 public:
  // Set by the builders once the tree exists and before RunDeferred, because Resolve searches
  // these objects first.
  std::vector<GameObject*> roots;
  std::vector<Ref<GameObject>> externals;  // clone: targets outside the copied hierarchy

  // Returns null for a link that cannot be found, for an index out of range and for an external
  // target destroyed since.
  GameObject* Resolve(const Json& ref) override {
    if (ref.is_object() && ref.contains("external")) {
      size_t i = ref.at("external").get<size_t>();
      return i < externals.size() ? externals[i].get() : nullptr;
    }
    if (!ref.is_string()) return nullptr;
    std::string path = ref.get<std::string>();
    // "A/B/C" splits into first "A" and rest "B/C". A path without a slash, such as "A", leaves
    // rest empty and means the root itself.
    std::string first = path.substr(0, path.find('/'));
    std::string rest = path.find('/') == std::string::npos ? "" : path.substr(path.find('/') + 1);
    auto walk = [&](GameObject* root) -> GameObject* {
      if (root->name() != first) return nullptr;
      if (rest.empty()) return root;
      Transform* t = root->transform()->Find(rest);
      return t ? t->gameObject() : nullptr;
    };
    // The document's own roots go first, so a link inside a copy reaches the copy's part and not
    // an object of the same name in a loaded scene.
    for (GameObject* r : roots)
      if (GameObject* g = walk(r)) return g;
    for (Scene* s : SceneManager::LoadedScenes())
      for (GameObject* r : s->rootObjects())
        if (GameObject* g = walk(r)) return g;
    return nullptr;
  }

  // Climbs from the target until it meets a root. Names are gathered from the bottom up and joined
  // in reverse: C under B under root A gathers C, B, A and gives "A/B/C". The target must not be
  // null.
  Json Reference(GameObject* target) override {
    std::vector<std::string> names;
    for (Transform* t = target->transform(); t; t = t->parent()) {
      names.push_back(t->gameObject()->name());
      if (std::find(roots.begin(), roots.end(), t->gameObject()) != roots.end()) {
        std::string path;
        for (auto it = names.rbegin(); it != names.rend(); ++it) path += (path.empty() ? "" : "/") + *it;
        return path;
      }
    }
    // No root lies above the target, so it is kept as a handle and the document stores only its
    // index. Whoever reads that document needs this same list.
    externals.emplace_back(target);
    return Json::object({{"external", externals.size() - 1}});
  }
};

// Values are local, and a missing key leaves what the object has, so an entry based on a template
// can change its position alone. A bad value throws and skips the keys after it, while those
// before it stay applied.
void ApplyTransform(const Json& doc, GameObject* go) {
  Transform* t = go->transform();
  if (doc.contains("position")) t->SetLocalPosition(doc.at("position").get<Vector3>());
  if (doc.contains("rotation")) t->SetLocalRotation(doc.at("rotation").get<Quaternion>());
  if (doc.contains("scale")) t->SetLocalScale(doc.at("scale").get<Vector3>());
}

void ReadComponent(Component* c, const Json& cdoc, ArchiveContext& ctx, const std::string& where) {
  if (cdoc.contains("enabled") && cdoc.at("enabled").is_boolean()) c->SetEnabled(cdoc.at("enabled").get<bool>());
  // Archive needs a Json it can write to, as the same class also writes, so the const entry is
  // copied.
  Json copy = cdoc;
  Archive ar(copy, Archive::Mode::Read, &ctx, where);
  c->Fields(ar);
}

GameObject* BuildObject(const Json& doc, Scene* scene, Transform* parent, DocumentContext& ctx,
                        const std::string& documentName, int depth);

GameObject* BuildFromTemplate(const std::string& path, Scene* scene, Transform* parent, int depth,
                              const std::string& documentName) {
  const Prefab* prefab = Prefab::Load(path);
  if (!prefab) return nullptr;
  // A nested template gets a context of its own. Its links are settled inside its own tree before
  // the outer entry can rename the root that their paths start with.
  DocumentContext inner;
  GameObject* go = BuildObject(prefab->document(), scene, parent, inner, path, depth + 1);
  if (go) {
    inner.roots = {go};
    inner.RunDeferred();
  }
  return go;
}

GameObject* BuildObject(const Json& doc, Scene* scene, Transform* parent, DocumentContext& ctx,
                        const std::string& documentName, int depth) {
  if (!doc.is_object()) {
    Debug::LogError(documentName + ": an object entry is not a JSON object");
    return nullptr;
  }
  // Depth counts templates inside templates; children pass it on unchanged. A template that names
  // itself builds levels 0 to 64, level 65 is refused, and the entry at level 64 becomes a plain
  // object.
  if (depth > 64) {
    Debug::LogError(documentName + ": templates nest too deeply");
    return nullptr;
  }
  GameObject* go = nullptr;
  // The template is built first; the keys of this entry are then applied over the result.
  if (doc.contains("template") && doc.at("template").is_string()) {
    go = BuildFromTemplate(doc.at("template").get<std::string>(), scene, parent, depth, documentName);
  }
  // Also reached when the template could not be built, so the entry's own components and children
  // still get an object.
  if (!go) {
    const auto named = doc.find("name");
    go = GameObject::Create(named != doc.end() && named->is_string() ? named->get<std::string>() : "GameObject", parent);
    // A new root may start in another scene than the requested one and is then moved. An object
    // with a parent stays where Create put it.
    if (!parent && scene && go->scene() != scene) {
      go->scene()->RemoveRoot(go);
      go->SetSceneRaw(scene);
      scene->AddRoot(go);
    }
  }
  // A value of the wrong kind is an error for that entry, never the end of the whole document.
  const std::string where = documentName + "/" + go->name();
  auto field = [&](const char* key, auto&& apply) {
    if (!doc.contains(key)) return;
    try {
      apply(doc.at(key));
    } catch (const std::exception& e) {
      Debug::LogError(where + ": bad \"" + key + "\": " + e.what());
    }
  };
  field("name", [&](const Json& v) { go->SetName(v.get<std::string>()); });
  field("tag", [&](const Json& v) { go->SetTag(v.get<std::string>()); });
  field("layer", [&](const Json& v) { go->SetLayer(v.get<int>()); });
  // Activation is left to the entry points, which run RefreshActiveState on the root after links
  // are settled.
  field("active", [&](const Json& v) { go->SetActiveRaw(v.get<bool>()); });
  try {
    ApplyTransform(doc, go);
  } catch (const std::exception& e) {
    Debug::LogError(documentName + "/" + go->name() + ": bad transform: " + e.what());
  }
  if (doc.contains("components")) {
    const Json& components = doc.at("components");
    if (!components.is_array()) Debug::LogError(documentName + "/" + go->name() + ": \"components\" is not a list");
    // A value of the wrong kind is replaced by an empty list, so the loop does nothing and the
    // object is kept.
    for (const Json& cdoc : components.is_array() ? components : Json::array()) {
      if (!cdoc.is_object()) {
        Debug::LogError(documentName + "/" + go->name() + ": a component entry is not a JSON object");
        continue;
      }
      const auto typeIt = cdoc.find("type");
      const std::string type = typeIt != cdoc.end() && typeIt->is_string() ? typeIt->get<std::string>() : "";
      // An entry for a type the template already has changes that component.
      Component* c = nullptr;
      for (auto& existing : go->components())
        if (existing->TypeName() == type) {
          c = existing.get();
          break;
        }
      if (!c) c = go->AddComponentByName(type);
      if (!c) {
        Debug::LogError(documentName + "/" + go->name() + ": unknown component type \"" + type + "\"");
        continue;
      }
      ReadComponent(c, cdoc, ctx, go->name() + "." + type);
    }
  }
  // These are added after any children the template made; they are not matched with them by name.
  if (doc.contains("children"))
    for (const Json& child : doc.at("children")) BuildObject(child, scene, go->transform(), ctx, documentName, depth);
  return go;
}

}  // namespace

std::vector<GameObject*> BuildObjects(const Json& objects, Scene* scene, Transform* parent,
                                      const std::string& documentName) {
  auto& w = detail::TheWorld();
  std::vector<GameObject*> built;
  DocumentContext ctx;
  // A count and not a flag, because builds can nest. It has to drop on the exception path too, or
  // the world would seem to be building for good.
  ++w.buildingDocument;
  try {
    if (objects.is_array())
      for (const Json& o : objects)
        if (GameObject* go = BuildObject(o, scene, parent, ctx, documentName, 0)) built.push_back(go);
    // Set only when all entries are built, so a link may lead from one root of the document to
    // another.
    ctx.roots = built;
    ctx.RunDeferred();
  } catch (...) {
    --w.buildingDocument;
    throw;
  }
  --w.buildingDocument;
  // Activation waits until the whole document is built and linked, so code it runs in one root can
  // already find the others.
  for (GameObject* go : built)
    if (go->IsAlive() && go->activeInHierarchy()) go->RefreshActiveState();
  return built;
}

GameObject* Instantiate(const Prefab& prefab, Transform* parent) {
  Json one = Json::array({prefab.document()});
  auto built = BuildObjects(one, SceneManager::GetActiveScene(), parent, prefab.path());
  if (built.empty()) return nullptr;
  // BuildObjects has already activated the copy here, so code run by that activation sees the name
  // without the suffix.
  built[0]->SetName(prefab.name() + " (Clone)");
  return built[0];
}

GameObject* Instantiate(const Prefab& prefab, Vector3 position, Quaternion rotation, Transform* parent) {
  GameObject* go = detail::BuildPlaced(prefab, position, rotation, parent);
  if (go && go->activeInHierarchy()) go->RefreshActiveState();
  return go;
}

// Returns the copy before activation. ObjectPool::Take uses that gap to record the template's
// state before Awake can change it.
GameObject* detail::BuildPlaced(const Prefab& prefab, Vector3 position, Quaternion rotation, Transform* parent) {
  auto& w = detail::TheWorld();
  // Place before Awake runs, as the engine does.
  ++w.buildingDocument;
  GameObject* go = nullptr;
  try {
    DocumentContext ctx;
    go = BuildObject(prefab.document(), SceneManager::GetActiveScene(), parent, ctx, prefab.path(), 0);
    if (go) {
      ctx.roots = {go};
      ctx.RunDeferred();
      // Renamed only after RunDeferred: paths to the copy's own parts begin with the root's name,
      // and Resolve would not match it with the suffix added.
      go->SetName(prefab.name() + " (Clone)");
      // World values that replace the pose from the document; the scale stays as the template has
      // it.
      go->transform()->SetPosition(position);
      go->transform()->SetRotation(rotation);
    }
  } catch (...) {
    --w.buildingDocument;
    throw;
  }
  --w.buildingDocument;
  return go;
}

namespace {
// Writes the same form that BuildObject reads. Components and children already due for destruction
// are left out.
Json WriteObject(GameObject* go, DocumentContext& ctx) {
  Json doc;
  doc["name"] = go->name();
  doc["tag"] = go->tag();
  doc["layer"] = go->layer();
  doc["active"] = go->activeSelf();
  doc["position"] = go->transform()->localPosition();
  doc["rotation"] = go->transform()->localRotation();
  doc["scale"] = go->transform()->localScale();
  Json comps = Json::array();
  for (auto& c : go->components()) {
    if (c->IsDestroyRequested()) continue;
    std::string type = c->TypeName();
    if (type.empty()) {
      Debug::LogWarning(go->name() + ": a component of an unregistered type is not copied");
      continue;
    }
    Json cdoc = Json::object();
    Archive ar(cdoc, Archive::Mode::Write, &ctx, go->name() + "." + type);
    c->Fields(ar);
    // Written after Fields so that a component field called "type" or "enabled" cannot replace
    // them.
    cdoc["type"] = type;
    cdoc["enabled"] = c->enabled();
    comps.push_back(std::move(cdoc));
  }
  doc["components"] = std::move(comps);
  Json children = Json::array();
  for (Transform* t : go->transform()->children())
    if (!t->gameObject()->IsDestroyRequested()) children.push_back(WriteObject(t->gameObject(), ctx));
  doc["children"] = std::move(children);
  return doc;
}
}  // namespace

GameObject* Instantiate(GameObject* original, Transform* parent) {
  if (!original || !original->IsAlive()) return nullptr;
  DocumentContext writer;
  // With the original as the only root, links inside it become paths and links that leave it
  // become externals.
  writer.roots = {original};
  Json doc = WriteObject(original, writer);
  auto& w = detail::TheWorld();
  ++w.buildingDocument;
  GameObject* go = nullptr;
  try {
    DocumentContext reader;
    // The indices in the document point into the writer's list. The roots are not taken over: the
    // reader gets the copy as its root, so inner paths lead to the copy's own parts.
    reader.externals = writer.externals;
    go = BuildObject(doc, SceneManager::GetActiveScene(), parent, reader, original->name(), 0);
    if (go) {
      reader.roots = {go};
      reader.RunDeferred();
      go->SetName(original->name() + " (Clone)");
      // The document holds the local pose, which is wrong for a root copied from under a parent.
      // With a plain parent at (5, 0, 0) and a local position of (1, 0, 0), the copy would land at
      // (1, 0, 0) and not at (6, 0, 0). Under a given parent the local pose is kept.
      if (!parent) {
        go->transform()->SetPosition(original->transform()->position());
        go->transform()->SetRotation(original->transform()->rotation());
      }
    }
  } catch (...) {
    --w.buildingDocument;
    throw;
  }
  --w.buildingDocument;
  if (go && go->activeInHierarchy()) go->RefreshActiveState();
  return go;
}

}  // namespace engine
