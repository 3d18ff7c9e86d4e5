/*
 * Scans local files, fetches an index from the first site that gives a usable one, then walks the
 * remote entries in order, skipping, refusing or downloading each. With a public key, the index
 * signature is fetched and verified, the signed version is checked against and then recorded as
 * the installed one before any file changes, and a CRC match must also match the signed hash at
 * the same entry position. The stop flag is checked between sites and between entries; a stop
 * returns a summary whose result is still Stopped, with no final status text.
 */
#include "launcher/update_run.h"

#include "launcher/entry_download.h"
#include "launcher/entry_names.h"
#include "launcher/file_list.h"
#include "launcher/game_index.h"
#include "launcher/installed_version.h"
#include "launcher/launcher_log.h"
#include "launcher/local_scan.h"

#include <vector>

namespace {
// Fetches and checks the index from the first site that gives a good one; returns that
// site's position, or -1. With a key, vouched receives the signed version and the signed
// hash of every entry, and an update older than the installed one is refused.
int FetchIndex(HttpClient& http, const UpdateSettings& settings, std::optional<uint64_t> installed,
               FileList& remote, SignedIndex& vouched, const std::atomic<bool>& stopRequest) {
    // A stop ends the loop and returns -1; RunUpdate tells this apart from failure by reading the
    // flag again.
    for (size_t i = 0; i < settings.sites.size() && !stopRequest.load(); ++i) {
        const std::string& site = settings.sites[i];
        std::string url = site + kUpdateFolder + kIndexFileName;
        std::vector<uint8_t> index;
        bool truncated = false;
        HttpOutcome outcome = http.Fetch(url, kGameIndexMaxBytes, index, &truncated);
        if (outcome != HttpOutcome::Complete) {
            LauncherLog("cannot get %s: %s", url.c_str(), http.LastError().c_str());
            continue;
        }
        // An unsigned index is used in its truncated form; with a key, truncation makes the
        // signature check below refuse it.
        if (truncated) LauncherLog("%s is longer than %zu bytes; the rest is ignored", url.c_str(), kGameIndexMaxBytes);
        if (settings.publicKey) {
            std::vector<uint8_t> signature;
            std::string signatureUrl = site + kUpdateFolder + kIndexSignatureFileName;
            if (http.Fetch(signatureUrl, kIndexSignatureFileMaxBytes, signature) != HttpOutcome::Complete) {
                LauncherLog("cannot get %s: %s", signatureUrl.c_str(), http.LastError().c_str());
                continue;
            }
            if (truncated || !VerifyIndexSignature(index, signature, *settings.publicKey, vouched)) {
                LauncherLog("the index at %s does not carry a valid signature; refused", url.c_str());
                continue;
            }
            // An equal version is accepted, so rerunning the same update is allowed.
            if (installed && vouched.version < *installed) {
                LauncherLog("the index at %s is update %llu, older than the installed %llu; refused", url.c_str(),
                            static_cast<unsigned long long>(vouched.version),
                            static_cast<unsigned long long>(*installed));
                continue;
            }
        }
        FileList list;
        if (!ParseGameIndex(index.data(), index.size(), list)) {
            LauncherLog("the index at %s is not a game index", url.c_str());
            continue;
        }
        // Signed hashes are paired with index entries by position, so the counts must agree.
        if (settings.publicKey && vouched.hashes.size() != list.Count()) {
            LauncherLog("the signature at %s lists %zu files, the index %zu; refused", url.c_str(),
                        vouched.hashes.size(), list.Count());
            continue;
        }
        LauncherLog("index from %s: %zu entries", url.c_str(), list.Count());
        remote = std::move(list);
        // The position is returned so that downloads start from this same site.
        return static_cast<int>(i);
    }
    return -1;
}

// A missing or unreadable file gives no hash and counts as a mismatch, so it is downloaded again.
bool HasHash(const std::string& gameDirectory, const std::string& relativePath, const FileHash& signedHash) {
    std::optional<FileHash> hash = HashFile(gameDirectory + "/" + relativePath);
    if (hash && *hash == signedHash) return true;
    LauncherLog("%s matches the index's checksum but not its signed hash; it is downloaded again",
                PrintableName(relativePath).c_str());
    return false;
}

// Adapts the observer into the callable StatusSink form taken by the scan and the downloader.
class StatusRelay {
public:
    explicit StatusRelay(UpdateObserver& observer) : observer_(observer) {}
    void operator()(const std::string& text) const { observer_.OnStatus(text); }

private:
    UpdateObserver& observer_;
};
}  // namespace

UpdateSummary RunUpdate(const UpdateSettings& settings, UpdateObserver& observer,
                        const std::atomic<bool>& stopRequest) {
    UpdateSummary summary;
    StatusRelay status(observer);

    FileList local;
    ScanGameDirectory(settings.gameDirectory, local, status);

    HttpOptions httpOptions = settings.http;
    httpOptions.stopRequest = &stopRequest;
    HttpClient http(httpOptions);
    FileList remote;
    SignedIndex vouched;
    std::optional<uint64_t> installed;
    // Only a signed run reads the installed version; without a key there is no rollback check.
    if (settings.publicKey) installed = ReadInstalledVersion(settings.gameDirectory);
    int siteIndex = FetchIndex(http, settings, installed, remote, vouched, stopRequest);
    if (siteIndex < 0) {
        // A stop during the index fetch returns without the "no index" text.
        if (stopRequest.load()) return summary;
        status(kNoIndexText);
        summary.result = UpdateResult::NoIndex;
        return summary;
    }
    // Recorded before any file changes, so that an update cut short cannot be rolled back
    // by serving the older one again.
    if (settings.publicKey && (!installed || vouched.version > *installed)) {
        WriteInstalledVersion(settings.gameDirectory, vouched.version);
    }

    // Files come from the site that gave the index; the others stand in when it fails.
    std::vector<std::string> sites{settings.sites[static_cast<size_t>(siteIndex)]};
    for (size_t i = 0; i < settings.sites.size(); ++i) {
        // For example, with sites A, B, C and the index from B, files are tried from B, then A,
        // then C.
        if (static_cast<int>(i) != siteIndex) sites.push_back(settings.sites[i]);
    }

    UpdateProgress progress;
    progress.entriesTotal = remote.Count();
    observer.OnProgress(progress);
    EntryDownloader downloader(http, settings, stopRequest, status, [&](int64_t written, int64_t total) {
        progress.fileBytes = written;
        progress.fileBytesTotal = total;
        observer.OnProgress(progress);
    });

    size_t position = 0;
    // position advances with the list cursor for every entry, including passed-over and refused
    // ones, so it stays aligned with vouched.hashes.
    for (const FileEntry* entry = remote.First(); entry; entry = remote.Next(), ++position) {
        if (stopRequest.load()) return summary;
        // Per-file byte counts are reset so the callback's values from the previous file are not
        // reported for this one.
        progress.fileBytes = 0;
        progress.fileBytesTotal = -1;
        const std::string& name = entry->name;
        std::optional<std::string> path;
        if (IsPassedOverEntryName(name)) {
            // the launcher's own files and the level folders are never touched
        } else if (!(path = EntryRelativePath(name))) {
            status("Refused " + (name.empty() ? std::string("(no name)") : PrintableName(name)) +
                   ": not a safe file name.");
            ++summary.notDownloaded;
        } else if (!settings.publicKey && IsProgramEntryName(*path)) {
            status("Refused " + PrintableName(*path) + ": program files are only updated from a signed index.");
            ++summary.notDownloaded;
        } else {
            const FileEntry* mine = local.Find(LocalLookupName(*path));
            if (mine) status("checking " + PrintableName(*path) + "\n");
            // A file absent from the local scan is never current and is always downloaded.
            bool current = mine && mine->checksum == entry->checksum;
            // A CRC-32 is easily forged: with a signed index the file must have the signed hash too.
            if (current && settings.publicKey) {
                current = HasHash(settings.gameDirectory, *path, vouched.hashes[position]);
            }
            if (!current) {
                DownloadRequest request{*path, entry->checksum, IsProgramEntryName(*path), std::nullopt};
                if (settings.publicKey) request.hash = vouched.hashes[position];
                DownloadResult result = downloader.Download(sites, request);
                // Returning here leaves summary.result as Stopped.
                if (result == DownloadResult::Stopped) return summary;
                if (result == DownloadResult::Written) {
                    ++summary.downloaded;
                } else {
                    ++summary.notDownloaded;
                }
            }
        }
        ++progress.entriesDone;
        progress.fileBytes = 0;
        progress.fileBytesTotal = -1;
        observer.OnProgress(progress);
    }

    // Only failures decide the final text: 5 downloaded and 0 refused still reports all files
    // updated.
    if (summary.notDownloaded == 0) {
        status(kAllUpdatedText);
        summary.result = UpdateResult::AllUpdated;
    } else {
        status("*** " + std::to_string(summary.notDownloaded) + " files not downloaded. **");
        summary.result = UpdateResult::FilesNotDownloaded;
    }
    return summary;
}
