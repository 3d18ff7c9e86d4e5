/*
 * Wraps one libcurl easy handle that streams a response body into the caller's callbacks and turns
 * the curl result into an HttpOutcome. Stream sets the reader, runs the transfer, and maps reader
 * stops, cancellation, 4xx answers and broken transfers to separate outcomes. OnWrite and
 * OnProgress are the curl callbacks; they reach the client through the this pointer registered as
 * their data. Fetch builds on Stream to collect a body up to a byte limit.
 */
#include "launcher/http_client.h"

#include "launcher/launcher_log.h"

#include <curl/curl.h>

#include <algorithm>
#include <mutex>

namespace {
CURL* Curl(void* handle) { return static_cast<CURL*>(handle); }
}  // namespace

bool InitialiseHttp() {
    static std::once_flag once;
    static bool ready = false;
    // curl_global_init runs at most once per process, even across threads; later calls return its
    // first result.
    std::call_once(once, [] { ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; });
    return ready;
}

HttpClient::HttpClient(HttpOptions options) : options_(std::move(options)) {
    if (!InitialiseHttp()) return;
    CURL* curl = curl_easy_init();
    if (!curl) return;
    handle_ = curl;
    curl_easy_setopt(curl, CURLOPT_USERAGENT, options_.userAgent.c_str());
    // NOSIGNAL stops curl from using signals for its timeouts, which threaded programs need.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    // FAILONERROR turns an HTTP status of 400 or above into CURLE_HTTP_RETURNED_ERROR instead of
    // delivering the body.
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, options_.connectTimeoutSeconds);
    // A transfer that stays below 1 byte per second for stallTimeoutSeconds is aborted.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, options_.stallTimeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &HttpClient::OnWrite);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &HttpClient::OnProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, this);
    // Progress calls are off by default; turning them on lets OnProgress cancel the transfer on a
    // stop request.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    if (!options_.caFile.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, options_.caFile.c_str());
}

HttpClient::~HttpClient() {
    if (handle_) curl_easy_cleanup(Curl(handle_));
}

size_t HttpClient::OnWrite(char* data, size_t size, size_t count, void* self) {
    auto* client = static_cast<HttpClient*>(self);
    size_t bytes = size * count;
    // The first data call first passes start the announced length, or -1 when the server gave
    // none.
    if (!client->started_) {
        client->started_ = true;
        curl_off_t length = -1;
        curl_easy_getinfo(Curl(client->handle_), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        if (client->reader_->start && !client->reader_->start(length)) {
            client->readerStopped_ = true;
            // CURL_WRITEFUNC_ERROR makes curl abort, and readerStopped_ tells Stream that the
            // reader asked for it.
            return CURL_WRITEFUNC_ERROR;
        }
    }
    if (bytes > 0 && !client->reader_->data(reinterpret_cast<const uint8_t*>(data), bytes)) {
        client->readerStopped_ = true;
        return CURL_WRITEFUNC_ERROR;
    }
    return bytes;
}

int HttpClient::OnProgress(void* self, int64_t, int64_t, int64_t, int64_t) {
    auto* client = static_cast<HttpClient*>(self);
    // A nonzero return aborts the transfer with CURLE_ABORTED_BY_CALLBACK.
    return client->options_.stopRequest && client->options_.stopRequest->load() ? 1 : 0;
}

HttpOutcome HttpClient::Stream(const std::string& url, const HttpBodyReader& reader) {
    lastError_.clear();
    lastStatus_ = 0;
    if (!handle_) {
        lastError_ = "no HTTP handle";
        return HttpOutcome::NotReached;
    }
    CURL* curl = Curl(handle_);
    reader_ = &reader;
    started_ = false;
    readerStopped_ = false;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    // The error buffer lives in this stack frame, so it is unset again after the transfer.
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    CURLcode code = curl_easy_perform(curl);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, nullptr);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &lastStatus_);
    reader_ = nullptr;
    lastError_ = errorBuffer[0] ? errorBuffer : curl_easy_strerror(code);

    if (code == CURLE_OK) {
        // An empty body never reached OnWrite, so start is called here with length 0.
        if (!started_) {
            started_ = true;
            if (reader.start && !reader.start(0)) return HttpOutcome::StoppedByReader;
        }
        return HttpOutcome::Complete;
    }
    // Checked first, because a reader stop also shows up as a curl error.
    if (readerStopped_) return HttpOutcome::StoppedByReader;
    if (code == CURLE_ABORTED_BY_CALLBACK) return HttpOutcome::Cancelled;
    if (code == CURLE_HTTP_RETURNED_ERROR) {
        return lastStatus_ >= 400 && lastStatus_ < 500 ? HttpOutcome::Refused : HttpOutcome::NotReached;
    }
    // A failure after data arrived is a cut transfer; a failure before any data means the server
    // was not reached.
    return started_ ? HttpOutcome::Cut : HttpOutcome::NotReached;
}

HttpOutcome HttpClient::Fetch(const std::string& url, size_t maxBytes, std::vector<uint8_t>& body, bool* truncated) {
    body.clear();
    bool cutShort = false;
    HttpBodyReader reader;
    reader.data = [&](const uint8_t* data, size_t size) {
        // With 5 bytes of room and 8 arriving, 5 are kept and the reader stops the transfer.
        size_t room = maxBytes - body.size();
        body.insert(body.end(), data, data + std::min(room, size));
        if (size > room) {
            cutShort = true;
            return false;
        }
        return true;
    };
    HttpOutcome outcome = Stream(url, reader);
    if (truncated) *truncated = cutShort;
    // A body cut at the limit counts as complete; truncated tells the caller it was cut.
    if (outcome == HttpOutcome::StoppedByReader && cutShort) return HttpOutcome::Complete;
    return outcome;
}
