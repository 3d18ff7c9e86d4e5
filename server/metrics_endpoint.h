#pragma once
// The metrics endpoint: a small HTTP server on a loopback address that answers GET /metrics
// with the page of FormatMetrics (404 for any other path). It runs on a thread of its own
// and reads the numbers from a MetricsBoard, so the game thread never waits on it.

#include <cstdint>
#include <string>
#include <string_view>

class MetricsBoard;
struct MHD_Daemon;

class MetricsEndpoint {
public:
    // board must outlive the endpoint.
    explicit MetricsEndpoint(const MetricsBoard& board);
    ~MetricsEndpoint();
    MetricsEndpoint(const MetricsEndpoint&) = delete;
    MetricsEndpoint& operator=(const MetricsEndpoint&) = delete;

    // Starts serving on address:port; refuses an address that is not loopback. False with
    // the reason in error when it cannot start.
    bool Start(const std::string& address, uint16_t port, std::string& error);
    void Stop();
    bool Running() const { return daemon_ != nullptr; }

    // The page for a path: the status, and the body (with the content type) for 200.
    struct Answer {
        unsigned status = 404;
        std::string contentType;
        std::string body;
    };
    Answer Serve(std::string_view method, std::string_view path) const;

private:
    const MetricsBoard& board_;
    MHD_Daemon* daemon_ = nullptr;
};
