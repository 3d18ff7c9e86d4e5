#pragma once
// A server core run in-process over the in-memory endpoint with the real brain and Gazette
// behind its service interfaces, in a fresh working folder holding the seed text.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "net/c_random.h"
#include "net/deadline_timer.h"
#include "net/memory_endpoint.h"
#include "net/message_names.h"
#include "net/packet.h"
#include "server/flx_server.h"
#include "server/gazette_service.h"
#include "server/markov_chat_brain.h"
#include "tests/server/server_harness.h"
#include "tests/server/user_files.h"

inline const std::string kSeedPath = std::string(WENLOW_SOURCE_DIR) + "/dat/server/markov-data0.dat";

inline std::string ReadWholeFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

class BrainServer : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = std::string(WENLOW_BINARY_DIR) + "/test-brain-server/" + std::to_string(getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_ + "/users");
        std::filesystem::copy_file(kSeedPath, folder_ + "/markov-data0.dat");
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(folder_);
        SetFakeMillisecondClock(1000);
        ServerServices services;
        auto brain = std::make_unique<MarkovChatBrain>("", &serverRandom_);
        brain_ = &brain->Brain();
        services.brain = std::move(brain);
        auto gazette = std::make_unique<GazetteService>();
        gazette_ = &gazette->Store();
        services.gazette = std::move(gazette);
        server_ = std::make_unique<FLXServer>(endpoint_, std::move(services));
    }
    void TearDown() override {
        server_.reset();
        UseRealMillisecondClock();
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(folder_);
    }

    // Logs in every (id, name); names starting with "Admin" get account level 1.
    void LogIn(const std::vector<std::pair<int32_t, std::string>>& players) {
        for (const auto& [id, name] : players) {
            UserFileSpec user;
            user.level = name.rfind("Admin", 0) == 0 ? 1 : 0;
            user.name = name;
            user.password = "pw";
            user.userId = id;
            user.occupiedPet = true;
            std::string lower = name;
            for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            std::ofstream("users/" + lower + ".usr") << UserFile(user);
            endpoint_.DeliverLocal(id, kMsgAccept);
            endpoint_.Deliver(id, MakeNamePass(name, "pw"));
        }
        server_->Tick();
        for (int i = 0; i < 3000 && server_->PendingLogins() > 0; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            server_->Tick();
        }
        server_->Tick();
    }

    // Every message one connection was sent since the endpoint's record was last emptied.
    std::vector<Received> SentTo(int32_t id) const {
        std::vector<Received> found;
        for (const auto& sent : endpoint_.Sent()) {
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
    // The chat texts on channel 0 among them.
    std::vector<std::string> SaysTo(int32_t id) const {
        std::vector<std::string> texts;
        for (const Received& message : SentTo(id)) {
            if (message.id == kMsgCchat && message.Int(0) == 0) texts.push_back(message.ChatText());
        }
        return texts;
    }

    std::string folder_;
    std::filesystem::path previous_;
    MemoryEndpoint endpoint_{kServerSide};
    CRandom serverRandom_{2024};
    MarkovBrain* brain_ = nullptr;
    GazetteStore* gazette_ = nullptr;
    std::unique_ptr<FLXServer> server_;
};
