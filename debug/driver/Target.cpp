/*
 * Resolves a target against the scene objects and puts into words why it cannot be aimed at.
 * Locate settles the Anywhere and Object kinds itself; for names, paths and texts it takes a list
 * from Candidates. Active objects from that list go through ChooseCollider one by one, which picks
 * a collider and writes a problem if the ray could not hit it, until one comes out without a
 * problem. Nothing is cached between calls, so a result describes the scene only at the moment of
 * the call.
 */
#include "debug/driver/Target.h"

#include <vector>

#include "core/dialog/DialogButtonView.h"
#include "core/ui/ButtonView.h"
#include "core/ui/MenuButton.h"
#include "engine/Find.h"
#include "engine/render/TextMesh.h"

namespace driver {
namespace {

using engine::Collider;
using engine::GameObject;

// Empty parts are dropped, so "/Board//OK/" gives Board and OK, while "" and "/" give an empty
// list.
std::vector<std::string> SplitPath(const std::string& path) {
  std::vector<std::string> parts;
  std::string part;
  for (char c : path) {
    if (c == '/') {
      if (!part.empty()) parts.push_back(part);
      part.clear();
    } else {
      part.push_back(c);
    }
  }
  if (!part.empty()) parts.push_back(part);
  return parts;
}

// Compares from the object upwards against the parts from last to first, so "Buttons/OK" fits
// Board/Buttons/OK whatever stands above Buttons. Running out of parents before parts is a
// mismatch. Without the check for an empty list every object would match.
bool EndsWithPath(GameObject* go, const std::vector<std::string>& parts) {
  if (parts.empty()) return false;
  engine::Transform* t = go->transform();
  for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
    if (!t || t->gameObject()->name() != *it) return false;
    t = t->parent();
  }
  return true;
}

bool HasColliderBelow(GameObject* go) { return go->GetComponentInChildren<Collider>(true) != nullptr; }

bool IsButton(GameObject* go) {
  return go->GetComponent<ButtonView>() || go->GetComponent<MenuButton>() || go->GetComponent<DialogButtonView>();
}

// A text belongs to the button it sits on: the nearest object at or above it that is a button
// or holds a collider. A button that has lost its collider stays the target, so the press
// fails on it rather than landing on a neighbour.
GameObject* ButtonOfText(GameObject* text) {
  // HasColliderBelow searches the whole subtree of each ancestor, so a collider beside the text,
  // under the same parent, also ends the climb at that parent.
  for (engine::Transform* t = text->transform(); t; t = t->parent())
    if (IsButton(t->gameObject()) || HasColliderBelow(t->gameObject())) return t->gameObject();
  return text;
}

// Keeps the scan's order and includes inactive objects: Locate takes the first fit and needs the
// inactive ones to explain a failure.
std::vector<GameObject*> Candidates(const Target& target) {
  std::vector<GameObject*> found;
  const std::vector<std::string> parts = target.by == Target::By::Path ? SplitPath(target.what) : std::vector<std::string>{};
  engine::ForEachObjectInScenes(true, [&](GameObject* go) {
    switch (target.by) {
      case Target::By::Name:
        if (go->name() == target.what) found.push_back(go);
        break;
      case Target::By::Path:
        if (EndsWithPath(go, parts)) found.push_back(go);
        break;
      case Target::By::Text:
        for (engine::TextMesh* text : go->GetComponents<engine::TextMesh>())
          if (ShownText(text->text()) == target.what) {
            // One matching mesh is enough for this object. Two text objects of one button can
            // still list the button twice, which does no more than repeat a check in Locate.
            found.push_back(ButtonOfText(go));
            break;
          }
        break;
      // Locate answers these two kinds before it asks for candidates.
      case Target::By::Object:
      case Target::By::Anywhere: break;
    }
    return true;
  });
  return found;
}

// The collider a button names as its own, when the object is one.
Collider* ButtonCollider(GameObject* go) {
  // A view without a collider falls through to the next kind, and in the end to the general search
  // in ChooseCollider.
  if (auto* b = go->GetComponent<ButtonView>(); b && b->ButtonCollider()) return b->ButtonCollider();
  if (auto* b = go->GetComponent<MenuButton>(); b && b->ButtonCollider()) return b->ButtonCollider();
  if (auto* b = go->GetComponent<DialogButtonView>(); b && b->ButtonCollider()) return b->ButtonCollider();
  return nullptr;
}

// The object that switches `go` off: itself or the highest inactive ancestor.
GameObject* SwitchedOffBy(GameObject* go) {
  GameObject* off = nullptr;
  // The climb goes on to the root and overwrites the earlier find, which leaves the highest
  // inactive object, or null if none is.
  for (engine::Transform* t = go->transform(); t; t = t->parent())
    if (!t->gameObject()->activeSelf()) off = t->gameObject();
  return off;
}

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

std::string InactiveProblem(GameObject* go) {
  GameObject* off = SwitchedOffBy(go);
  // The path is added only when it points to some other object, the one that would have to be
  // switched on.
  if (!off || off == go) return "it is inactive";
  return "it is inactive (" + Quoted(PathOf(off)) + " is switched off)";
}

// Fills the collider of an active target, or the reason there is none to aim at.
void ChooseCollider(GameObject* go, int layerMask, Located& out) {
  // Set even if a problem follows, because Locate tells by the object whether it has met an active
  // candidate.
  out.object = go;
  Collider* collider = ButtonCollider(go);
  if (!collider) collider = go->GetComponent<Collider>();
  if (!collider) {
    // Prefer a collider that can be hit; report on the first one otherwise.
    std::vector<Collider*> below = go->GetComponentsInChildren<Collider>(true);
    // The mask holds one bit per layer: layer 5 passes when the mask contains 1 << 5, which is 32.
    for (Collider* c : below)
      if (c->enabled() && c->gameObject()->activeInHierarchy() && ((1 << c->gameObject()->layer()) & layerMask)) {
        collider = c;
        break;
      }
    // Keeping an unusable collider lets the checks below name what is wrong with it.
    if (!collider && !below.empty()) collider = below.front();
  }
  out.collider = collider;
  if (!collider) {
    out.problem = "it has no collider";
    return;
  }
  GameObject* owner = collider->gameObject();
  const std::string name = owner == go ? "its collider" : "its collider " + Quoted(owner->name());
  // Only the first reason that applies is reported, from the object's state to the collider's
  // switch to the layer.
  if (!owner->activeInHierarchy()) {
    out.problem = name + " is inactive";
  } else if (!collider->enabled()) {
    out.problem = name + " is switched off";
  } else if (!((1 << owner->layer()) & layerMask)) {
    out.problem = name + " is on layer " + std::to_string(owner->layer()) +
                  ", which the pointer does not see (its layer mask is " + std::to_string(layerMask) + ")";
  }
}

}  // namespace

std::string Target::Describe() const {
  switch (by) {
    case By::Name: return Quoted(what);
    case By::Path: return "the path " + Quoted(what);
    case By::Text: return "the text " + Quoted(what);
    case By::Object:
    case By::Anywhere: return what;
  }
  return Quoted(what);
}

std::string ShownText(const std::string& text) {
  std::string out;
  bool inTag = false;
  for (char c : text) {
    // "<b>OK</b>" becomes "OK". A ">" outside a tag is kept, and a "<" that is never closed hides
    // the rest of the text.
    if (c == '<') inTag = true;
    else if (c == '>' && inTag) inTag = false;
    else if (!inTag) out.push_back(c);
  }
  return out;
}

bool IsWithin(const GameObject* hit, const GameObject* object) {
  if (!hit || !object) return false;
  for (const engine::Transform* t = hit->transform(); t; t = t->parent())
    if (t->gameObject() == object) return true;
  return false;
}

std::string PathOf(const GameObject* object) {
  if (!object) return {};
  std::string path = object->name();
  // Starts at the parent, since the object's own name is already in the path.
  for (const engine::Transform* t = object->transform()->parent(); t; t = t->parent())
    path = t->gameObject()->name() + "/" + path;
  return path;
}

Located Locate(const Target& target, int layerMask) {
  Located out;
  // Object, collider and problem all stay empty here, so a caller must not read the missing
  // problem as a collider to hit.
  if (target.by == Target::By::Anywhere) return out;
  if (target.by == Target::By::Object) {
    GameObject* go = target.object.get();
    if (!go) out.problem = "it is gone";
    else if (!go->activeInHierarchy()) out.problem = InactiveProblem(go);
    else ChooseCollider(go, layerMask, out);
    return out;
  }
  const std::vector<GameObject*> candidates = Candidates(target);
  if (candidates.empty()) {
    out.problem = target.by == Target::By::Text ? "nothing shows it" : "there is no such object";
    return out;
  }
  // Of several objects the first active one that can be aimed at; else the first active one.
  Located firstActive;
  for (GameObject* go : candidates) {
    if (!go->activeInHierarchy()) continue;
    Located l;
    ChooseCollider(go, layerMask, l);
    if (l.problem.empty()) return l;
    if (!firstActive.object) firstActive = l;
  }
  if (firstActive.object) return firstActive;
  // Reached only when all candidates are inactive; the first one stands for them in the message.
  out.problem = InactiveProblem(candidates.front());
  return out;
}

}  // namespace driver
