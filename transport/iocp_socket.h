#pragma once
// One accepted connection of the server's connection manager. The worker threads run its
// read chain (receive into the connection's buffer while the event handler has room, hand
// the bytes to it, keep what it did not finish with) and its write chain (write what Send
// queued, and wait for the socket to become writable again when it takes only part).
// Every use of the socket itself is made under the socket lock, so a close from any thread
// never meets a read or write in progress. The bytes waiting to be sent have a lock of
// their own, held only to append or hand over a batch, so Send on the game's thread never
// waits for a write to the socket.

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <system_error>
#include <vector>

#include <asio.hpp>

class IOCPSocket;

// How long a connection closed with CloseWhenSent waits for its peer to close.
inline constexpr std::chrono::seconds kCloseLinger{5};
// How long a connection whose owner can take none of its input waits before asking again.
inline constexpr std::chrono::milliseconds kReadPause{2};

// What the socket reports to its owner (the server). Called on worker threads.
class SocketEventHandler {
public:
    virtual ~SocketEventHandler() = default;
    // Bytes received; answers how many leading bytes it has finished with. outOfRoom: it
    // left complete packets unfinished for want of room; the socket offers them again
    // (with nothing new) before it reads more.
    virtual int32_t OnRead(IOCPSocket& socket, const uint8_t* bytes, int32_t count, bool& outOfRoom) = 0;
    // The read chain has ended: the peer closed or reset the connection, a read failed,
    // or this side closed the socket. Called exactly once, after the last OnRead.
    virtual void OnClose(IOCPSocket& socket) = 0;
    // A write failed; the socket is still open.
    virtual void OnWrite(IOCPSocket& socket, const std::error_code& error) = 0;
    // Whether the owner has room for more of this connection's input now. If not, the next
    // read waits kReadPause and asks again; meanwhile the bytes wait in the kernel, whose
    // flow control slows the sender.
    virtual bool HasRoomFrom(IOCPSocket& /*socket*/) { return true; }
};

class IOCPSocket : public std::enable_shared_from_this<IOCPSocket> {
public:
    enum class QueueResult { Queued, Closed, OverCap };

    // socket must be open and connected; maxUnparsed bounds the bytes kept without a
    // complete packet.
    IOCPSocket(int32_t id, asio::ip::tcp::socket socket, SocketEventHandler& handler, int32_t maxUnparsed);
    IOCPSocket(const IOCPSocket&) = delete;
    IOCPSocket& operator=(const IOCPSocket&) = delete;

    int32_t Id() const { return id_; }

    // Starts the read chain (once, after the connection is entered into the map).
    void StartReading();

    // Appends one packet built from header + payload to the bytes waiting to be sent and
    // makes sure a worker writes them. Past maxQueued waiting bytes the socket is closed
    // instead (OverCap). Closed: the socket was already closed; nothing is queued.
    QueueResult QueueSend(const uint8_t* header, size_t headerSize, const uint8_t* payload, size_t payloadSize,
                          size_t maxQueued);
    // The same, but when the socket needs a worker to write it sets *mustWrite and leaves
    // it to the caller to run WriteQueued on a worker (so one handler can serve many sockets).
    QueueResult QueueSend(const uint8_t* header, size_t headerSize, const uint8_t* payload, size_t payloadSize,
                          size_t maxQueued, bool* mustWrite);
    // Writes what is queued (on a worker, for a socket whose QueueSend set mustWrite).
    void WriteQueued() { Flush(); }

    // Stops taking sends (QueueSend answers Closed) and drops what the peer sends from now
    // on; once the bytes already queued are written, ends the sending side, so the peer
    // reads everything and then the end of the stream, and closes the socket when the peer
    // closes too or after kCloseLinger at the latest (any thread).
    void CloseWhenSent();

    // Closes the socket (any thread). True only for the call that closed it.
    bool Close();
    bool IsClosed() const;

    // Bytes handed to QueueSend and not yet taken by the socket. A batch that a worker is
    // handing to the socket at this moment is not counted: the socket may already have
    // taken most of it, and the peer read it, before the write call returns.
    size_t QueuedBytes() const;

private:
    void ReadNext();
    void ReadAfterPause();
    // Offers the packets held for want of room to the handler again; true when none is left
    // held (or the socket is closed).
    bool OfferHeldAgain();
    void OnReceived(const std::error_code& error, size_t count);
    // Keeps what the handler did not finish with; false when that exceeds the cap.
    bool Consume(const uint8_t* bytes, size_t count);
    void Flush();
    void FinishSending();
    size_t QueuedBytesLocked() const {
        return queued_.size() + (writeInProgress_ ? 0 : writing_.size() - writeOffset_);
    }

    const int32_t id_;
    SocketEventHandler& handler_;
    const size_t maxUnparsed_;

    // Lock order: socketMutex_ before sendMutex_.
    mutable std::mutex socketMutex_;  // guards socket_
    asio::ip::tcp::socket socket_;
    asio::steady_timer lingerTimer_;  // guarded by socketMutex_
    asio::steady_timer readPause_;    // guarded by socketMutex_
    mutable std::mutex sendMutex_;  // guards the fields below (closed_ is written under both locks)
    bool closed_ = false;
    bool closing_ = false;         // CloseWhenSent was called
    bool flushScheduled_ = false;  // one worker owns the writing (a posted flush or a pending wait)
    std::vector<uint8_t> queued_;  // appended by Send
    // The batch being written. Swapped and cleared under sendMutex_; its bytes are read
    // outside it only by the worker that owns the writing.
    std::vector<uint8_t> writing_;
    size_t writeOffset_ = 0;  // bytes of writing_ already taken by the socket
    bool writeInProgress_ = false;  // a write call with the rest of writing_ is under way

    // Only the read chain touches these (one step at a time).
    std::array<uint8_t, 4096> readBuffer_;
    std::vector<uint8_t> unparsed_;
    bool heldForRoom_ = false;  // unparsed_ begins with complete packets that found no room
};
