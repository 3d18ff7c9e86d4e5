/*
 * Runs a libmicrohttpd daemon with its own polling thread on a loopback IPv4 address. Each request
 * goes from OnRequest to Serve, which reads the board and formats the page, and Reply queues the
 * answer. Start checks the address and port before starting and refuses while a daemon runs. Stop,
 * also run by the destructor, stops the daemon and clears the handle, so Start may be called again
 * afterwards.
 */
#include "server/metrics_endpoint.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <cerrno>
#include <cstring>

#include <microhttpd.h>

#include "server/metrics_address.h"
#include "server/metrics_board.h"
#include "server/metrics_format.h"

namespace {
constexpr unsigned kMostConnections = 16;  // a scraper or two, and someone with curl
// Seconds a connection may stay idle before the daemon closes it.
constexpr unsigned kIdleSeconds = 10;

MHD_Result Reply(MHD_Connection* connection, unsigned status, const std::string& contentType, const std::string& body) {
    MHD_Response* response =
        MHD_create_response_from_buffer(body.size(), const_cast<char*>(body.data()), MHD_RESPMEM_MUST_COPY);
    if (!response) return MHD_NO;
    if (!contentType.empty()) MHD_add_response_header(response, MHD_HTTP_HEADER_CONTENT_TYPE, contentType.c_str());
    const MHD_Result queued = MHD_queue_response(connection, status, response);
    // This releases only this function's reference; the queued response lives until the library
    // has sent it.
    MHD_destroy_response(response);
    return queued;
}

// Runs on the endpoint's thread for each request; requests carry no body worth reading.
MHD_Result OnRequest(void* self, MHD_Connection* connection, const char* url, const char* method,
                     const char* /*version*/, const char* /*uploadData*/, size_t* uploadSize, void** requestState) {
    // Only its address matters, as a marker that no request's fresh state pointer equals.
    static int seen;
    if (*requestState != &seen) {  // the headers only: answer once the whole request is in
        *requestState = &seen;
        return MHD_YES;
    }
    // Each chunk of an uploaded body is marked consumed unread; the answer comes on the call with
    // nothing left to upload.
    if (*uploadSize != 0) {
        *uploadSize = 0;  // a body is ignored
        return MHD_YES;
    }
    // self is the this that Start handed to MHD_start_daemon.
    const MetricsEndpoint::Answer answer = static_cast<const MetricsEndpoint*>(self)->Serve(method, url);
    return Reply(connection, answer.status, answer.contentType, answer.body);
}
}  // namespace

MetricsEndpoint::MetricsEndpoint(const MetricsBoard& board) : board_(board) {}

MetricsEndpoint::~MetricsEndpoint() { Stop(); }

bool MetricsEndpoint::Start(const std::string& address, uint16_t port, std::string& error) {
    if (daemon_) {
        error = "already serving";
        return false;
    }
    // Checked before anything is bound, so a non-loopback address never gets a socket.
    if (!IsLoopbackIPv4(address)) {
        error = "'" + address + "' is not a loopback IPv4 address; metrics are served to this machine only";
        return false;
    }
    if (port == 0) {
        error = "no port";
        return false;
    }
    sockaddr_in bind{};
    bind.sin_family = AF_INET;
    bind.sin_port = htons(port);
    // IsLoopbackIPv4 has already parsed this text, so the conversion succeeds here.
    inet_pton(AF_INET, address.c_str(), &bind.sin_addr);
    // Cleared so that a failure which sets no errno adds no stale cause to the message.
    errno = 0;
    // MHD_OPTION_SOCK_ADDR carries the loopback address and the same port, so the daemon listens
    // only there.
    daemon_ = MHD_start_daemon(MHD_USE_INTERNAL_POLLING_THREAD | MHD_USE_AUTO, port, nullptr, nullptr, &OnRequest, this,
                               MHD_OPTION_SOCK_ADDR, reinterpret_cast<const sockaddr*>(&bind),
                               MHD_OPTION_CONNECTION_LIMIT, kMostConnections, MHD_OPTION_CONNECTION_TIMEOUT,
                               kIdleSeconds, MHD_OPTION_END);
    if (!daemon_) {
        const int cause = errno;
        error = "cannot serve HTTP on " + address + " port " + std::to_string(port) +
                (cause != 0 ? std::string(": ") + std::strerror(cause) : std::string());
        return false;
    }
    return true;
}

void MetricsEndpoint::Stop() {
    if (!daemon_) return;
    MHD_stop_daemon(daemon_);
    daemon_ = nullptr;
}

MetricsEndpoint::Answer MetricsEndpoint::Serve(std::string_view method, std::string_view path) const {
    Answer answer;
    // The path is checked before the method: a POST to another path gets 404, not 405.
    if (path != "/metrics") {
        answer.contentType = "text/plain; charset=utf-8";
        answer.body = "Not found; the metrics are at /metrics\n";
        return answer;
    }
    if (method != "GET" && method != "HEAD") {
        answer.status = 405;
        answer.contentType = "text/plain; charset=utf-8";
        answer.body = "Only GET\n";
        return answer;
    }
    // HEAD gets the same body here; the library leaves it out of the reply.
    answer.status = 200;
    answer.contentType = kMetricsContentType;
    // Read holds the board's lock only while copying, so formatting here never delays Publish.
    answer.body = FormatMetrics(board_.Read());
    return answer;
}
