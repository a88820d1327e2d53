/*
 * Decides for each line whether the open window keeps it or another takes over, and passes the
 * runner on to the sight checkers. `currentId` and `currentPosition` remember whom the open window
 * speaks for and where.
 */
#include "story/talk/AdvWindowsManager.h"

#include "engine/Registry.h"

namespace Talk {
namespace {
// Compares the squared distance, so points closer than 0.00001 units count as the same place.
bool Approximately(engine::Vector3 a, engine::Vector3 b) {
  const engine::Vector3 d = a - b;
  return d.x * d.x + d.y * d.y + d.z * d.z < 1e-10f;
}
}  // namespace

void AdvWindowsManager::Awake() { FillCheckers(); }

void AdvWindowsManager::FillCheckers() {
  // Each window's checker, when the designers listed none.
  if (!_checkers.empty()) return;
  for (auto& w : controllers)
    if (w && w->inSighySightChecker) _checkers.push_back(w->inSighySightChecker);
}

void AdvWindowsManager::SetManager(TalkManager* manager) {
  // Repeated here in case SetManager comes before Awake; a filled list is left as it is.
  FillCheckers();
  for (auto& checker : _checkers)
    if (checker) checker->SetManager(manager);
}

void AdvWindowsManager::Init() {
  for (auto& w : controllers)
    if (w && w->isActive) w->OnDisactivateWindow();
  currentId = 0;
}

AdvWindowController* AdvWindowsManager::OpenWindow() const {
  for (auto& w : controllers)
    if (w && w->isActive) return w.get();
  return nullptr;
}

void AdvWindowsManager::SetNewData(int charaId, engine::Vector3 position, const std::string& name,
                                   const std::string& text) {
  AdvWindowController* open = OpenWindow();
  if (open && charaId == currentId && Approximately(position, currentPosition)) {
    open->UpdateTalk(text);
    return;
  }
  // Chosen before the closing loop, because closing clears `isActive` at once and the window just
  // sent away could otherwise be picked.
  AdvWindowController* picked = nullptr;
  for (auto& w : controllers)
    if (w && !w->isActive) {
      picked = w.get();
      break;
    }
  for (auto& w : controllers)
    if (w && w->isActive) w->OnDisactivateWindow();
  // An id of 0 or less only closes what is open. It also keeps the slot below from wrapping: id 1
  // reads icon 0.
  if (charaId <= 0 || !picked) return;
  picked->charaId = charaId;
  // A speaker without an icon in the table shows none.
  const size_t slot = static_cast<size_t>(charaId - 1);
  picked->UpdateIcon(slot < icons.size() ? icons[slot] : nullptr);
  picked->UpdateName(name);
  picked->UpdateTalk(text);
  picked->transform()->SetPosition(position);
  picked->SetDistance(position);
  // Comes last, so the window starts growing with its content and place already set.
  picked->OnActivateWindow();
  currentId = charaId;
  currentPosition = position;
}

void AdvWindowsManager::Fields(engine::Archive& ar) {
  ar("controllers", controllers);
  ar("_checkers", _checkers);
  ar("icons", icons);
}

}  // namespace Talk

ENGINE_REGISTER_COMPONENT_AS(Talk::AdvWindowsManager, AdvWindowsManager)
