#pragma once
// A list of players in insertion order, keyed by connection id. The list owns its players.
// Finding a key is constant time; removing a player hands its ownership back to the caller.

#include <cstdint>
#include <list>
#include <memory>
#include <unordered_map>

#include "server/server_player.h"

class PlayerList {
public:
    using Storage = std::list<std::unique_ptr<ServerPlayer>>;

    // Appends at the tail under the player's connection id.
    void Append(std::unique_ptr<ServerPlayer> player);
    // The first player with the key, or nullptr.
    ServerPlayer* Find(int32_t key) const;
    // Takes the player out of the list; nullptr when it is not in it.
    std::unique_ptr<ServerPlayer> Remove(const ServerPlayer* player);
    // Takes out the first player with the key; nullptr when there is none.
    std::unique_ptr<ServerPlayer> RemoveKey(int32_t key);

    bool Contains(const ServerPlayer* player) const { return player && Find(player->connectionId_) == player; }
    int32_t Count() const { return static_cast<int32_t>(players_.size()); }
    bool IsEmpty() const { return players_.empty(); }

    // Iteration from the head, in insertion order.
    Storage::const_iterator begin() const { return players_.begin(); }
    Storage::const_iterator end() const { return players_.end(); }

private:
    Storage players_;
    // Key -> the first node holding it. Keys are unique in practice (a connection id is
    // never handed out twice); a second node with a key is still found after the first goes.
    std::unordered_map<int32_t, Storage::iterator> index_;
    int32_t duplicates_ = 0;  // nodes whose key another node already holds in the index
};
