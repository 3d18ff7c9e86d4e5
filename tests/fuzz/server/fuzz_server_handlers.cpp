// Random messages to every handler in the server's table. One FLXServer over the in-memory
// endpoint serves every input, in a scratch folder: an administrator and two players trading
// with each other in the world, a player on the farm and a connection that never logged in.
// The players are logged in once; before each input the server is put back as it was then
// (the players' records, the events, the clock and the random generator from a snapshot,
// the data files rewritten and read again, the chat brain made anew, every server timer
// expired), so an input does the same whether it runs first or after thousands of others.
// The input then names, record by record, a sender, a message of the server's table and its
// payload, or a step of the clock.
//
// Input records (bytes):
//   0xFF s           advance the clock by s seconds and run a tick
//   k n lo hi ...    sender k (of kSenders), message n (of the server's table), payload
//                    length lo + 256 hi (at most what is left), then the payload fields
//
// Everything that varies between runs is fixed per input: the clock is a test clock set
// to the same start, the shared random generator is seeded, and password work is waited
// for before the next record. The scratch folder lives in /dev/shm when it exists (saves
// flush to disk) and is removed at exit; crash inputs go to the starting directory.

#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "base/c_random.h"
#include "base/debug_output.h"
#include "base/deadline_timer.h"
#include "net/memory_endpoint.h"
#include "net/message_names.h"
#include "net/message_registry.h"
#include "net/net_message.h"
#include "protocol/protocol.h"
#include "server/flx_server.h"
#include "server/gazette_service.h"
#include "server/markov_chat_brain.h"
#include "server/password_hash.h"
#include "server/rudoze_vizo_store.h"
#include "server/user_file.h"
#include "tests/server/user_files.h"

namespace {
constexpr int32_t kAdminId = 1;
constexpr int32_t kTraderA = 2;
constexpr int32_t kTraderB = 3;
constexpr int32_t kFarmerId = 4;
constexpr int32_t kNamelessId = 5;
// Who a record speaks as: the five connections, an id that never connected, and 0.
constexpr int32_t kSenders[] = {kAdminId, kTraderA, kTraderB, kFarmerId, kNamelessId, 4242, 0};
constexpr int kMaxRecords = 48;
constexpr uint32_t kStartClock = 100000;
constexpr size_t kMaxPayloadBytes = 3996;  // the id and these fill a packet of the largest size

std::string gScratch;
std::string gPasswordLine;
std::string gWorldMap;  // the game's world map, so the minigame handlers have flags to find
std::vector<MessageId> gServerMessages;  // the server's table, read from the first server

void RemoveScratch() {
    std::error_code ignored;
    if (!gScratch.empty()) std::filesystem::remove_all(gScratch, ignored);
}

std::string Account(const std::string& name, int level, int userId, bool trader) {
    UserFileFields account;
    account.name = name;
    account.password = gPasswordLine;
    account.level = level;
    account.userId = userId;
    account.money = 500;
    account.occupiedPet = true;
    account.savedDesign = true;
    account.items = {{0, {1, 3}}, {1, {2, 7}}, {5, {6, 0}}, {21, {3, 2}}, {22, {3, 2}}, {23, {3, 2}}};
    if (trader) account.items[26] = {4, 5};
    return UserFile(account);
}

// The files every input starts from, made once.
const std::vector<std::pair<std::string, std::string>>& StartFiles() {
    static const std::vector<std::pair<std::string, std::string>> files{
        {"users/admin.usr", Account("Admin", 1, 11, false)},
        {"users/tradera.usr", Account("TraderA", 0, 12, true)},
        {"users/traderb.usr", Account("TraderB", 0, 13, true)},
        {"users/farmer.usr", Account("Farmer", 0, 14, false)},
        {"startingPet.dat", DesignBlock("Starter", -1)},
        {"gazette.dat", "0.340000\n3\nAdmin\n01/02/03\nThe first article.\n1000\n"},
        {"dat/worldmap.dat", gWorldMap},
        {"markov-data0.dat", "hello there pet\nthe pet likes potions\nhello pet how are you\n"},
    };
    return files;
}

void WriteText(const std::string& path, const std::string& text) {
    std::ofstream(gScratch + "/" + path, std::ios::binary | std::ios::trunc) << text;
}

// Empties the scratch folder and writes the files every input starts from.
void ResetScratch() {
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(gScratch, ignored)) {
        std::filesystem::remove_all(entry.path(), ignored);
    }
    for (const char* folder : {"users", "names", "log", "dat"}) std::filesystem::create_directories(gScratch + "/" + folder);
    for (const auto& [path, text] : StartFiles()) WriteText(path, text);
}


// The non-player pet's brain, made anew from "markov-data0.dat" for every input.
class FreshBrain : public ChatBrain {
public:
    explicit FreshBrain(CRandom* random) : random_(random) { Reset(); }
    void Reset() { brain_ = std::make_unique<MarkovChatBrain>(gScratch, random_); }
    Text LearnAndReply(const char* cleanedLine) override { return brain_->LearnAndReply(cleanedLine); }
    bool Save(const char* path) override { return brain_->Save(path); }

private:
    CRandom* random_;
    std::unique_ptr<MarkovChatBrain> brain_;
};

class Session {
public:
    Session() {
        ServerServices services;
        auto vizo = std::make_unique<StoredRudozeVizo>(DataFolder(gScratch));
        vizo_ = vizo.get();
        services.vizo = std::move(vizo);
        auto brain = std::make_unique<FreshBrain>(&random_);
        brain_ = brain.get();
        services.brain = std::move(brain);
        server_ = std::make_unique<FLXServer>(ServerEnvironment{endpoint_, clock_, random_, DataFolder(gScratch)},
                                              registry_, std::move(services));
        server_->SetPumpBudget(PumpBudget{});  // a tick's work must not depend on the machine's speed
        gazette_ = dynamic_cast<GazetteService*>(&server_->GazetteFile());
        if (!gazette_) {
            std::fprintf(stderr, "fuzz_server_handlers: the server made no Gazette of its own\n");
            std::abort();
        }
        const char* names[] = {"Admin", "TraderA", "TraderB", "Farmer"};
        for (int32_t id = kAdminId; id <= kFarmerId; ++id) {
            endpoint_.DeliverLocal(id, kMsgAccept);
            endpoint_.Deliver(id, Encode(NamePassMessage{.name = names[id - kAdminId], .password = "pw"}));
        }
        endpoint_.DeliverLocal(kNamelessId, kMsgAccept);
        Tick();
        for (int32_t id : {kAdminId, kTraderA, kTraderB}) {
            endpoint_.Deliver(id, Encode(FarmWorldMoveMessage{.direction = 1, .petSlot = 0}));
        }
        endpoint_.Deliver(kTraderA, Encode(RequTradeStartMessage{.targetId = kTraderB}));
        Tick();
        endpoint_.Deliver(kTraderA, Encode(InvMoveMessage{.from = 0, .to = 25}));
        Tick();
        TakeSnapshot();
    }

    // Runs a tick and waits for the password work it started, so every input replays alike.
    void Tick() {
        server_->Tick();
        for (int i = 0; i < 20000 && server_->PendingLogins() > 0; ++i) {
            std::this_thread::sleep_for(std::chrono::microseconds(100));
            server_->Tick();
        }
        endpoint_.TakeSent();
    }

    // Puts the server back as it was when the snapshot was taken.
    void Restore() {
        Tick();  // password work of the last input
        for (PlayerList* list : {&server_->WorldList(), &server_->FarmList()}) {
            while (!list->IsEmpty()) {
                std::unique_ptr<ServerPlayer> player = list->Remove(list->begin()->get());
                if (player->IsLoggedIn()) server_->Context().Online().Forget(player->accountName_);
                if (player->loginPending_) server_->Context().Online().Forget(player->pendingName_);
            }
        }
        server_->FlushSaves();
        vizo_->Flush();
        ResetScratch();
        vizo_->Load();
        gazette_->Store().Load();
        brain_->Reset();
        random_ = snapshot_.random;
        clock_.Set(snapshot_.clock);
        auto& events = server_->Context().Events();
        events.clear();
        for (const ServerEvent& event : snapshot_.events) events.push_back(std::make_unique<ServerEvent>(event));
        for (auto [list, saved] : {std::pair{&server_->WorldList(), &snapshot_.world},
                                   std::pair{&server_->FarmList(), &snapshot_.farm}}) {
            for (const ServerPlayer& record : *saved) {
                auto player = std::make_unique<ServerPlayer>(record);
                if (player->IsLoggedIn()) server_->Context().Online().Add(player->accountName_);
                list->Append(std::move(player));
            }
        }
        server_->ResetSessionState();
        endpoint_.TakeSent();
    }

    FLXServer& Server() { return *server_; }
    MemoryEndpoint& Endpoint() { return endpoint_; }
    FakeMilliseconds& Clock() { return clock_; }
    const MessageRegistry& Registry() const { return registry_; }

private:
    struct Snapshot {
        std::vector<ServerPlayer> world;
        std::vector<ServerPlayer> farm;
        std::vector<ServerEvent> events;
        CRandom random;
        uint32_t clock = 0;
    };
    void TakeSnapshot() {
        for (auto [list, saved] : {std::pair{&server_->WorldList(), &snapshot_.world},
                                   std::pair{&server_->FarmList(), &snapshot_.farm}}) {
            for (const auto& player : *list) {
                saved->push_back(*player);
                saved->back().seen_.Clear();  // the records it points to are not the restored ones
            }
        }
        for (const auto& event : server_->Events()) snapshot_.events.push_back(*event);
        snapshot_.random = random_;
        snapshot_.clock = clock_.Now();
    }

    FakeMilliseconds clock_{kStartClock};
    CRandom random_{1};
    MessageRegistry registry_;
    MemoryEndpoint endpoint_{kServerSide};
    std::unique_ptr<FLXServer> server_;
    StoredRudozeVizo* vizo_ = nullptr;
    GazetteService* gazette_ = nullptr;
    FreshBrain* brain_ = nullptr;
    Snapshot snapshot_;
};

void CheckSetUpOnce(Session& session) {
    static bool checked = false;
    if (checked) return;
    checked = true;
    FLXServer& server = session.Server();
    const ServerPlayer* admin = server.FindInWorld(kAdminId);
    const ServerPlayer* trader = server.FindInWorld(kTraderA);
    const ServerPlayer* farmer = server.Context().FindInFarm(kFarmerId);
    const ServerPlayer* nameless = server.Context().FindInFarm(kNamelessId);
    if (!admin || admin->level_ != 1 || !farmer || !farmer->IsLoggedIn() || !nameless || nameless->IsLoggedIn()) {
        std::fprintf(stderr, "fuzz_server_handlers: the players are not where they should be\n");
        std::abort();
    }
    if (!trader || trader->tradePartnerId_ != kTraderB) {
        std::fprintf(stderr, "fuzz_server_handlers: warning: the traders are not trading\n");
    }
    for (const MessageName& entry : kMessageNames) {
        if (entry.handledBy != MessageSide::Client && session.Registry().HasServerHandler(entry.id)) {
            gServerMessages.push_back(entry.id);
        }
    }
    std::fprintf(stderr, "fuzz_server_handlers: %zu server messages\n", gServerMessages.size());
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    SetDebugOutput(DebugTarget::Off);
    std::string base = std::filesystem::exists("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path().string();
    std::string pattern = base + "/wenlow-fuzz-server-XXXXXX";
    if (!mkdtemp(pattern.data())) {
        std::perror("fuzz_server_handlers: mkdtemp");
        std::abort();
    }
    {
        std::ifstream map(std::string(WENLOW_SOURCE_DIR) + "/dat/worldmap.dat", std::ios::binary);
        gWorldMap.assign(std::istreambuf_iterator<char>(map), std::istreambuf_iterator<char>());
        if (gWorldMap.empty()) std::fprintf(stderr, "fuzz_server_handlers: no world map; minigames have no flags\n");
    }
    gScratch = pattern;
    std::atexit(RemoveScratch);
    // The cheapest hashes libsodium makes: a namePass in an input costs microseconds, not the
    // tens of milliseconds a real account's hash takes.
    SetPasswordHashCostForTests(1, 8192);
    gPasswordLine = HashPassword("pw");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Made at the first input and kept (reachable) until the process ends.
    static Session* const shared = [] {
        ResetScratch();
        return new Session();
    }();
    Session& session = *shared;
    CheckSetUpOnce(session);
    session.Restore();
    size_t at = 0;
    for (int record = 0; record < kMaxRecords && at + 2 <= size; ++record) {
        if (data[at] == 0xFF) {
            session.Clock().Advance(static_cast<uint32_t>(data[at + 1]) * 1000u + 26u);
            at += 2;
            session.Tick();
            continue;
        }
        if (at + 4 > size) break;
        const int32_t sender = kSenders[data[at] % std::size(kSenders)];
        const MessageId id = gServerMessages[data[at + 1] % gServerMessages.size()];
        size_t length = static_cast<size_t>(data[at + 2]) | static_cast<size_t>(data[at + 3]) << 8;
        at += 4;
        length = std::min({length, size - at, kMaxPayloadBytes});
        NetMessage message(static_cast<int32_t>(4 + length));
        message.WriteInt(static_cast<int32_t>(id));
        if (length > 0) message.WriteBytes(data + at, static_cast<int32_t>(length));
        at += length;
        session.Endpoint().Deliver(sender, message);
        session.Clock().Advance(26);
        session.Tick();
    }
    return 0;
}
