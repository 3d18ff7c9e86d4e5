#pragma once
// One connection attempt of the client: a non-blocking TCP socket and a thread of its own
// that waits for socket events (poll) and reports them through a callback. The thread
// reads into a 131072-byte buffer and keeps the bytes the callback did not finish with
// for the next read, so a packet may arrive split across any number of reads.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>

struct SocketEvents {
    bool connectFinished = false;
    int connectError = 0;  // errno of a failed connect
    bool readable = false;
    bool writable = false;
    bool closed = false;  // the peer closed or reset the connection
};

class SocketHandler;

// Answers the bytes it has finished with, or -1 to end the handler thread.
using SocketEventCallback = int32_t (*)(SocketHandler& handler, const SocketEvents& events, const uint8_t* bytes,
                                        int32_t count, void* context);

inline constexpr int32_t kClientReceiveBufferSize = 131072;

class SocketHandler {
public:
    SocketHandler() = default;
    // Stops the thread (when it is still running) and closes the socket.
    ~SocketHandler();
    SocketHandler(const SocketHandler&) = delete;
    SocketHandler& operator=(const SocketHandler&) = delete;

    // Creates the socket and the wake-up descriptor and starts the thread.
    bool Setup(int32_t bufferSize, SocketEventCallback callback, void* context);
    // Starts a non-blocking connect to address (network byte order) and port. True when
    // the attempt has started; how it ends is reported by the thread.
    bool StartConnect(uint32_t address, uint16_t port);
    // Ends the thread and waits for it; never call it from the handler's own thread.
    void Stop();

    int Socket() const { return socket_; }
    // Whether the connect has finished successfully.
    bool IsConnected() const { return connected_.load(); }
    // Whether the thread should report writable events (packets wait to be sent).
    void SetWantWrite(bool want);

private:
    void ThreadMain();
    void Wake();

    int socket_ = -1;
    int wakeFd_ = -1;
    int32_t bufferSize_ = kClientReceiveBufferSize;
    SocketEventCallback callback_ = nullptr;
    void* context_ = nullptr;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> connectStarted_{false};
    std::atomic<bool> connected_{false};
    std::atomic<bool> wantWrite_{false};
    std::mutex handlerMutex_;  // held while reading and running the callback for received data
};
