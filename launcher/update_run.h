#pragma once
// The update run: scan the game directory, fetch the index, and download every listed
// file that is missing or whose checksum differs. Progress is reported as one-line
// status texts; the run ends with "All game files are updated." or
// "*** %d files not downloaded. **", or with "Unable to get index file from website.",
// or without a final text when a stop was requested.

#include "launcher/update_settings.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

inline constexpr const char* kAllUpdatedText = "All game files are updated.";
inline constexpr const char* kNoIndexText = "Unable to get index file from website.";

struct UpdateProgress {
    size_t entriesDone = 0;
    size_t entriesTotal = 0;
    int64_t fileBytes = 0;
    int64_t fileBytesTotal = -1;  // -1 while unknown
};

// Called on the run's thread.
class UpdateObserver {
public:
    virtual ~UpdateObserver() = default;
    virtual void OnStatus(const std::string& text) = 0;
    virtual void OnProgress(const UpdateProgress& progress) {}
};

enum class UpdateResult { AllUpdated, FilesNotDownloaded, NoIndex, Stopped };

struct UpdateSummary {
    UpdateResult result = UpdateResult::Stopped;
    int notDownloaded = 0;
    int downloaded = 0;
};

UpdateSummary RunUpdate(const UpdateSettings& settings, UpdateObserver& observer,
                        const std::atomic<bool>& stopRequest);
