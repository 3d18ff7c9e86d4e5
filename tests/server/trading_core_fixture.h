#pragma once
// The in-process server of the trading and minigame tests: the core with a brain that
// says nothing.

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "tests/server/in_process_server.h"
#include "tests/server/trading_test_support.h"

class SilentBrain : public ChatBrain {
public:
    Text LearnAndReply(const char*) override { return Text(""); }
    bool Save(const char*) override { return true; }
};

class CoreServerTest : public InProcessServerTest {
protected:
    ServerServices MakeServices() override {
        ServerServices services;
        services.brain = std::make_unique<SilentBrain>();
        return services;
    }

    // Connects under the id, logs in (the user file must exist) and waits for the password
    // check; the logged-in player, or null.
    ServerPlayer* LogIn(const std::string& name, int32_t connection) {
        ConnectAndLogIn({{connection, name}});
        ServerPlayer* player = server_->FindAnywhere(connection);
        return player && player->IsLoggedIn() ? player : nullptr;
    }

    // Messages sent to the connection since the record was last taken (others' are dropped).
    std::vector<Received> TakeSentTo(int32_t id) { return MessagesTo(endpoint_.TakeSent(), id); }
};
