#pragma once
// The server core run in-process over the in-memory endpoint with a fake millisecond clock,
// in a fresh working folder, for the trading and minigame tests that need to step the
// server tick by tick or look at its records.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "net/deadline_timer.h"
#include "net/memory_endpoint.h"
#include "net/message_names.h"
#include "net/packet.h"
#include "server/flx_server.h"
#include "tests/server/server_harness.h"
#include "tests/server/trading_test_support.h"

class SilentBrain : public ChatBrain {
public:
    Text LearnAndReply(const char*) override { return Text(""); }
    bool Save(const char*) override { return true; }
};

class CoreServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = std::string(WENLOW_BINARY_DIR) + "/test-trade-core/" + std::to_string(getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_ + "/users");
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(folder_);
        PrepareFolder();
        SetFakeMillisecondClock(1000);
        ServerServices services;
        services.brain = std::make_unique<SilentBrain>();
        server_ = std::make_unique<FLXServer>(endpoint_, std::move(services));
    }
    void TearDown() override {
        server_.reset();
        UseRealMillisecondClock();
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(folder_);
    }
    // Files the server reads at its start (the working folder is current).
    virtual void PrepareFolder() {}

    // Connects under the id, logs in (the user file must exist) and waits for the password
    // check; the logged-in player, or null.
    ServerPlayer* LogIn(const std::string& name, int32_t connection) {
        endpoint_.DeliverLocal(connection, kMsgAccept);
        endpoint_.Deliver(connection, MakeNamePass(name, "pw"));
        server_->Tick();
        for (int i = 0; i < 5000 && server_->PendingLogins() > 0; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            server_->Tick();
        }
        server_->Tick();
        ServerPlayer* player = server_->FindAnywhere(connection);
        return player && player->IsLoggedIn() ? player : nullptr;
    }

    // Messages sent to the connection since the record was last taken (others' are dropped).
    std::vector<Received> TakeSentTo(int32_t id) {
        std::vector<Received> found;
        for (const auto& sent : endpoint_.TakeSent()) {
            const bool mine = sent.broadcast ||
                              std::find(sent.recipients.begin(), sent.recipients.end(), id) != sent.recipients.end();
            if (!mine || sent.payload.size() < 4) continue;
            Received message;
            message.payload = sent.payload;
            message.id = static_cast<MessageId>(ReadLittleInt(sent.payload.data()));
            found.push_back(std::move(message));
        }
        return found;
    }

    std::string folder_;
    std::filesystem::path previous_;
    MemoryEndpoint endpoint_{kServerSide};
    std::unique_ptr<FLXServer> server_;
};
