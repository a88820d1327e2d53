/*
 * Matches objects by exact name or by name ending, using one visitor walk whose callback returns
 * false to stop. A null start or no match gives nullptr from the single searches and an empty list
 * from the plural one.
 */
#pragma once
// Searches of an object's own hierarchy (the object itself first, then depth first).
#include <string>
#include <vector>

#include "engine/GameObject.h"

class SceneObjectExtensions {
 public:
  static engine::GameObject* FindDeep(engine::GameObject* self, const std::string& name, bool includeInactive = false) {
    engine::GameObject* found = nullptr;
    if (self)
      self->VisitHierarchy(includeInactive, [&](engine::GameObject* g) {
        if (g->name() == name) found = g;
        // Ends the walk at the first match, so a later object of the same name can't replace it.
        return found == nullptr;
      });
    return found;
  }
  static engine::GameObject* FindDeepObjectEndsWith(engine::GameObject* self, const std::string& suffix,
                                                    bool includeInactive = false) {
    // Collects all matches first, so the whole hierarchy is walked even for one result.
    auto all = FindDeepObjectsEndsWith(self, suffix, includeInactive);
    return all.empty() ? nullptr : all.front();
  }
  static std::vector<engine::GameObject*> FindDeepObjectsEndsWith(engine::GameObject* self, const std::string& suffix,
                                                                  bool includeInactive = false) {
    std::vector<engine::GameObject*> out;
    if (self)
      self->VisitHierarchy(includeInactive, [&](engine::GameObject* g) {
        if (g->name().ends_with(suffix)) out.push_back(g);
        return true;
      });
    return out;
  }
};
