/*
 * Gives the fault tests raw loopback sockets with options the game client never sets, plus a check
 * that the server still takes a brand-new account. ConnectLoopback returns the descriptor that
 * SendAllBytes, ResetAndClose and PeerClosed then take. FreshLoginProblem logs a new name in,
 * drops that connection, then logs in again, retrying while the server still reports the first
 * session online.
 */
#include "tests/faults/fault_sockets.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>

#include "net/message_names.h"
#include "tests/server/server_harness.h"

int ConnectLoopback(uint16_t port, int receiveBuffer) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    // Set before connect so the small window is already the one advertised in the handshake; a
    // failure here is ignored.
    if (receiveBuffer > 0) ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
    // Turns off Nagle so each one-byte send leaves at once instead of being coalesced.
    const int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool SendAllBytes(int fd, const uint8_t* bytes, size_t count) {
    while (count > 0) {
        // MSG_NOSIGNAL turns a send to a closed peer into an EPIPE error instead of a SIGPIPE that
        // would end the test.
        const ssize_t sent = ::send(fd, bytes, count, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR) continue;
        if (sent <= 0) return false;
        bytes += sent;
        count -= static_cast<size_t>(sent);
    }
    return true;
}

void ResetAndClose(int fd) {
    // Linger on with a zero timeout makes close send a reset and discard any unsent data.
    const linger abortive{1, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &abortive, sizeof abortive);
    ::close(fd);
}

bool PeerClosed(int fd, int timeoutMs) {
    uint8_t sink[65536];
    for (;;) {
        pollfd entry{fd, POLLIN, 0};
        // The timeout restarts after every read, so a peer that keeps sending can hold this past
        // timeoutMs.
        if (::poll(&entry, 1, timeoutMs) <= 0) return false;
        const ssize_t got = ::recv(fd, sink, sizeof sink, 0);
        if (got < 0 && errno == EINTR) continue;
        // Zero is an orderly close and a negative result is an error such as a reset; both count
        // as closed.
        if (got <= 0) return true;
    }
}

std::string FreshLoginProblem(ServerProcess& server) {
    static std::atomic<int> counter{0};
    const std::string name = "Fresh" + std::to_string(getpid() % 1000) + "x" + std::to_string(counter.fetch_add(1));
    {
        TestClient client(server.Port());
        if (!client.IsOpen()) return "cannot connect\n" + server.Log();
        const Received reply = client.Login(name, "pw");
        if (reply.id == kMsgDisconnectOrder) {
            return "new account " + name + " refused with code " + std::to_string(RefusalCode(reply)) + "\n" +
                   server.Log();
        }
        if (reply.id != kMsgStartPlaying) return "no answer to the login of " + name + "\n" + server.Log();
    }
    // The account now exists: once the first connection is gone, it logs in again.
    for (int attempt = 0; attempt < 100; ++attempt) {
        TestClient again(server.Port());
        const Received reply = again.Login(name, "pw");
        if (reply.id == kMsgStartPlaying) return "";
        // Only AlreadyOnline is retried, 100 times 20 ms apart, so about two seconds plus login
        // time.
        if (RefusalCode(reply) != ToInt(DisconnectCode::AlreadyOnline)) {
            return "second login of " + name + " refused with code " + std::to_string(RefusalCode(reply)) + "\n" +
                   server.Log();
        }
        usleep(20 * 1000);  // the first connection's close is still on its way
    }
    return "the first connection of " + name + " never went offline\n" + server.Log();
}
