#include "transport/iocp_server.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include <asio.hpp>

#include "base/debug_output.h"
#include "base/thread_priority.h"
#include "transport/iocp_socket.h"
#include "net/message_names.h"

namespace {
// After a failed accept (for example no descriptors left) the next one waits a little, so
// a listener that stays readable does not spin a worker.
constexpr auto kAcceptRetryDelay = std::chrono::milliseconds(50);
// A message to many connections is written by handlers of at least this many sockets each.
constexpr size_t kSocketsPerWrite = 64;
}  // namespace

struct IOCPServer::Impl : SocketEventHandler {
    Impl(IOCPServer& owner, IOCPServerSettings settings)
        : owner_(owner), settings_(std::move(settings)), io_(settings_.workerThreads > 0 ? settings_.workerThreads : 1) {}

    ~Impl() override {
        work_.reset();
        io_.stop();
        for (std::thread& worker : workers_) worker.join();
        std::error_code ignored;
        acceptor_.close(ignored);
        acceptRetry_.cancel();
        std::lock_guard<std::mutex> lock(mapMutex_);
        for (auto& [id, socket] : connectionMap_) socket->Close();
        connectionMap_.clear();
        peerAddresses_.clear();
        liveCount_ = 0;
        // io_ is destroyed after this, releasing the connections its pending handlers hold.
    }

    bool Listen() {
        if (listening_) return false;
        std::error_code error;
        const asio::ip::address address = asio::ip::make_address(settings_.bindAddress, error);
        if (error || !address.is_v4()) {
            DebugPrint("Listening Failed.");
            return false;
        }
        const asio::ip::tcp::endpoint endpoint(address, settings_.port);
        acceptor_.open(endpoint.protocol(), error);
        if (error) {
            DebugPrintLine("Startup(): Socket Creation Failure.");
            DebugPrint("Startup of socket failed.");
            return false;
        }
        acceptor_.set_option(asio::socket_base::reuse_address(true), error);
        if (!error) acceptor_.bind(endpoint, error);
        if (!error) acceptor_.listen(asio::socket_base::max_listen_connections, error);
        if (error) {
            acceptor_.close(error);
            DebugPrint("Listening Failed.");
            return false;
        }
        boundPort_ = acceptor_.local_endpoint(error).port();
        listening_ = true;
        StartAccept();
        StartWorkers();
        DebugPrint("Listening Started.");
        return true;
    }

    void StartWorkers() {
        if (!workers_.empty()) return;
        const int32_t count = settings_.workerThreads > 0 ? settings_.workerThreads : 1;
        for (int32_t i = 0; i < count; ++i) {
            workers_.emplace_back([this] {
                LowerThisThreadsPriority(settings_.workerNiceness);
                io_.run();
                DebugPrintLine("IOCPThread(): no more sockets");
            });
        }
    }

    // One accept at a time: the next one is started at the end of the handler, so only one
    // thread ever uses the acceptor.
    void StartAccept() {
        acceptor_.async_accept([this](const std::error_code& error, asio::ip::tcp::socket socket) {
            OnAccept(error, std::move(socket));
        });
    }

    void OnAccept(const std::error_code& error, asio::ip::tcp::socket socket) {
        if (error == asio::error::operation_aborted) return;  // the listener was closed
        if (error) {
            DebugPrintLine("HandleErroredIoCompletions(): IOCP_ACCEPT Failed. Replaced bad socket.");
            acceptRetry_.expires_after(kAcceptRetryDelay);
            acceptRetry_.async_wait([this](const std::error_code& waitError) {
                if (!waitError) StartAccept();
            });
            return;
        }
        Admit(std::move(socket));
        StartAccept();
    }

    void Admit(asio::ip::tcp::socket socket) {
        std::error_code ignored;
        if (liveCount_.load() >= settings_.maxConnections) {
            socket.close(ignored);  // over the cap: no "accept", no "close"
            return;
        }
        std::error_code error;
        socket.non_blocking(true, error);
        if (error) {
            DebugPrintLine("Startup(): Associate Device failed for pre-created socket.");
            socket.close(ignored);  // it could never be read without blocking a worker
            return;
        }
        // Send already gathers a tick's packets into one write per connection.
        socket.set_option(asio::ip::tcp::no_delay(true), ignored);
        const int32_t id = nextId_++;
        const asio::ip::tcp::endpoint peer = socket.remote_endpoint(error);
        const uint32_t peerAddress = !error && peer.address().is_v4() ? peer.address().to_v4().to_uint() : 0;
        auto connection = std::make_shared<IOCPSocket>(id, std::move(socket), *this, settings_.maxUnparsedBytes);
        {
            std::lock_guard<std::mutex> lock(mapMutex_);
            connectionMap_.emplace(id, connection);
            peerAddresses_.emplace(id, peerAddress);
            ++liveCount_;
        }
        owner_.PushLocalPacket(kMsgAccept, id);  // before the read chain can queue any packet of it
        connection->StartReading();
    }

    // Worker threads.
    int32_t OnRead(IOCPSocket& socket, const uint8_t* bytes, int32_t count, bool& outOfRoom) override {
        return owner_.ParseReceived(bytes, count, socket.Id(), &outOfRoom);
    }

    bool HasRoomFrom(IOCPSocket& socket) override { return owner_.HasRoomFrom(socket.Id()); }

    void OnClose(IOCPSocket& socket) override {
        socket.Close();
        RemoveFromMap(socket);
        owner_.PushLocalPacket(kMsgClose, socket.Id());
    }

    void OnWrite(IOCPSocket& socket, const std::error_code& error) override {
        DebugPrint("Write Socket Error: %d", error.value());
        // A failed write leaves a gap in the stream: the connection cannot go on. Closing it
        // ends its read chain, which reports the close.
        socket.Close();
    }

    void RemoveFromMap(const IOCPSocket& socket) {
        std::lock_guard<std::mutex> lock(mapMutex_);
        const auto found = connectionMap_.find(socket.Id());
        if (found != connectionMap_.end() && found->second.get() == &socket) {
            connectionMap_.erase(found);
            peerAddresses_.erase(socket.Id());
            --liveCount_;
        }
    }

    // Game thread.
    void Send(int32_t length, const uint8_t* payload, const RecipientList* recipients) {
        uint8_t header[kPacketHeaderSize];
        WriteLittleInt(header, static_cast<int32_t>(kPacketMagic));
        WriteLittleInt(header + 4, kPacketHeaderSize + length);
        WriteLittleInt(header + 8, kPacketKindToClient);
        WriteLittleInt(header + 12, 0);
        WriteLittleInt(header + 16, length);
        const size_t payloadSize = static_cast<size_t>(length);

        std::vector<std::shared_ptr<IOCPSocket>> overCap;
        std::vector<std::shared_ptr<IOCPSocket>> toWrite;
        std::unique_lock<std::mutex> lock(mapMutex_);
        const auto sendTo = [&](const std::shared_ptr<IOCPSocket>& socket) {
            bool mustWrite = false;
            if (socket->QueueSend(header, sizeof header, payload, payloadSize, settings_.maxQueuedBytes, &mustWrite) ==
                IOCPSocket::QueueResult::OverCap) {
                overCap.push_back(socket);
            }
            if (mustWrite) toWrite.push_back(socket);
        };
        if (recipients) {
            for (const int32_t id : *recipients) {
                const auto found = connectionMap_.find(id);
                if (found != connectionMap_.end()) sendTo(found->second);
            }
        } else {
            for (auto& [id, socket] : connectionMap_) sendTo(socket);
        }
        if (overCap.empty()) {
            lock.unlock();
            WriteOrHold(std::move(toWrite));
            return;
        }
        for (const auto& socket : overCap) {
            if (connectionMap_.erase(socket->Id()) > 0) --liveCount_;
        }
        lock.unlock();
        WriteOrHold(std::move(toWrite));
        // Closing ends the read chain, which queues the "close".
        for (const auto& socket : overCap) {
            if (!socket->Close()) continue;
            DebugPrint("IOCPServer Error: connection %d is not reading; more than %d bytes wait to be sent. "
                       "Closing it.\n",
                       socket->Id(), static_cast<int32_t>(settings_.maxQueuedBytes));
        }
    }

    void BeginSendBatch() { batching_ = true; }

    void EndSendBatch() {
        batching_ = false;
        PostWrites(std::move(heldWrites_));
        heldWrites_.clear();
    }

    // Inside a batch a socket's first queued packet only marks it for writing; the write
    // is posted when the batch ends, by then with everything the batch queued for it.
    void WriteOrHold(std::vector<std::shared_ptr<IOCPSocket>> sockets) {
        if (!batching_) {
            PostWrites(std::move(sockets));
            return;
        }
        if (heldWrites_.empty()) {
            heldWrites_ = std::move(sockets);
        } else {
            heldWrites_.insert(heldWrites_.end(), std::make_move_iterator(sockets.begin()),
                               std::make_move_iterator(sockets.end()));
        }
    }

    // A message to a list wakes the workers a few times in all rather than once per
    // connection: each handler writes a share of the sockets, one after the other.
    void PostWrites(std::vector<std::shared_ptr<IOCPSocket>> sockets) {
        const size_t count = sockets.size();
        if (count == 0) return;
        const size_t workers = static_cast<size_t>(std::max(settings_.workerThreads, 1));
        const size_t share = std::max<size_t>(kSocketsPerWrite, (count + workers - 1) / workers);
        if (count <= share) {
            asio::post(io_, [batch = std::move(sockets)] {
                for (const auto& socket : batch) socket->WriteQueued();
            });
            return;
        }
        for (size_t first = 0; first < count; first += share) {
            const size_t last = std::min(count, first + share);
            std::vector<std::shared_ptr<IOCPSocket>> batch(
                std::make_move_iterator(sockets.begin() + static_cast<std::ptrdiff_t>(first)),
                std::make_move_iterator(sockets.begin() + static_cast<std::ptrdiff_t>(last)));
            asio::post(io_, [batch = std::move(batch)] {
                for (const auto& socket : batch) socket->WriteQueued();
            });
        }
    }

    void CloseConnection(int32_t connectionId) {
        std::shared_ptr<IOCPSocket> socket;
        {
            std::lock_guard<std::mutex> lock(mapMutex_);
            const auto found = connectionMap_.find(connectionId);
            if (found == connectionMap_.end()) return;
            socket = found->second;
            connectionMap_.erase(found);
            --liveCount_;
        }
        socket->Close();
    }

    void CloseWhenSent(int32_t connectionId) {
        std::lock_guard<std::mutex> lock(mapMutex_);
        const auto found = connectionMap_.find(connectionId);
        if (found != connectionMap_.end()) found->second->CloseWhenSent();
    }

    IOCPServer& owner_;
    IOCPServerSettings settings_;
    // The sending thread's batch: sockets with packets queued and no write posted yet.
    bool batching_ = false;
    std::vector<std::shared_ptr<IOCPSocket>> heldWrites_;
    // Declared before everything that uses it, so it is destroyed last.
    asio::io_context io_;
    std::optional<asio::executor_work_guard<asio::io_context::executor_type>> work_{asio::make_work_guard(io_)};
    asio::ip::tcp::acceptor acceptor_{io_};
    asio::steady_timer acceptRetry_{io_};
    std::vector<std::thread> workers_;
    std::atomic<uint16_t> boundPort_{0};
    bool listening_ = false;  // game thread only

    mutable std::mutex mapMutex_;
    std::map<int32_t, std::shared_ptr<IOCPSocket>> connectionMap_;
    std::map<int32_t, uint32_t> peerAddresses_;  // IPv4, host byte order; under mapMutex_
    std::atomic<int32_t> liveCount_{0};
    int32_t nextId_ = 1;  // used by the accept chain only
};

IOCPServer::IOCPServer(IOCPServerSettings settings)
    : QueuedEndpoint(kServerSide), impl_(std::make_unique<Impl>(*this, settings)) {
    SetReceiveShare(settings.maxQueuedPackets);
    TakeInBatches();
    KeepWhatFindsNoRoom();
}

IOCPServer::~IOCPServer() {
    impl_.reset();
    ReceiveQueue().Clear();
}

bool IOCPServer::Listen() { return impl_->Listen(); }

bool IOCPServer::Listen(uint16_t port, int32_t maxConnections) {
    if (impl_->listening_) return false;
    impl_->settings_.port = port;
    impl_->settings_.maxConnections = maxConnections;
    return impl_->Listen();
}

uint16_t IOCPServer::Port() const { return impl_->boundPort_.load(); }

int32_t IOCPServer::ConnectionCount() const { return impl_->liveCount_.load(); }

void IOCPServer::Send(int32_t length, const uint8_t* payload, int32_t, const RecipientList* recipients) {
    if (length < 0 || length > kMaxSendPayload || (length > 0 && !payload)) return;
    impl_->Send(length, payload, recipients);
}

void IOCPServer::CloseConnection(int32_t connectionId) { impl_->CloseConnection(connectionId); }

void IOCPServer::CloseWhenSent(int32_t connectionId) { impl_->CloseWhenSent(connectionId); }

uint32_t IOCPServer::PeerAddress(int32_t connectionId) const {
    std::lock_guard<std::mutex> lock(impl_->mapMutex_);
    const auto found = impl_->peerAddresses_.find(connectionId);
    return found != impl_->peerAddresses_.end() ? found->second : 0;
}

void IOCPServer::BeginSendBatch() { impl_->BeginSendBatch(); }

void IOCPServer::EndSendBatch() { impl_->EndSendBatch(); }

uint64_t IOCPServer::QueuedSendBytes() const {
    std::vector<std::shared_ptr<IOCPSocket>> sockets;
    {
        std::lock_guard<std::mutex> lock(impl_->mapMutex_);
        sockets.reserve(impl_->connectionMap_.size());
        for (const auto& [id, socket] : impl_->connectionMap_) sockets.push_back(socket);
    }
    uint64_t bytes = 0;
    for (const auto& socket : sockets) bytes += socket->QueuedBytes();
    return bytes;
}
