#include "transport/client_endpoint.h"

#include <sys/socket.h>

#include <cerrno>
#include <utility>

#include "transport/client_host.h"
#include "net/message_names.h"

namespace {
int32_t SocketEventThunk(SocketHandler& handler, const SocketEvents& events, const uint8_t* bytes, int32_t count,
                         void* context) {
    return static_cast<ClientEndpoint*>(context)->OnSocketEvent(handler, events, bytes, count);
}

// Bytes the socket took (0 when it can take nothing now), or -1 when the connection failed.
ssize_t SendSome(int socket, const uint8_t* bytes, size_t count) {
    for (;;) {
        const ssize_t sent = ::send(socket, bytes, count, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent >= 0) return sent;
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) return 0;
        return -1;
    }
}
}  // namespace

ClientEndpoint::ClientEndpoint() : QueuedEndpoint(kClientSide) {}

ClientEndpoint::~ClientEndpoint() { Disconnect(); }

bool ClientEndpoint::Connect(const std::string& host, uint16_t port) {
    serverPort_ = port;
    if (IsConnected()) {
        Disconnect();
    } else {
        ReleaseFinishedHandlers();
    }

    auto handler = std::make_unique<SocketHandler>();
    SocketHandler* started = handler.get();
    const bool setUp = handler->Setup(kClientReceiveBufferSize, &SocketEventThunk, this);
    {
        std::lock_guard<std::recursive_mutex> lock(connectionMutex_);
        socketHandler_ = std::move(handler);
    }
    uint32_t address = 0;
    if (!setUp || !ResolveHostCached(host, address) || !started->StartConnect(address, port)) {
        Disconnect();
        return false;
    }
    serverAddress_ = address;
    return true;
}

void ClientEndpoint::Disconnect() {
    std::unique_ptr<SocketHandler> handler;
    std::vector<std::unique_ptr<SocketHandler>> finished;
    {
        std::lock_guard<std::recursive_mutex> lock(connectionMutex_);
        handler = std::move(socketHandler_);
        finished.swap(finishedHandlers_);
        sendFifo_.Clear();
        sendOffset_ = 0;
        ReceiveQueue().Clear();
    }
    // The handler is no longer current, so its thread's next callback ends it; wait for
    // it outside the connection lock, which that callback may be waiting for.
    handler.reset();
    finished.clear();
}

bool ClientEndpoint::IsConnected() {
    std::lock_guard<std::recursive_mutex> lock(connectionMutex_);
    return socketHandler_ != nullptr;
}

void ClientEndpoint::ReleaseFinishedHandlers() {
    std::vector<std::unique_ptr<SocketHandler>> finished;
    {
        std::lock_guard<std::recursive_mutex> lock(connectionMutex_);
        finished.swap(finishedHandlers_);
    }
    finished.clear();
}

void ClientEndpoint::Send(int32_t length, const uint8_t* payload, int32_t, const RecipientList* recipients) {
    if (length < 0 || (length > 0 && !payload)) return;
    ReleaseFinishedHandlers();
    std::lock_guard<std::recursive_mutex> lock(connectionMutex_);
    if (!socketHandler_) return;
    std::vector<uint8_t> packet = BuildPacket(kPacketKindToServer, payload, length, recipients);
    const size_t size = packet.size();

    size_t taken = 0;
    if (sendFifo_.IsEmpty() && socketHandler_->IsConnected()) {
        const ssize_t sent = SendSome(socketHandler_->Socket(), packet.data(), size);
        if (sent < 0) return;  // the connection is failing; its close follows
        taken = static_cast<size_t>(sent);
        if (taken == size) return;
    }
    // Queue behind the packets already waiting. A packet the socket took in part is at
    // the front of an empty queue, so there is always room for the rest of it.
    auto message = std::make_unique<NetMessage>(static_cast<int32_t>(size));
    message->WriteBytes(packet.data(), static_cast<int32_t>(size));
    const bool wasEmpty = sendFifo_.IsEmpty();
    if (!sendFifo_.Push(std::move(message))) return;  // full: the packet is lost
    if (wasEmpty) sendOffset_ = static_cast<int32_t>(taken);
    socketHandler_->SetWantWrite(true);
}

void ClientEndpoint::FlushSendFifoLocked() {
    const int socket = socketHandler_->Socket();
    for (;;) {
        bool finished = false;
        bool blocked = false;
        const bool any = sendFifo_.VisitFront([&](std::unique_ptr<NetMessage>& packet) {
            const size_t left = static_cast<size_t>(packet->Length() - sendOffset_);
            const ssize_t sent = SendSome(socket, packet->Data() + sendOffset_, left);
            if (sent <= 0) {
                blocked = true;  // refused now (or failing: the close event follows)
                return;
            }
            sendOffset_ += static_cast<int32_t>(sent);
            finished = static_cast<size_t>(sent) == left;
            blocked = !finished;
        });
        if (!any) {
            socketHandler_->SetWantWrite(false);
            return;
        }
        if (blocked) return;
        std::unique_ptr<NetMessage> done;
        sendFifo_.Pop(done);
        sendOffset_ = 0;
    }
}

void ClientEndpoint::DropConnectionLocked() {
    if (socketHandler_) finishedHandlers_.push_back(std::move(socketHandler_));
    sendFifo_.Clear();
    sendOffset_ = 0;
    ReceiveQueue().Clear();
}

int32_t ClientEndpoint::OnSocketEvent(SocketHandler& handler, const SocketEvents& events, const uint8_t* bytes,
                                      int32_t count) {
    std::lock_guard<std::recursive_mutex> lock(connectionMutex_);
    if (&handler != socketHandler_.get()) return -1;  // a stale handler: end its thread

    if (events.connectFinished && events.connectError != 0) {
        DropConnectionLocked();  // no packet for the game: it relies on its own time-outs
        return -1;
    }
    int32_t result = 0;
    if (events.writable) FlushSendFifoLocked();
    if (events.readable && bytes) result = ParseReceived(bytes, count, handler.Socket());
    if (events.closed) {
        const int32_t socket = handler.Socket();
        DropConnectionLocked();
        PushLocalPacket(kMsgClose, socket);
        return -1;
    }
    return result;
}
