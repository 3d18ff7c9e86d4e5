/*
 * Checks the message name table and the MessageRegistry that routes raw payloads to handlers for
 * each side. A payload starts with a four-byte message id. Dispatch looks that id up and hands the
 * matching handler a NetMessage holding the fields after the id; on the server side the handler
 * also gets the sender number. Handlers are kept in buckets chosen by id % 100, so the name table
 * test limits how many names share a bucket, and the last test fills one bucket past what it
 * holds.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "base/hash_name.h"
#include "net/message_names.h"
#include "net/message_registry.h"

namespace {
// Builds a payload ready for dispatch: the id as the first int, then one int field unless
// withField is false, which gives the id-only form that several tests use.
NetMessage Payload(MessageId id, int32_t field, bool withField = true) {
    NetMessage m(8);
    m.WriteInt(static_cast<int32_t>(id));
    if (withField) m.WriteInt(field);
    return m;
}
}  // namespace

// Known names are checked where HashName is defined; the empty name and a message id here.
static_assert(HashName("") == 0xFFFFFFFFu);
static_assert(kMsgNamePass == 0xD8C395F1u);

// Each entry's id must equal the hash of its name. An ids.size() of 74 means no two names collide,
// and the two side counts overlap because an entry handled by Both is counted on each side.
TEST(MessageNames, AllNamesDistinctAndSidesAsListed) {
    std::set<MessageId> ids;
    int client = 0, server = 0;
    int clientPerBucket[100] = {}, serverPerBucket[100] = {};
    for (const MessageName& entry : kMessageNames) {
        EXPECT_EQ(entry.id, HashName(entry.name)) << entry.name;
        ids.insert(entry.id);
        if (entry.handledBy != MessageSide::Server) {
            ++client;
            ++clientPerBucket[entry.id % 100];
        }
        if (entry.handledBy != MessageSide::Client) {
            ++server;
            ++serverPerBucket[entry.id % 100];
        }
    }
    EXPECT_EQ(ids.size(), 74u);
    EXPECT_EQ(client, 42);
    EXPECT_EQ(server, 33);
    // The bucket is id % 100, the same bucket the registry uses, so at most three names per side
    // in any bucket leaves room under the ten a bucket stores.
    for (int b = 0; b < 100; ++b) {
        EXPECT_LE(clientPerBucket[b], 3);
        EXPECT_LE(serverPerBucket[b], 3);
    }
    EXPECT_NE(HashName("sHeartbeat"), HashName("heartBeat"));
    ASSERT_NE(FindMessageName(kMsgClose), nullptr);
    EXPECT_EQ(FindMessageName(kMsgClose)->handledBy, MessageSide::Both);
    EXPECT_EQ(FindMessageName(HashName("noSuchMessage")), nullptr);
}

// Registers each name once for each side it is handled on; every Register must return true, which
// holds only while no bucket is full.
TEST(MessageRegistry, EveryNameRegistersOnItsSides) {
    MessageRegistry registry;
    for (const MessageName& entry : kMessageNames) {
        if (entry.handledBy != MessageSide::Server) {
            EXPECT_TRUE(registry.Register(entry.name, [](NetMessage&) {}, {}));
        }
        if (entry.handledBy != MessageSide::Client) {
            EXPECT_TRUE(registry.Register(entry.name, {}, [](int32_t, NetMessage&) {}));
        }
    }
    for (const MessageName& entry : kMessageNames) {
        EXPECT_EQ(registry.HasClientHandler(entry.id), entry.handledBy != MessageSide::Server) << entry.name;
        EXPECT_EQ(registry.HasServerHandler(entry.id), entry.handledBy != MessageSide::Client) << entry.name;
    }
}

// The second Register adds the server handler, but its client handler is never called because the
// client handler stored first for the id keeps answering; the server handler receives the sender
// number given to DispatchToServer.
TEST(MessageRegistry, CloseReachesEachSidesOwnHandler) {
    MessageRegistry registry;
    std::vector<std::string> calls;
    registry.Register("close", [&](NetMessage&) { calls.push_back("client"); }, {});
    registry.Register("close", [&](NetMessage&) { calls.push_back("ignored"); },
                      [&](int32_t sender, NetMessage&) { calls.push_back("server " + std::to_string(sender)); });
    NetMessage p = Payload(kMsgClose, 0, false);
    registry.DispatchToClient(p.Data(), p.Length());
    registry.DispatchToServer(17, p.Data(), p.Length());
    EXPECT_EQ(calls, (std::vector<std::string>{"client", "server 17"}));
}

TEST(MessageRegistry, HandlerReadsFieldsAfterTheId) {
    MessageRegistry registry;
    int32_t seen = 0;
    bool failed = true;
    registry.Register("money", [&](NetMessage& m) {
        m.ReadInt(seen);
        failed = m.Failed();
    }, {});
    NetMessage p = Payload(kMsgMoney, 1234);
    registry.DispatchToClient(p.Data(), p.Length());
    EXPECT_EQ(seen, 1234);
    EXPECT_FALSE(failed);
}

// A payload holding only the id still reaches the handler, which then gets an empty message whose
// first read fails.
TEST(MessageRegistry, IdOnlyPayloadGivesAnEmptyMessage) {
    MessageRegistry registry;
    bool failed = false;
    int calls = 0;
    registry.Register("heartBeat", [&](NetMessage& m) {
        ++calls;
        int32_t v;
        m.ReadInt(v);
        failed = m.Failed();
    }, {});
    NetMessage p = Payload(kMsgHeartBeat, 0, false);
    registry.DispatchToClient(p.Data(), p.Length());
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(failed);
}

// None of the first four dispatches may call the handler: the client side has nothing for this id,
// the second id is not registered, three bytes cannot hold the four-byte id, and a null buffer has
// no id at all.
TEST(MessageRegistry, OtherSideUnknownAndShortPayloadsAreDropped) {
    MessageRegistry registry;
    int calls = 0;
    registry.Register("namePass", {}, [&](int32_t, NetMessage&) { ++calls; });
    NetMessage p = Payload(kMsgNamePass, 1);
    registry.DispatchToClient(p.Data(), p.Length());  // registered only on the server side
    NetMessage unknown = Payload(HashName("nobody"), 1);
    registry.DispatchToServer(1, unknown.Data(), unknown.Length());
    registry.DispatchToServer(1, p.Data(), 3);
    registry.DispatchToServer(1, nullptr, 0);
    EXPECT_EQ(calls, 0);
    registry.DispatchToServer(1, p.Data(), p.Length());
    EXPECT_EQ(calls, 1);
}

TEST(MessageRegistry, BucketKeepsTheFirstTenAndFirstMatchWins) {
    // Find eleven names whose ids share bucket 0.
    std::vector<std::string> names;
    // Tries msg0, msg1 and so on until eleven names land in bucket 0.
    for (int i = 0; names.size() < 11; ++i) {
        std::string name = "msg" + std::to_string(i);
        if (HashName(name) % 100 == 0) names.push_back(name);
    }
    MessageRegistry registry;
    std::vector<int> hits;
    for (size_t i = 0; i < names.size(); ++i) {
        const bool stored = registry.Register(names[i], [&hits, i](NetMessage&) { hits.push_back(static_cast<int>(i)); }, {});
        EXPECT_EQ(stored, i < 10);
    }
    EXPECT_TRUE(registry.HasClientHandler(HashName(names[9])));
    EXPECT_FALSE(registry.HasClientHandler(HashName(names[10])));

    // Registering the same name on the same side twice keeps the first handler, so dispatch
    // reaches only the one that pushes 100.
    MessageRegistry twice;
    twice.Register("cchat", [&](NetMessage&) { hits.push_back(100); }, {});
    twice.Register("cchat", [&](NetMessage&) { hits.push_back(200); }, {});
    NetMessage p = Payload(kMsgCchat, 0, false);
    twice.DispatchToClient(p.Data(), p.Length());
    EXPECT_EQ(hits, std::vector<int>{100});
}

