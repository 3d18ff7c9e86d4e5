#pragma once
// Downloads one index entry into the game directory. The body is taken in blocks of up
// to 4096 bytes into a hidden temporary file beside the target; the target is replaced
// only when the whole file arrived and its CRC-32 equals the index's. A block beginning
// with "<html>" marks a web page sent in place of the file.

#include "launcher/http_client.h"
#include "launcher/update_settings.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

enum class DownloadResult { Written, ReadError, WebPage, BadChecksum, NoSpace, WriteError, Unsafe, Stopped };

struct DownloadRequest {
    std::string relativePath;  // checked '/' path under the game directory
    uint32_t checksum = 0;
    bool program = false;      // a new program file is made executable
    std::optional<FileHash> hash;  // from a signed index: the file must have this hash too
};

class EntryDownloader {
public:
    using Status = std::function<void(const std::string& text)>;
    using Bytes = std::function<void(int64_t written, int64_t total)>;

    EntryDownloader(HttpClient& http, const UpdateSettings& settings, const std::atomic<bool>& stopRequest,
                    Status status, Bytes bytes);

    // Tries the sites in the order given; posts the status texts of the result.
    DownloadResult Download(const std::vector<std::string>& sites, const DownloadRequest& request);

private:
    enum class Attempt { Done, TryAgain, NextSite };
    Attempt TryOnce(const std::string& url, const DownloadRequest& request, const std::string& folder,
                    DownloadResult& result);
    bool PrepareFolder(const std::string& relativePath, std::string& folder);
    bool WriteBlock(const uint8_t* data, size_t size);
    bool HandleBlock(const uint8_t* data, size_t size);
    void DiscardTemporary();
    bool Pause();

    HttpClient& http_;
    const UpdateSettings& settings_;
    const std::atomic<bool>& stopRequest_;
    Status status_;
    Bytes bytes_;

    // State of the attempt under way.
    std::string shownName_;
    std::string folder_;
    std::string temporaryPath_;
    int fd_ = -1;
    std::vector<uint8_t> block_;
    int64_t written_ = 0;
    int64_t announced_ = -1;
    int64_t nextSpaceCheck_ = 0;
    uint32_t crc_ = 0;
    FileHasher hasher_;
    DownloadResult stopReason_ = DownloadResult::ReadError;
};
