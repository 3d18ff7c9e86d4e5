#pragma once
// Plain blocking loopback sockets for driving the transport from the other end, and a
// helper that collects what an endpoint has queued.

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "net/net_endpoint.h"
#include "net/packet.h"
#include "tests/support/descriptor_limit.h"

using namespace std::chrono_literals;

// A payload: message id followed by an int32 sequence number and filler up to size bytes.
std::vector<uint8_t> MakePayload(MessageId id, int32_t sequence, size_t size = 8);
int32_t PayloadSequence(const std::vector<uint8_t>& payload);
MessageId PayloadId(const std::vector<uint8_t>& payload);


class RawSocket {
public:
    RawSocket() = default;
    explicit RawSocket(int fd) : fd_(fd) {}
    ~RawSocket();
    RawSocket(RawSocket&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    RawSocket& operator=(RawSocket&& other) noexcept;

    // Connects to 127.0.0.1:port (blocking). receiveBuffer > 0 shrinks SO_RCVBUF first.
    bool Connect(uint16_t port, int receiveBuffer = 0);
    bool SendAll(const uint8_t* bytes, size_t count);
    bool SendAll(const std::vector<uint8_t>& bytes) { return SendAll(bytes.data(), bytes.size()); }
    // Sends one byte per write, pausing between writes so that the peer reads them apart.
    bool SendBytewise(const std::vector<uint8_t>& bytes, std::chrono::microseconds pause = 300us);
    // Reads exactly count bytes (false on timeout, close or error).
    bool ReadExact(uint8_t* bytes, size_t count, std::chrono::milliseconds timeout = 5000ms);
    // Reads one whole packet and answers its payload (empty on failure); checks the header.
    bool ReadPacket(std::vector<uint8_t>& payload, int32_t expectedKind, std::chrono::milliseconds timeout = 5000ms);
    // True when the peer closed (or reset) the connection within timeout; data before the
    // close is read and discarded.
    bool WaitForPeerClose(std::chrono::milliseconds timeout = 5000ms);
    // Closes with a reset instead of an orderly close.
    void Reset();
    void Close();
    int Fd() const { return fd_; }

private:
    int fd_ = -1;
};

class RawListener {
public:
    // Listens on 127.0.0.1, a free port; receiveBuffer > 0 shrinks the accepted sockets' SO_RCVBUF.
    explicit RawListener(int receiveBuffer = 0);
    ~RawListener();
    uint16_t Port() const { return port_; }
    RawSocket Accept(std::chrono::milliseconds timeout = 5000ms);

private:
    int fd_ = -1;
    uint16_t port_ = 0;
};

// A port on 127.0.0.1 where nothing listens (bound and released again).
uint16_t UnusedLoopbackPort();

// One packet taken from an endpoint's receive queue.
struct Received {
    int32_t senderId = 0;
    std::vector<uint8_t> payload;
    MessageId Id() const { return payload.size() >= 4 ? PayloadId(payload) : 0; }
};

// Takes packets from endpoint until done(all taken so far) is true or timeout passes.
std::vector<Received> TakeUntil(NetEndpoint& endpoint, const std::function<bool(const std::vector<Received>&)>& done,
                                std::chrono::milliseconds timeout = 5000ms);
// Takes everything queued now, without waiting.
std::vector<Received> TakeAvailable(NetEndpoint& endpoint);
// Takes whatever arrives within window.
std::vector<Received> TakeFor(NetEndpoint& endpoint, std::chrono::milliseconds window);
// Polls condition until true or timeout.
bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout = 5000ms);
