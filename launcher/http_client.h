#pragma once
// The launcher's HTTP and HTTPS client over libcurl. One client serves one update run and
// keeps its connection open between requests. Proxies come from the usual environment
// variables (http_proxy, https_proxy, no_proxy).

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct HttpOptions {
    std::string userAgent = "Microsoft Internet Explorer";
    long connectTimeoutSeconds = 15;
    // A transfer that moves no byte for this long is given up.
    long stallTimeoutSeconds = 30;
    // Certificates to trust for HTTPS instead of the system's; empty for the system's.
    std::string caFile;
    // When set and true, the transfer under way is abandoned.
    const std::atomic<bool>* stopRequest = nullptr;
};

enum class HttpOutcome {
    Complete,         // the whole body arrived
    NotReached,       // no connection, or the server failed (5xx) before sending the body
    Refused,          // the server answered with a 4xx status
    Cut,              // the body stopped before its end
    StoppedByReader,  // the body callback asked to stop
    Cancelled,        // the stop request was set
};

// Called once before the first body byte (or at the end of an empty body) with the
// announced length or -1; then with each piece of the body. Return false to stop.
struct HttpBodyReader {
    std::function<bool(int64_t contentLength)> start;
    std::function<bool(const uint8_t* data, size_t size)> data;
};

class HttpClient {
public:
    explicit HttpClient(HttpOptions options = {});
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    bool Ready() const { return handle_ != nullptr; }

    HttpOutcome Stream(const std::string& url, const HttpBodyReader& reader);

    // Reads at most maxBytes of the body into body; a longer body is cut there and still
    // counts as complete (truncated is set).
    HttpOutcome Fetch(const std::string& url, size_t maxBytes, std::vector<uint8_t>& body, bool* truncated = nullptr);

    // The last transfer's error in words, for the log.
    const std::string& LastError() const { return lastError_; }
    long LastStatus() const { return lastStatus_; }

private:
    static size_t OnWrite(char* data, size_t size, size_t count, void* self);
    static int OnProgress(void* self, int64_t, int64_t, int64_t, int64_t);

    HttpOptions options_;
    void* handle_ = nullptr;
    const HttpBodyReader* reader_ = nullptr;
    bool started_ = false;
    bool readerStopped_ = false;
    std::string lastError_;
    long lastStatus_ = 0;
};

// Initialises libcurl once for the process; false when that fails.
bool InitialiseHttp();
