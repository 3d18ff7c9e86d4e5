/*
 * Owns the players in a std::list and maps each connection id to the node that holds the first
 * player with it. List iterators stay valid when other nodes are added or erased, so the map can
 * keep them. A player appended under an id that is already taken is counted in duplicates_ and is
 * not put in the index.
 */
#include "server/player_list.h"

void PlayerList::Append(std::unique_ptr<ServerPlayer> player) {
    if (!player) return;
    const int32_t key = player->connectionId_;
    players_.push_back(std::move(player));
    // try_emplace leaves an existing entry alone, so the first player under a key keeps the index
    // entry and the newcomer only raises the count.
    if (!index_.try_emplace(key, std::prev(players_.end())).second) ++duplicates_;
}

ServerPlayer* PlayerList::Find(int32_t key) const {
    const auto found = index_.find(key);
    return found == index_.end() ? nullptr : found->second->get();
}

std::unique_ptr<ServerPlayer> PlayerList::Remove(const ServerPlayer* player) {
    if (!player) return nullptr;
    const int32_t key = player->connectionId_;
    const auto indexed = index_.find(key);
    Storage::iterator node = players_.end();
    // The pointer is checked as well as the key, because a different player under the same key is
    // not this one.
    const bool wasIndexed = indexed != index_.end() && indexed->second->get() == player;
    if (wasIndexed) {
        node = indexed->second;
    } else if (duplicates_ > 0) {
        for (auto it = players_.begin(); it != players_.end(); ++it) {
            if (it->get() == player) {
                node = it;
                break;
            }
        }
    }
    if (node == players_.end()) return nullptr;

    std::unique_ptr<ServerPlayer> taken = std::move(*node);
    players_.erase(node);
    if (!wasIndexed) {
        --duplicates_;
        return taken;
    }
    index_.erase(indexed);
    if (duplicates_ > 0) {
        // Another node with the same key takes over the index entry.
        for (auto it = players_.begin(); it != players_.end(); ++it) {
            if ((*it)->connectionId_ == key) {
                index_.emplace(key, it);
                --duplicates_;
                break;
            }
        }
    }
    return taken;
}

std::unique_ptr<ServerPlayer> PlayerList::RemoveKey(int32_t key) { return Remove(Find(key)); }
