#pragma once
// The battle manager's list of player objects as the ghosts hold it. The manager owns the
// list and clears every reference to it when its scene ends: the map (and its ghosts) may
// outlive the master scene by a few frames, and a ghost then reads no players instead of a
// list that is about to be freed.
#include <memory>
#include <vector>

#include "engine/Object.h"

class PlayerSyncController;

using PlayerSyncControllerList = std::vector<engine::Ref<PlayerSyncController>>;

class PlayerListRef {
 public:
  PlayerListRef() = default;
  // The owner's list, or nullptr once the owner has cleared its references (or for none).
  const PlayerSyncControllerList* get() const { return slot_ ? *slot_ : nullptr; }
  explicit operator bool() const { return get() != nullptr; }

 private:
  friend class PlayerListOwner;
  explicit PlayerListRef(std::shared_ptr<const PlayerSyncControllerList*> slot) : slot_(std::move(slot)) {}
  std::shared_ptr<const PlayerSyncControllerList*> slot_;
};

// Kept beside the list by its owner: hands out references and clears them all at once.
class PlayerListOwner {
 public:
  explicit PlayerListOwner(const PlayerSyncControllerList& list)
      : slot_(std::make_shared<const PlayerSyncControllerList*>(&list)) {}
  ~PlayerListOwner() { Clear(); }
  PlayerListOwner(const PlayerListOwner&) = delete;
  PlayerListOwner& operator=(const PlayerListOwner&) = delete;

  PlayerListRef Ref() const { return PlayerListRef(slot_); }
  void Clear() { *slot_ = nullptr; }

 private:
  std::shared_ptr<const PlayerSyncControllerList*> slot_;
};
