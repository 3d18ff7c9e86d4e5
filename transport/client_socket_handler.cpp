/*
 * Runs one client connection on its own thread. Setup makes a non-blocking socket with Nagle's
 * delay off, an eventfd used only to interrupt poll, and the thread. StartConnect then sets
 * connectStarted_ and wakes the thread so it starts watching the socket. The first writable, error
 * or hang-up result is reported as connectFinished with the socket's SO_ERROR. Received bytes are
 * collected in a buffer, and the bytes the callback leaves unfinished are kept for the next read.
 * A -1 from the callback, a close, a poll error or Stop ends the thread.
 */
#include "transport/client_socket_handler.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "base/debug_output.h"
#include "transport/iocp_stream_tail.h"

namespace {
// The thread wakes at least this often even when nothing happens.
constexpr int kWaitMilliseconds = 10000;
}  // namespace

// The thread is joined before the descriptors it polls are closed.
SocketHandler::~SocketHandler() {
    Stop();
    if (socket_ >= 0) ::close(socket_);
    if (wakeFd_ >= 0) ::close(wakeFd_);
}

bool SocketHandler::Setup(int32_t bufferSize, SocketEventCallback callback, void* context) {
    bufferSize_ = bufferSize > 0 ? bufferSize : kClientReceiveBufferSize;
    socket_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (socket_ < 0) return false;
    const int on = 1;
    ::setsockopt(socket_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    // Writes add to the eventfd counter and one read empties it, so any number of wake-ups between
    // polls cost a single loop.
    wakeFd_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (wakeFd_ < 0) return false;
    callback_ = callback;
    context_ = context;
    // The thread starts last, after callback_ and context_ are set, because it reads them at once.
    try {
        thread_ = std::thread([this] { ThreadMain(); });
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

bool SocketHandler::StartConnect(uint32_t address, uint16_t port) {
    sockaddr_in peer{};
    peer.sin_family = AF_INET;
    peer.sin_port = htons(port);
    peer.sin_addr.s_addr = address;
    // A non-blocking connect normally fails with EINPROGRESS; that still counts as started, and
    // the result arrives later as writability.
    if (::connect(socket_, reinterpret_cast<const sockaddr*>(&peer), sizeof peer) != 0 && errno != EINPROGRESS) {
        return false;
    }
    connectStarted_ = true;
    Wake();
    return true;
}

void SocketHandler::Stop() {
    // Not joinable when Setup never started the thread or Stop already ran, so a second call does
    // nothing.
    if (!thread_.joinable()) return;
    stop_ = true;
    Wake();
    thread_.join();
}

void SocketHandler::SetWantWrite(bool want) {
    // Only a change to true needs a wake-up, so that the waiting poll is redone with POLLOUT; a
    // change to false is seen at the next poll.
    if (wantWrite_.exchange(want) != want && want) Wake();
}

void SocketHandler::Wake() {
    if (wakeFd_ < 0) return;
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(wakeFd_, &one, sizeof one);
}

void SocketHandler::ThreadMain() {
    const auto buffer = std::make_unique<uint8_t[]>(static_cast<size_t>(bufferSize_));
    int32_t fill = 0;
    for (;;) {
        // Read once per round: a connect started during poll is seen after Wake interrupts it.
        const bool watchSocket = connectStarted_.load();
        pollfd fds[2] = {{wakeFd_, POLLIN, 0}, {socket_, 0, 0}};
        if (watchSocket) {
            // Until the connect has finished, writable means "connect finished".
            fds[1].events = static_cast<short>(POLLIN | (!connected_.load() || wantWrite_.load() ? POLLOUT : 0));
        }
        const int ready = ::poll(fds, watchSocket ? 2 : 1, kWaitMilliseconds);
        if (ready < 0 && errno != EINTR) {
            DebugPrint("WSAEnumNetworkEvents: Socket Error: %d\n", errno);
            return;
        }
        // Checked after every return from poll, so Stop's wake-up ends the thread before any
        // socket work.
        if (stop_.load()) return;
        if (fds[0].revents & POLLIN) {
            uint64_t drained = 0;
            [[maybe_unused]] const ssize_t got = ::read(wakeFd_, &drained, sizeof drained);
        }
        if (!watchSocket || fds[1].revents == 0) continue;

        const short revents = fds[1].revents;
        SocketEvents events;
        if (!connected_.load()) {
            // While connecting, POLLIN alone says nothing about the connect, so the round is
            // skipped.
            if (!(revents & (POLLOUT | POLLERR | POLLHUP))) continue;
            int error = 0;
            socklen_t length = sizeof error;
            if (::getsockopt(socket_, SOL_SOCKET, SO_ERROR, &error, &length) != 0) error = errno;
            events.connectFinished = true;
            events.connectError = error;
            if (error != 0) {
                callback_(*this, events, nullptr, 0, context_);  // drops the connection
                return;
            }
            connected_ = true;
        }
        events.writable = (revents & POLLOUT) != 0;
        // Hang-up and error count as readable so that recv reports the close or reset.
        events.readable = (revents & (POLLIN | POLLHUP | POLLERR)) != 0;

        if (events.readable) {
            std::lock_guard<std::mutex> lock(handlerMutex_);
            const ssize_t got = ::recv(socket_, buffer.get() + fill, static_cast<size_t>(bufferSize_ - fill), 0);
            if (got > 0) {
                const int32_t total = fill + static_cast<int32_t>(got);
                // The callback sees the kept bytes and the new ones together, from the buffer's
                // start.
                const int32_t parsed = callback_(*this, events, buffer.get(), total, context_);
                if (parsed == -1) {
                    DebugPrint("m_socketHandler: Exiting Thread.\n");
                    return;
                }
                const int32_t used = KeepPartialMagic(buffer.get(), total, parsed);
                const int32_t remainder = total - used;
                // With total 1000 and used 600, the 400 unused bytes move to the front and the
                // next recv may fill at most 130672.
                if (remainder <= 0) {
                    if (used > bufferSize_) DebugPrint("Socket Error: bytesParsed is larger than buffer size.  %d", used);
                    fill = 0;
                } else if (remainder >= bufferSize_) {
                    // One packet larger than the whole buffer can never be completed.
                    DebugPrint("Socket Error: Remainder and bytesParsed don't add up.  %d\n", total);
                    // A full buffer with nothing usable can never shrink, so its bytes are
                    // discarded.
                    fill = 0;
                } else {
                    if (used > 0) std::memmove(buffer.get(), buffer.get() + used, static_cast<size_t>(remainder));
                    fill = remainder;
                }
                continue;
            }
            // No data just now is not a close; the writable part still runs.
            if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
                events.readable = false;
            } else {
                // 0 bytes: the server closed the connection; an error: it was reset.
                events.readable = false;
                events.writable = false;
                events.closed = true;
                callback_(*this, events, nullptr, 0, context_);
                return;
            }
        }
        // Writable rounds and the round the connect succeeded reach the endpoint without bytes.
        if (events.writable || events.connectFinished) {
            if (callback_(*this, events, nullptr, 0, context_) == -1) return;
        }
    }
}
