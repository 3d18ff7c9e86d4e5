#pragma once
// A small stand-in for the game server, for testing the bots on loopback without it. It
// speaks the real framing, greets, answers "namePass" with the login messages, moves
// players between farm and world, answers potion moves, Rudoze Vizo and Gazette
// requests, and records everything each connection sent. Whatever a real server would
// refuse (a world-only message from the farm, a farm-only request from the world, a move
// that breaks the inventory rules, anything before login) is recorded as a fault.

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/hash_name.h"

struct FakeServerSettings {
    bool giveStartingPet = true;
    std::set<std::string> refusedNames;  // answered with "disconnectOrder" code 4
    std::string dropName;                // this account's connection is closed ...
    double dropAfterSeconds = 1.0;       // ... this long after its login
    bool answerGazette = true;
    int32_t trickleBytes = 0;  // > 0: every piece written carries at most this many bytes, 1 ms apart
};

struct FakeConnectionRecord {
    std::string name;  // empty until logged in
    bool inWorld = false;
    std::map<MessageId, int32_t> received;
    float lastX = 0.0f, lastY = 0.0f;
};

class FakeGameServer {
public:
    explicit FakeGameServer(FakeServerSettings settings = {});
    ~FakeGameServer();  // stops the server thread
    FakeGameServer(const FakeGameServer&) = delete;
    FakeGameServer& operator=(const FakeGameServer&) = delete;

    uint16_t Port() const;
    std::vector<FakeConnectionRecord> Connections() const;
    std::vector<std::string> Faults() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
