/*
 * Runs a loopback game server for the bot tests on its own thread with one asio io_context. It
 * accepts connections, greets each one, parses incoming packets and answers logins, inventory
 * moves, farm-to-world moves and requests. Meanwhile it keeps a small per-connection inventory and
 * records message counts and protocol faults. Socket work happens on the io thread, while records
 * and faults are shared with the test thread under a mutex and copied out by Connections and
 * Faults. Outgoing packets are queued as pieces and written one at a time, optionally split into
 * trickleBytes chunks with 1 ms pauses. Destruction posts a close of everything, then joins the
 * thread once io runs out of work.
 */
#include "tests/bots/fake_game_server.h"

#include <asio.hpp>

#include <array>
#include <chrono>
#include <deque>
#include <mutex>
#include <thread>

#include "net/message_names.h"
#include "net/net_message.h"
#include "net/packet.h"
#include "net/packet_parser.h"
#include "net/receive_fifo.h"
#include "protocol/protocol.h"

struct FakeGameServer::Impl {
    // Each connection is held by a shared_ptr in the connections map and in every pending handler,
    // so it outlives Close until its last handler has run.
    struct Connection {
        explicit Connection(asio::io_context& io) : socket(io), pacer(io), dropTimer(io) {}
        asio::ip::tcp::socket socket;
        asio::steady_timer pacer;
        asio::steady_timer dropTimer;
        int32_t id = 0;
        std::array<uint8_t, 4096> buffer{};
        // unparsed keeps bytes of an incomplete packet across reads until ParsePackets can consume
        // them.
        std::vector<uint8_t> unparsed;
        // pieces is the outgoing queue. writing stays true while an async_write or pacer wait is
        // in flight, so Send never starts a second writer.
        std::deque<std::vector<uint8_t>> pieces;
        bool writing = false;
        bool open = true;
        // Item kind per inventory slot, 0 meaning empty. Moves are only accepted between slots 0
        // and 24.
        std::array<uint8_t, 35> kinds{};
        // Index into records. It stays valid because records only ever grows.
        size_t record = 0;
    };

    // Port 0 lets the system pick a free port, which is read back after listen. Accept is queued
    // before the thread starts, so io.run has work and does not return at once.
    explicit Impl(FakeServerSettings s) : settings(std::move(s)), acceptor(io) {
        const asio::ip::tcp::endpoint endpoint(asio::ip::make_address("127.0.0.1"), 0);
        acceptor.open(endpoint.protocol());
        acceptor.set_option(asio::socket_base::reuse_address(true));
        acceptor.bind(endpoint);
        acceptor.listen();
        port = acceptor.local_endpoint().port();
        Accept();
        thread = std::thread([this] { io.run(); });
    }

    // The close runs on the io thread, alongside the handlers. Closing the acceptor and sockets
    // makes pending handlers finish with errors, and cancelled timers end their chains. io.run
    // then runs out of work and returns, which lets join complete.
    ~Impl() {
        asio::post(io, [this] {
            asio::error_code ignored;
            acceptor.close(ignored);
            for (auto& [id, connection] : connections) Close(*connection);
            connections.clear();
        });
        thread.join();
    }

    void Fault(const std::string& text) {
        std::lock_guard<std::mutex> lock(mutex);
        faults.push_back(text);
    }

    // An error, which happens once the acceptor is closed, stops the re-arming, so accepting ends.
    // Ids are assigned only on the io thread.
    void Accept() {
        auto connection = std::make_shared<Connection>(io);
        acceptor.async_accept(connection->socket, [this, connection](const asio::error_code& error) {
            if (error) return;
            connection->id = nextId++;
            {
                std::lock_guard<std::mutex> lock(mutex);
                // Taken under the mutex because the test thread may copy records at the same time.
                connection->record = records.size();
                records.emplace_back();
            }
            connections[connection->id] = connection;
            // The greeting and connection id are queued before the first read, so they always
            // precede any reply.
            Send(*connection, Encode(PlainTextGreetingMessage{}));
            Send(*connection, Encode(ConnectedMessage{.connectionId = connection->id}));
            Read(connection);
            Accept();
        });
    }

    void Read(const std::shared_ptr<Connection>& connection) {
        connection->socket.async_read_some(asio::buffer(connection->buffer),
                                           [this, connection](const asio::error_code& error, size_t count) {
            // The open check stops the read loop after Close even when a read completes without
            // error.
            if (error || !connection->open) {
                Close(*connection);
                return;
            }
            std::vector<uint8_t>& unparsed = connection->unparsed;
            unparsed.insert(unparsed.end(), connection->buffer.begin(), connection->buffer.begin() + count);
            // ParsePackets returns how many bytes it consumed and puts complete packets into the
            // shared fifo. The unconsumed tail stays in unparsed for the next read.
            const int32_t parsed = ParsePackets(kServerSide, unparsed.data(), static_cast<int32_t>(unparsed.size()), fifo,
                                                connection->id);
            unparsed.erase(unparsed.begin(), unparsed.begin() + parsed);
            ReceivedPacket entry;
            while (fifo.Pop(entry)) {
                const QueuedPacket& packet = entry.packet;
                NetMessage fields(packet.Length());
                // The payload is the packet header, a 4-byte little-endian message id, then the
                // fields. The fields are copied into a NetMessage and rewound so the message's
                // Read starts at the beginning.
                fields.WriteBytes(packet.Data() + kPacketHeaderSize + 4, packet.Length() - kPacketHeaderSize - 4);
                fields.Seek(0);
                Handle(*connection, static_cast<MessageId>(ReadLittleInt(packet.Data() + kPacketHeaderSize)), fields);
            }
            Read(connection);
        });
    }

    // Can be called more than once. Cancelling the timers makes their handlers see an error and do
    // nothing, and open = false stops Send and WriteNext.
    void Close(Connection& connection) {
        connection.open = false;
        asio::error_code ignored;
        connection.dropTimer.cancel();
        connection.pacer.cancel();
        connection.socket.close(ignored);
    }

    void Send(Connection& connection, const NetMessage& message) {
        if (!connection.open) return;
        std::vector<uint8_t> packet = BuildPacket(kPacketKindToClient, message.Data(), message.Length());
        // With trickleBytes 7, a 20-byte packet becomes pieces [0,7), [7,14) and [14,20).
        if (settings.trickleBytes <= 0) {
            connection.pieces.push_back(std::move(packet));
        } else {
            for (size_t at = 0; at < packet.size(); at += static_cast<size_t>(settings.trickleBytes)) {
                const size_t end = std::min(packet.size(), at + static_cast<size_t>(settings.trickleBytes));
                connection.pieces.emplace_back(packet.begin() + static_cast<ptrdiff_t>(at),
                                               packet.begin() + static_cast<ptrdiff_t>(end));
            }
        }
        // The shared_ptr is fetched from the map so the write handlers keep the connection alive.
        // The connection must still be in the map, or at() throws.
        if (!connection.writing) WriteNext(connections.at(connection.id));
    }

    // Writes the queued pieces strictly in order. Untrickled pieces follow each other at once, and
    // trickled ones wait 1 ms on the pacer. A cancelled pacer from Close ends the chain.
    void WriteNext(const std::shared_ptr<Connection>& connection) {
        if (connection->pieces.empty() || !connection->open) {
            connection->writing = false;
            return;
        }
        connection->writing = true;
        asio::async_write(connection->socket, asio::buffer(connection->pieces.front()),
                          [this, connection](const asio::error_code& error, size_t) {
            if (error) {
                Close(*connection);
                return;
            }
            connection->pieces.pop_front();
            if (settings.trickleBytes <= 0) {
                WriteNext(connection);
                return;
            }
            connection->pacer.expires_after(std::chrono::milliseconds(1));
            connection->pacer.async_wait([this, connection](const asio::error_code& waitError) {
                if (!waitError) WriteNext(connection);
            });
        });
    }

    // Builds an inventory entry whose only filled-in item field is the kind stored for that slot.
    InventoryEntry Shown(const Connection& connection, int32_t slot) const {
        InventoryEntry entry;
        entry.slot = slot;
        entry.item.kind_ = static_cast<int8_t>(connection.kinds[static_cast<size_t>(slot)]);
        return entry;
    }

    void SendInventorySlot(Connection& connection, int32_t slot) {
        Send(connection, Encode(InventoryChangeMessage{.replace = 0, .entries = {Shown(connection, slot)}}));
    }

    void Refuse(Connection& connection, DisconnectCode code) {
        Send(connection, Encode(DisconnectOrderMessage{.code = ToInt(code)}));
    }

    // Checks run in order: version first, even when the read failed; then a failed read or an
    // empty name or password; then the refused list. Only a connection that passes all three gets
    // a name in its record.
    void Login(Connection& connection, NetMessage& fields) {
        NamePassMessage login;
        const bool read = login.Read(fields);
        if (login.version != kClientVersion) {
            Refuse(connection, DisconnectCode::OldVersion);
            return;
        }
        if (!read || login.name.empty() || login.password.empty()) {
            Refuse(connection, DisconnectCode::BadNamePassword);
            return;
        }
        if (settings.refusedNames.count(login.name)) {
            Refuse(connection, DisconnectCode::NameTaken);
            return;
        }
        const std::string& name = login.name;
        {
            std::lock_guard<std::mutex> lock(mutex);
            records[connection.record].name = name;
        }
        // The reply sequence: start playing, with the connection id as user id; pet library ids
        // all -1; a full inventory holding kind 1 in slot 0 and kind 2 in slot 11; the optional
        // starting pet; then 100 money.
        Send(connection, Encode(StartPlayingMessage{.userId = connection.id, .connectionId = connection.id}));
        GetPetLibIDsMessage ids;
        ids.bookIds.fill(-1);
        Send(connection, Encode(ids));
        connection.kinds.fill(0);
        connection.kinds[0] = 1;
        connection.kinds[11] = 2;
        InventoryChangeMessage inventory{.replace = 1, .entries = {}};
        for (int32_t slot = 0; slot < kSlotsSentToOwner; ++slot) inventory.entries.push_back(Shown(connection, slot));
        Send(connection, Encode(inventory));
        if (settings.giveStartingPet) {
            GetFarmPetMessage pet;
            pet.pet.red_ = pet.pet.green_ = pet.pet.blue_ = 128;
            pet.pet.age_ = 0.0f;
            Send(connection, Encode(pet));
        }
        Send(connection, Encode(MoneyMessage{.money = 100}));
        // The drop timer's handler holds the shared_ptr, so the connection lives until it fires or
        // is cancelled by Close.
        if (settings.dropName == name) {
            connection.dropTimer.expires_after(std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                std::chrono::duration<double>(settings.dropAfterSeconds)));
            const auto shared = connections.at(connection.id);
            connection.dropTimer.async_wait([this, shared](const asio::error_code& error) {
                if (!error) Close(*shared);
            });
        }
    }

    // Every message is counted under the lock, even before login. The name is copied out so the
    // lock is released before Login, which takes the mutex itself.
    void Handle(Connection& connection, MessageId id, NetMessage& fields) {
        FakeConnectionRecord* record = nullptr;
        std::string name;
        {
            std::lock_guard<std::mutex> lock(mutex);
            record = &records[connection.record];
            ++record->received[id];
            name = record->name;
        }
        const MessageName* known = FindMessageName(id);
        const std::string what = known ? known->name : "unknown message";
        if (id == kMsgNamePass) {
            // A second namePass is recorded as a fault but is still handled as a login.
            if (!name.empty()) Fault("namePass twice");
            Login(connection, fields);
            return;
        }
        if (name.empty()) {
            Fault(what + " before login");
            return;
        }
        // The lock is held for the rest of the handler. Faults are pushed directly here because
        // calling Fault would lock the mutex a second time.
        std::lock_guard<std::mutex> lock(mutex);
        switch (id) {
            case kMsgSHeartbeat:
            case kMsgSchat:
                break;
            case kMsgFarmWorldMove: {
                FarmWorldMoveMessage move;
                // Valid only toward the world, only once, only from pet slot 0, and only when the
                // server handed out a starting pet.
                if (!move.Read(fields) || !move.ToWorld() || record->inWorld || move.petSlot != 0 ||
                    !settings.giveStartingPet) {
                    faults.push_back("bad farmWorldMove from " + name);
                    break;
                }
                record->inWorld = true;
                Send(connection, Encode(LeaveFarmMessage{}));
                break;
            }
            case kMsgWorldPos: {
                WorldPosMessage position;
                position.Read(fields);
                record->lastX = position.x;
                record->lastY = position.y;
                // Positions must lie within 0..3600 by 0..1700 and are only valid once the
                // connection is in the world.
                if (!record->inWorld || record->lastX < 0.0f || record->lastX > 3600.0f || record->lastY < 0.0f ||
                    record->lastY > 1700.0f) {
                    faults.push_back("bad worldPos from " + name);
                }
                break;
            }
            case kMsgInvMove: {
                InvMoveMessage move;
                const bool read = move.Read(fields);
                const int32_t from = move.from, to = move.to;
                // from must hold an item and to must be empty, both within 0..24. For example,
                // moving from slot 0 to slot 1 after login sets kinds[1]=1 and kinds[0]=0, then
                // resends both slots.
                if (!read || from < 0 || from >= 25 || to < 0 || to >= 25 ||
                    !connection.kinds[static_cast<size_t>(from)] || connection.kinds[static_cast<size_t>(to)]) {
                    faults.push_back("invalid invMove from " + name);
                    break;
                }
                connection.kinds[static_cast<size_t>(to)] = connection.kinds[static_cast<size_t>(from)];
                connection.kinds[static_cast<size_t>(from)] = 0;
                SendInventorySlot(connection, from);
                SendInventorySlot(connection, to);
                break;
            }
            case kMsgRequestPetLib:
                // A pet library request from the world is both a fault and a refusal with
                // NotFound.
                if (record->inWorld) {
                    faults.push_back("requestPetLib from the world by " + name);
                    Refuse(connection, DisconnectCode::NotFound);
                    break;
                }
                Send(connection, Encode(ClearLibScreenMessage{}));
                break;
            case kMsgRequestGazette:
                // With answerGazette off, the request is still counted but gets no reply.
                if (settings.answerGazette) {
                    Send(connection, Encode(GazettePageMessage{.all = 0,
                                                               .position = 0,
                                                               .number = 1,
                                                               .date = "12/15/26",
                                                               .author = "admin",
                                                               .body = "Welcome to the Gazette."}));
                }
                break;
            default:
                faults.push_back("unexpected " + what + " from " + name);
                break;
        }
    }

    FakeServerSettings settings;
    asio::io_context io;
    asio::ip::tcp::acceptor acceptor;
    uint16_t port = 0;
    std::thread thread;
    int32_t nextId = 1;
    std::map<int32_t, std::shared_ptr<Connection>> connections;
    // One fifo is shared by every connection. It is used only on the io thread, and each read
    // drains it fully.
    ReceiveFifo fifo{kReceiveFifoCapacity};
    mutable std::mutex mutex;  // guards records and faults
    std::vector<FakeConnectionRecord> records;
    std::vector<std::string> faults;
};

// All work lives in Impl, whose constructor starts the io thread, so the port can be read back at
// once.
FakeGameServer::FakeGameServer(FakeServerSettings settings) : impl_(std::make_unique<Impl>(std::move(settings))) {}
FakeGameServer::~FakeGameServer() = default;
uint16_t FakeGameServer::Port() const { return impl_->port; }

// Returns a copy taken under the mutex, so the test reads a consistent snapshot while the io
// thread keeps counting.
std::vector<FakeConnectionRecord> FakeGameServer::Connections() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return impl_->records;
}

std::vector<std::string> FakeGameServer::Faults() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return impl_->faults;
}
