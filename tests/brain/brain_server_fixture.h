#pragma once
// A server core run in-process over the in-memory endpoint with the real brain and Gazette
// behind its service interfaces, in a fresh working folder holding the seed text.

#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/c_random.h"
#include "server/gazette_service.h"
#include "server/markov_chat_brain.h"
#include "tests/server/in_process_server.h"
#include "tests/server/user_files.h"
#include "tests/support/whole_file.h"

inline const std::string kSeedPath = std::string(WENLOW_SOURCE_DIR) + "/dat/server/markov-data0.dat";

class BrainServer : public InProcessServerTest {
protected:
    void PrepareFolder() override { std::filesystem::copy_file(kSeedPath, Path("markov-data0.dat")); }
    ServerServices MakeServices() override {
        ServerServices services;
        auto brain = std::make_unique<MarkovChatBrain>(folder_ + "/", &serverRandom_);
        brain_ = &brain->Brain();
        services.brain = std::move(brain);
        auto gazette = std::make_unique<GazetteService>(Path("gazette.dat"));
        gazette_ = &gazette->Store();
        services.gazette = std::move(gazette);
        return services;
    }

    // Logs in every (id, name); names starting with "Admin" get account level 1.
    void LogIn(const std::vector<std::pair<int32_t, std::string>>& players) {
        for (const auto& [id, name] : players) {
            UserFileFields user;
            user.level = name.rfind("Admin", 0) == 0 ? 1 : 0;
            user.name = name;
            user.password = "pw";
            user.userId = id;
            user.occupiedPet = true;
            std::string lower = name;
            for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            std::ofstream(Path("users/" + lower + ".usr")) << UserFile(user);
        }
        ConnectAndLogIn(players);
    }

    // Every message one connection was sent since the endpoint's record was last emptied.
    std::vector<Received> SentTo(int32_t id) const { return MessagesTo(endpoint_.Sent(), id); }
    // The chat texts on channel 0 among them.
    std::vector<std::string> SaysTo(int32_t id) const {
        std::vector<std::string> texts;
        for (const Received& message : SentTo(id)) {
            if (message.id != kMsgCchat) continue;
            const auto chat = message.As<CchatMessage>();
            if (chat.channel == ToInt(ChatChannel::Spoken)) texts.push_back(chat.text);
        }
        return texts;
    }

    CRandom serverRandom_{2024};
    MarkovBrain* brain_ = nullptr;
    GazetteStore* gazette_ = nullptr;
};
