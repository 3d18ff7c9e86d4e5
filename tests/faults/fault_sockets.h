#pragma once
// Raw loopback sockets for the fault tests: options the game client never sets (a tiny
// receive buffer, an abortive close) and a fresh-login check shared by every test.

#include <cstdint>
#include <string>
#include <vector>

class ServerProcess;

// A connected TCP socket to 127.0.0.1:port, or -1. receiveBuffer > 0 shrinks SO_RCVBUF
// before connecting, so the peer's window stays small.
int ConnectLoopback(uint16_t port, int receiveBuffer = 0);
bool SendAllBytes(int fd, const uint8_t* bytes, size_t count);
inline bool SendAllBytes(int fd, const std::vector<uint8_t>& bytes) { return SendAllBytes(fd, bytes.data(), bytes.size()); }
// Closes with a reset (SO_LINGER 0) instead of an orderly close.
void ResetAndClose(int fd);
// Whether the server closed the connection within timeoutMs (bytes before the end are read
// and dropped).
bool PeerClosed(int fd, int timeoutMs);

// A brand-new account logs in and answers "startPlaying"; an empty string when it did,
// otherwise what went wrong (with the server's log).
std::string FreshLoginProblem(ServerProcess& server);
