#pragma once
// The server core run in-process over the in-memory endpoint with a fake millisecond clock,
// on a fresh data folder made for each test: for tests that step the tick one at a time or
// look at the server's records. Subclasses put files in the folder (Path) and hand in services.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "base/c_random.h"
#include "base/deadline_timer.h"
#include "net/memory_endpoint.h"
#include "net/message_names.h"
#include "net/packet.h"
#include "server/flx_server.h"
#include "tests/server/server_harness.h"

// The messages among sent that went to the connection (to it, or to every connection).
inline std::vector<Received> MessagesTo(const std::vector<MemoryEndpoint::SentPayload>& sent, int32_t id) {
    std::vector<Received> found;
    for (const auto& packet : sent) {
        const bool mine = packet.broadcast ||
                          std::find(packet.recipients.begin(), packet.recipients.end(), id) != packet.recipients.end();
        if (!mine || packet.payload.size() < 4) continue;
        Received message;
        message.payload = packet.payload;
        message.id = static_cast<MessageId>(ReadLittleInt(packet.payload.data()));
        found.push_back(std::move(message));
    }
    return found;
}

class InProcessServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        folder_ = std::string(WENLOW_BINARY_DIR) + "/test-in-process/" + std::to_string(getpid()) + "-" +
                  test->test_suite_name() + "-" + test->name();
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_ + "/users");
        PrepareFolder();
        server_ = std::make_unique<FLXServer>(ServerEnvironment{endpoint_, clock_, random_, DataFolder(folder_)},
                                              registry_, MakeServices());
        // A tick takes everything queued, however slow the machine: tests that step the tick
        // expect each step to handle what they delivered (the budget has a test of its own).
        server_->SetPumpBudget(PumpBudget{});
    }
    void TearDown() override {
        server_.reset();
        std::filesystem::remove_all(folder_);
    }
    // A file of the server's data folder.
    std::string Path(const std::string& relative) const { return folder_ + "/" + relative; }
    // Files the server reads at its start.
    virtual void PrepareFolder() {}
    virtual ServerServices MakeServices() { return {}; }

    // Connects every (id, name), logs each in with "pw" and ticks until the password work
    // has finished (the user files must exist, or the accounts are made).
    void ConnectAndLogIn(const std::vector<std::pair<int32_t, std::string>>& players) {
        for (const auto& [id, name] : players) {
            endpoint_.DeliverLocal(id, kMsgAccept);
            endpoint_.Deliver(id, MakeNamePass(name, "pw"));
        }
        server_->Tick();
        for (int i = 0; i < 5000 && server_->PendingLogins() > 0; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            server_->Tick();
        }
        server_->Tick();
    }

    std::string folder_;
    FakeMilliseconds clock_{1000};
    CRandom random_{1};
    MessageRegistry registry_;
    MemoryEndpoint endpoint_{kServerSide};
    std::unique_ptr<FLXServer> server_;
};
