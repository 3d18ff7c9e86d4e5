/*
 * Test-side helpers for driving the transport over real TCP on 127.0.0.1. RawSocket is a move-only
 * owner of one blocking descriptor: it connects, writes whole buffers or one byte at a time, reads
 * exact byte counts under a deadline and checks one framed packet header. RawListener binds a
 * kernel-chosen loopback port and hands out accepted connections as RawSockets. MakePayload writes
 * a little-endian id and sequence that the Payload readers recover. The Take and WaitFor helpers
 * poll an endpoint or a condition on 1 ms sleeps until a predicate holds or a steady-clock
 * deadline passes.
 */
#include "tests/transport/loopback.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

namespace {
// Stores value as four little-endian bytes, lowest first; converting to uint32_t keeps the shifts
// defined for negative values, so -1 becomes FF FF FF FF.
void PutInt(uint8_t* at, int32_t value) {
    const uint32_t u = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(u >> (8 * i));
}

sockaddr_in Loopback(uint16_t port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

bool WaitReadable(int fd, std::chrono::milliseconds timeout) {
    pollfd entry{fd, POLLIN, 0};
    return ::poll(&entry, 1, static_cast<int>(timeout.count())) > 0;
}
}  // namespace

std::vector<uint8_t> MakePayload(MessageId id, int32_t sequence, size_t size) {
    // Sizes below 8 are raised to 8 so both fields fit, and bytes past them stay 0x5A; for
    // example, size 3 gives 8 bytes and size 20 gives 8 header bytes plus 12 of filler.
    std::vector<uint8_t> payload(size < 8 ? 8 : size, 0x5A);
    PutInt(payload.data(), static_cast<int32_t>(id));
    PutInt(payload.data() + 4, sequence);
    return payload;
}

int32_t PayloadSequence(const std::vector<uint8_t>& payload) {
    // A payload shorter than 8 bytes has no sequence and gives -1.
    return payload.size() >= 8 ? ReadLittleInt(payload.data() + 4) : -1;
}

MessageId PayloadId(const std::vector<uint8_t>& payload) {
    return static_cast<MessageId>(ReadLittleInt(payload.data()));
}

RawSocket::~RawSocket() { Close(); }

// Closes whatever this socket owned before taking other's descriptor, and sets other to -1 so its
// destructor closes nothing; the self check keeps a self-move from closing the descriptor it is
// keeping.
RawSocket& RawSocket::operator=(RawSocket&& other) noexcept {
    if (this != &other) {
        Close();
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

bool RawSocket::Connect(uint16_t port, int receiveBuffer) {
    // Calling Connect again drops any earlier connection first.
    Close();
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd_ < 0) return false;
    // The buffer is set before connect because a receive buffer changed after the handshake may
    // not shape the window the connection offers.
    if (receiveBuffer > 0) ::setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
    // Nagle's algorithm is turned off so that small writes, such as the single bytes from
    // SendBytewise, leave at once instead of being coalesced.
    const int on = 1;
    ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    const sockaddr_in address = Loopback(port);
    // On failure the descriptor is closed, so Fd() reads -1 and a later Connect starts clean.
    if (::connect(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        Close();
        return false;
    }
    return true;
}

bool RawSocket::SendAll(const uint8_t* bytes, size_t count) {
    while (count > 0) {
        // MSG_NOSIGNAL turns a write to a closed peer into an EPIPE error instead of SIGPIPE;
        // partial sends advance the pointer and loop, so 10 bytes may go out as 6 and then 4.
        const ssize_t sent = ::send(fd_, bytes, count, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR) continue;
        // Any error other than EINTR, or a zero-byte send, ends with false after an unknown number
        // of bytes has gone out.
        if (sent <= 0) return false;
        bytes += sent;
        count -= static_cast<size_t>(sent);
    }
    return true;
}

bool RawSocket::SendBytewise(const std::vector<uint8_t>& bytes, std::chrono::microseconds pause) {
    for (const uint8_t byte : bytes) {
        if (!SendAll(&byte, 1)) return false;
        // The pause follows every byte, the last included, so the peer has time to read each byte
        // on its own.
        std::this_thread::sleep_for(pause);
    }
    return true;
}

bool RawSocket::ReadExact(uint8_t* bytes, size_t count, std::chrono::milliseconds timeout) {
    // One deadline covers the whole read, so the timeout bounds the total of all waits rather than
    // each recv.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (count > 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        // The remaining time is recomputed on each pass: if 3000 ms of a 5000 ms timeout go on the
        // first chunk, only 2000 ms are left for the rest. duration_cast truncates, so less than 1
        // ms left counts as expired.
        if (left.count() <= 0 || !WaitReadable(fd_, left)) return false;
        const ssize_t got = ::recv(fd_, bytes, count, 0);
        if (got < 0 && errno == EINTR) continue;
        // A return of 0 is an orderly close by the peer and fails just as an error does.
        if (got <= 0) return false;
        bytes += got;
        count -= static_cast<size_t>(got);
    }
    return true;
}

// Checks the first five little-endian int32 header fields (magic, total length including the
// header, kind, a field that must be 0, and payload length) and reads the payload only after all
// of them pass.
bool RawSocket::ReadPacket(std::vector<uint8_t>& payload, int32_t expectedKind, std::chrono::milliseconds timeout) {
    payload.clear();
    uint8_t header[kPacketHeaderSize];
    if (!ReadExact(header, sizeof header, timeout)) return false;
    if (static_cast<uint32_t>(ReadLittleInt(header)) != kPacketMagic) return false;
    const int32_t total = ReadLittleInt(header + 4);
    if (ReadLittleInt(header + 8) != expectedKind || ReadLittleInt(header + 12) != 0) return false;
    // The lower bound on total keeps the size below from going negative and being converted to a
    // huge size_t; the fifth field must equal total minus the header size.
    if (total < kPacketHeaderSize || ReadLittleInt(header + 16) != total - kPacketHeaderSize) return false;
    payload.resize(static_cast<size_t>(total - kPacketHeaderSize));
    return payload.empty() || ReadExact(payload.data(), payload.size(), timeout);
}

// Reads and discards pending data until recv reports end of stream or an error, so unread bytes
// cannot hide the close; only running out of time returns false.
bool RawSocket::WaitForPeerClose(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    uint8_t sink[65536];
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || !WaitReadable(fd_, left)) return false;
        const ssize_t got = ::recv(fd_, sink, sizeof sink, 0);
        if (got < 0 && errno == EINTR) continue;
        // Both 0 (an orderly close) and an error other than EINTR, such as a reset, count as the
        // peer having closed.
        if (got <= 0) return true;
    }
}

void RawSocket::Reset() {
    if (fd_ < 0) return;
    // Linger on with a zero timeout makes close discard unsent data and send RST instead of FIN.
    const linger abortive{1, 0};
    ::setsockopt(fd_, SOL_SOCKET, SO_LINGER, &abortive, sizeof abortive);
    Close();
}

void RawSocket::Close() {
    // Setting fd_ to -1 makes Close idempotent, so the destructor after an explicit Close or Reset
    // closes nothing twice.
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

RawListener::RawListener(int receiveBuffer) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // A receive buffer set on the listening socket is inherited by the sockets that accept
    // returns, which is how it reaches accepted connections.
    if (receiveBuffer > 0) ::setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
    const sockaddr_in address = Loopback(0);
    ::bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    ::listen(fd_, 16);
    sockaddr_in bound{};
    socklen_t length = sizeof bound;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&bound), &length);
    // Port 0 was bound, so the kernel chose the port, and getsockname reads it back.
    port_ = ntohs(bound.sin_port);
}

RawListener::~RawListener() {
    if (fd_ >= 0) ::close(fd_);
}

RawSocket RawListener::Accept(std::chrono::milliseconds timeout) {
    // A timeout returns a default RawSocket holding -1; a failed accept4 likewise yields a socket
    // holding -1.
    if (!WaitReadable(fd_, timeout)) return RawSocket();
    const int accepted = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (accepted >= 0) {
        // Nodelay is applied to each accepted socket here, not inherited from the listener.
        const int on = 1;
        ::setsockopt(accepted, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    }
    return RawSocket(accepted);
}

// The kernel picks a free port when port 0 is bound; closing the socket releases it, so nothing
// holds the port once it is returned.
uint16_t UnusedLoopbackPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_in address = Loopback(0);
    ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    sockaddr_in bound{};
    socklen_t length = sizeof bound;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &length);
    ::close(fd);
    return ntohs(bound.sin_port);
}

std::vector<Received> TakeUntil(NetEndpoint& endpoint, const std::function<bool(const std::vector<Received>&)>& done,
                                std::chrono::milliseconds timeout) {
    std::vector<Received> taken;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // done is checked before each receive, so a predicate already true on the empty list returns
    // at once.
    while (!done(taken) && std::chrono::steady_clock::now() < deadline) {
        int32_t length = 0;
        // Called with a null buffer, Receive is used here only to learn the next packet's length;
        // 0 or less means nothing is queued, and the loop sleeps 1 ms instead of spinning.
        endpoint.Receive(nullptr, length);
        if (length <= 0) {
            std::this_thread::sleep_for(1ms);
            continue;
        }
        Received entry;
        entry.payload.resize(static_cast<size_t>(length));
        endpoint.Receive(entry.payload.data(), length, &entry.senderId);
        // Resizes again to the length the second Receive wrote back, in case it filled fewer bytes
        // than the first call reported.
        entry.payload.resize(static_cast<size_t>(length));
        taken.push_back(std::move(entry));
    }
    return taken;
}

std::vector<Received> TakeAvailable(NetEndpoint& endpoint) {
    std::vector<Received> taken;
    for (;;) {
        int32_t length = 0;
        endpoint.Receive(nullptr, length);
        // Stops at the first empty check, so packets that arrive after it stay queued.
        if (length <= 0) return taken;
        Received entry;
        entry.payload.resize(static_cast<size_t>(length));
        endpoint.Receive(entry.payload.data(), length, &entry.senderId);
        entry.payload.resize(static_cast<size_t>(length));
        taken.push_back(std::move(entry));
    }
}

std::vector<Received> TakeFor(NetEndpoint& endpoint, std::chrono::milliseconds window) {
    // A predicate that never holds makes TakeUntil run for the whole window and collect everything
    // that arrives in it.
    return TakeUntil(endpoint, [](const std::vector<Received>&) { return false; }, window);
}

bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // The condition is tested again after each sleep before the deadline is checked, so even a
    // zero timeout succeeds if the condition already holds.
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}
