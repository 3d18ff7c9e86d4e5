// make-gameindex: publishes an update. Lists every file under DIR (the folder the site
// serves as "vezuzevovovi/") with its CRC-32 into DIR/gameindex.dat, and signs the index
// into gameindex.dat.sig when given a secret key (the signature covers the index, the
// update's version and a BLAKE2b hash of every listed file, which the signature file
// carries). The version defaults to the time of publishing in seconds, and is always
// above the version of the signature it replaces: launchers refuse an update older than
// the one they have.
//
//   make-gameindex DIR [--output FILE] [--sign SECRET_KEY_FILE [--index-version N]]
//   make-gameindex --generate-key SECRET_KEY_FILE     writes a new key pair, prints the public key
//   make-gameindex --show-public-key SECRET_KEY_FILE  prints the public key of a secret key

#include "launcher/entry_names.h"
#include "launcher/file_list.h"
#include "launcher/game_index.h"
#include "launcher/index_signature.h"
#include "launcher/launcher_crc32.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <ctime>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {
void Usage(FILE* out) {
    std::fputs("Usage: make-gameindex DIR [--output FILE] [--sign SECRET_KEY_FILE [--index-version N]]\n"
               "       make-gameindex --generate-key SECRET_KEY_FILE\n"
               "       make-gameindex --show-public-key SECRET_KEY_FILE\n"
               "Writes DIR/gameindex.dat (or FILE) listing every file under DIR with its CRC-32;\n"
               "with --sign also FILE.sig, the index's Ed25519 signature with the update's version\n"
               "(default: the time in seconds, and above the version of the FILE.sig it replaces).\n",
               out);
}

// Writes data to path through a temporary file and a rename.
bool WriteFileWhole(const std::string& path, const std::vector<uint8_t>& data, mode_t mode) {
    // mkstemp replaces the six X's with a unique suffix in place, which is why the template sits
    // in a mutable string. Creating the temporary beside the target keeps both in one folder, so
    // the later rename replaces the old file in one step and readers see either the old contents
    // or the new, never a half-written file.
    std::string temporary = path + ".tmp-XXXXXX";
    int fd = mkstemp(temporary.data());
    if (fd < 0) {
        std::fprintf(stderr, "make-gameindex: cannot write next to %s: %s\n", path.c_str(), std::strerror(errno));
        return false;
    }
    size_t done = 0;
    bool ok = true;
    // write may store fewer bytes than asked, so the loop advances by what each call took. An
    // interrupted call (EINTR) is retried, and a call that writes nothing or fails ends the loop
    // with ok false.
    while (ok && done < data.size()) {
        ssize_t n = write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) done += static_cast<size_t>(n);
    }
    // The mode is set before the rename so the file appears with its final permissions (0600 for a
    // secret key), and fsync puts the bytes on disk before the name points at them.
    ok = ok && fchmod(fd, mode) == 0 && fsync(fd) == 0;
    // close runs even after an earlier failure so the descriptor is not kept open, and a failing
    // close also counts as failure.
    ok = close(fd) == 0 && ok;
    // On any failure the temporary is unlinked, and a file already at path is left as it was.
    if (!ok || rename(temporary.c_str(), path.c_str()) != 0) {
        std::fprintf(stderr, "make-gameindex: cannot write %s: %s\n", path.c_str(), std::strerror(errno));
        unlink(temporary.c_str());
        return false;
    }
    return true;
}

// Returns the whole file as bytes (binary mode, no newline translation); nullopt only when the
// file cannot be opened.
std::optional<std::string> ReadText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::optional<IndexSecretKey> ReadSecretKey(const std::string& path) {
    std::optional<std::string> text = ReadText(path);
    if (!text) {
        std::fprintf(stderr, "make-gameindex: cannot read %s\n", path.c_str());
        return std::nullopt;
    }
    std::optional<IndexSecretKey> key = ParseSecretKey(*text);
    if (!key) std::fprintf(stderr, "make-gameindex: %s does not hold a secret key (128 hex digits)\n", path.c_str());
    return key;
}

// Accepts only a plain unsigned decimal. "42" gives 42, while "", "-1", "+1", "12x" and values
// above the 64-bit range give nullopt; the last is caught because from_chars reports out of range.
std::optional<uint64_t> ParseVersion(const std::string& text) {
    uint64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// The version of the signature about to be replaced, if there is one.
std::optional<uint64_t> PublishedVersion(const std::string& signatureFile) {
    // A signature file that is missing or cannot be opened means there is no earlier version to
    // stay above.
    std::optional<std::string> text = ReadText(signatureFile);
    if (!text) return std::nullopt;
    return SignatureFileVersion(std::vector<uint8_t>(text->begin(), text->end()));
}

// The version asked for, or else the time of publishing; never below the published one.
std::optional<uint64_t> ChooseVersion(std::optional<uint64_t> asked, std::optional<uint64_t> published) {
    // An asked version equal to the published one is let through; only a strictly lower one is
    // refused.
    if (asked) {
        if (published && *asked < *published) {
            std::fprintf(stderr, "make-gameindex: version %llu is below the published %llu; launchers that have that "
                                 "one would refuse this update\n",
                         static_cast<unsigned long long>(*asked), static_cast<unsigned long long>(*published));
            return std::nullopt;
        }
        return asked;
    }
    // std::time returns -1 on failure; clamping to zero keeps the cast to uint64_t from wrapping
    // to a huge version.
    auto now = static_cast<uint64_t>(std::max<int64_t>(0, static_cast<int64_t>(std::time(nullptr))));
    // Keeps versions strictly increasing even when the clock lags or two publishes fall in one
    // second. With 500 published and a clock of 400 or 500, the result is 501; with a clock of
    // 600, it is 600.
    if (published && now <= *published) return *published + 1;
    return now;
}

int GenerateKey(const std::string& path) {
    // An existing file is never replaced, so a repeated call cannot destroy a secret key already
    // written.
    if (fs::exists(path)) {
        std::fprintf(stderr, "make-gameindex: %s exists; not overwritten\n", path.c_str());
        return 1;
    }
    IndexPublicKey publicKey{};
    IndexSecretKey secretKey{};
    GenerateIndexKeys(publicKey, secretKey);
    // The key is stored as hex text with a trailing newline, the form ReadSecretKey parses back.
    // Mode 0600 leaves it readable by its owner only.
    std::string text = ToHex(secretKey.data(), secretKey.size()) + "\n";
    if (!WriteFileWhole(path, std::vector<uint8_t>(text.begin(), text.end()), 0600)) return 1;
    // Only the public key goes to stdout, so a script can capture it while the notes go to stderr.
    std::printf("%s\n", ToHex(publicKey.data(), publicKey.size()).c_str());
    std::fprintf(stderr, "make-gameindex: secret key written to %s; keep it off the update site.\n"
                         "Give the launcher the public key above (--public-key, VuxiLauncher.cfg, or the\n"
                         "WENLOW_LAUNCHER_PUBLIC_KEY build setting).\n",
                 path.c_str());
    return 0;
}

// Index name of a path below the root: backslash separators.
std::string IndexName(const fs::path& relative) {
    // Joins the path components with backslashes whatever the platform's separator: "maps/a/b.dat"
    // becomes "maps\a\b.dat". main turns these back into slashes to open the file for hashing.
    std::string name;
    for (const fs::path& part : relative) {
        if (!name.empty()) name += '\\';
        name += part.string();
    }
    return name;
}

// Walks root recursively and appends an entry (name, file time, CRC-32) for each regular file that
// is not hidden or in leaveOut, then sorts the entries by name. Bad names are all reported before
// it returns false; a listing error stops it at once.
bool CollectFiles(const fs::path& root, const std::vector<fs::path>& leaveOut, bool signing,
                  std::vector<FileEntry>& entries) {
    std::error_code error;
    fs::recursive_directory_iterator walk(root, fs::directory_options::none, error);
    if (error) {
        std::fprintf(stderr, "make-gameindex: cannot list %s: %s\n", root.c_str(), error.message().c_str());
        return false;
    }
    bool ok = true;
    for (; walk != fs::recursive_directory_iterator(); walk.increment(error)) {
        if (error) {
            std::fprintf(stderr, "make-gameindex: %s\n", error.message().c_str());
            return false;
        }
        const fs::directory_entry& item = *walk;
        std::string leaf = item.path().filename().string();
        fs::path relative = item.path().lexically_relative(root);
        // A leading dot hides files and folders alike. disable_recursion_pending keeps the walk
        // out of a hidden folder, so nothing beneath it is listed.
        if (!leaf.empty() && leaf[0] == '.') {
            std::fprintf(stderr, "make-gameindex: leaving out hidden %s\n", relative.c_str());
            if (item.is_directory()) walk.disable_recursion_pending();
            continue;
        }
        if (item.is_directory()) {
            // Folders get no entry of their own; their files are reached through the recursion.
            if (leaf.find('.') != std::string::npos) {
                std::fprintf(stderr, "make-gameindex: warning: folder %s has a '.' in its name; launchers take it "
                                     "for a file and download what it holds on every run\n",
                             relative.c_str());
            }
            continue;
        }
        // Anything that is neither a folder nor a regular file, such as a socket or a device, is
        // passed over without a message.
        if (!item.is_regular_file()) continue;
        // leaveOut holds weakly canonical paths, so each item is made canonical the same way
        // before the comparison. This keeps the index, its signature and the secret key from
        // listing themselves when they sit inside DIR.
        if (std::find(leaveOut.begin(), leaveOut.end(), fs::weakly_canonical(item.path())) != leaveOut.end()) continue;

        std::string name = IndexName(relative);
        if (!EntryRelativePath(name) || !IsWritableIndexName(name)) {
            std::fprintf(stderr, "make-gameindex: %s cannot be listed (name too long or not a plain name)\n",
                         relative.c_str());
            // ok is cleared but the walk goes on, so one run reports every name that cannot be
            // listed.
            ok = false;
            continue;
        }
        // These notes and warnings only inform; the file is still listed.
        if (IsPassedOverEntryName(name)) {
            std::fprintf(stderr, "make-gameindex: note: launchers never download %s (levels/Vuxi name)\n",
                         relative.c_str());
        } else if (leaf.find('.') == std::string::npos) {
            std::fprintf(stderr, "make-gameindex: warning: %s has no '.' in its name; launchers cannot check it "
                                 "and download it on every run\n",
                         relative.c_str());
        }
        if (!signing && IsProgramEntryName(name)) {
            std::fprintf(stderr, "make-gameindex: warning: %s is a program file; launchers update it only from a "
                                 "signed index (--sign) and count it as not downloaded otherwise\n",
                         relative.c_str());
        }
        FileEntry entry;
        entry.name = name;
        struct stat info {};
        // If stat fails, the entry keeps its default file time and is still listed.
        if (stat(item.path().c_str(), &info) == 0) SetFileTimeFromUnix(entry, info.st_mtim.tv_sec, info.st_mtim.tv_nsec);
        entry.checksum = FileChecksum(item.path().string());
        entries.push_back(std::move(entry));
    }
    // Sorting by the bytes of the name makes the index independent of the order in which the file
    // system returns entries, so the same tree gives the same index. The hashes in main follow
    // this order.
    std::sort(entries.begin(), entries.end(), [](const FileEntry& a, const FileEntry& b) { return a.name < b.name; });
    return ok;
}
}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    // The key commands are recognised only as the sole two arguments; any other call goes through
    // the option loop below.
    if (args.size() == 2 && args[0] == "--generate-key") return GenerateKey(args[1]);
    if (args.size() == 2 && args[0] == "--show-public-key") {
        std::optional<IndexSecretKey> key = ReadSecretKey(args[1]);
        if (!key) return 1;
        IndexPublicKey publicKey = PublicKeyOf(*key);
        std::printf("%s\n", ToHex(publicKey.data(), publicKey.size()).c_str());
        return 0;
    }

    std::string folder;
    std::string output;
    std::string secretKeyFile;
    std::optional<uint64_t> askedVersion;
    // An option that takes a value uses the next argument. When the option is the last argument,
    // it falls through to the folder and usage branches, so "--sign" alone ends in usage with exit
    // code 2.
    for (size_t i = 0; i < args.size(); ++i) {
        if ((args[i] == "--output" || args[i] == "-o") && i + 1 < args.size()) {
            output = args[++i];
        } else if (args[i] == "--sign" && i + 1 < args.size()) {
            secretKeyFile = args[++i];
        } else if (args[i] == "--index-version" && i + 1 < args.size()) {
            askedVersion = ParseVersion(args[++i]);
            if (!askedVersion) {
                std::fprintf(stderr, "make-gameindex: --index-version needs a whole number\n");
                return 2;
            }
        } else if (args[i] == "--help" || args[i] == "-h") {
            Usage(stdout);
            return 0;
        } else if (folder.empty() && !args[i].empty() && args[i][0] != '-') {
            folder = args[i];
        } else {
            Usage(stderr);
            return 2;
        }
    }
    // Exit code 2 marks a usage mistake, 1 a failure while doing the work.
    if (folder.empty() || !fs::is_directory(folder)) {
        if (!folder.empty()) std::fprintf(stderr, "make-gameindex: %s is not a folder\n", folder.c_str());
        Usage(stderr);
        return 2;
    }
    if (output.empty()) output = (fs::path(folder) / kIndexFileName).string();
    // The signature always sits beside the index, so --output moves both.
    std::string signatureFile = output + ".sig";

    // This is checked before any key or file is read, so a mistaken call does no work.
    if (askedVersion && secretKeyFile.empty()) {
        std::fprintf(stderr, "make-gameindex: --index-version only means something with --sign\n");
        return 2;
    }
    std::optional<IndexSecretKey> secretKey;
    std::optional<uint64_t> version;
    if (!secretKeyFile.empty()) {
        secretKey = ReadSecretKey(secretKeyFile);
        if (!secretKey) return 1;
        // The version is settled before the files are walked and hashed, so a refused version
        // fails early. It is compared against the .sig currently beside the output.
        version = ChooseVersion(askedVersion, PublishedVersion(signatureFile));
        if (!version) return 1;
    }

    // The output files may not exist yet, which is why weakly_canonical is used: it resolves the
    // part of the path that exists and appends the rest.
    std::vector<fs::path> leaveOut{fs::weakly_canonical(output), fs::weakly_canonical(signatureFile)};
    if (!secretKeyFile.empty()) leaveOut.push_back(fs::weakly_canonical(secretKeyFile));
    std::vector<FileEntry> entries;
    if (!CollectFiles(folder, leaveOut, secretKey.has_value(), entries)) return 1;

    std::vector<uint8_t> index = BuildGameIndex(entries);
    // An index larger than launchers read is refused rather than published.
    if (index.size() > kGameIndexMaxBytes) {
        std::fprintf(stderr, "make-gameindex: the index would take %zu bytes; launchers read at most %zu\n",
                     index.size(), kGameIndexMaxBytes);
        return 1;
    }
    // A signed index also carries a strong hash of every listed file, in index order.
    std::vector<uint8_t> signature;
    if (secretKey) {
        SignedIndex vouched;
        vouched.version = *version;
        for (const FileEntry& entry : entries) {
            // Turning the backslashes of the entry name into slashes rebuilds a path under DIR
            // that this platform can open. Each file is read a second time here for its hash.
            std::string path = entry.name;
            std::replace(path.begin(), path.end(), '\\', '/');
            std::optional<FileHash> hash = HashFile((fs::path(folder) / path).string());
            if (!hash) {
                std::fprintf(stderr, "make-gameindex: cannot read %s\n", path.c_str());
                return 1;
            }
            vouched.hashes.push_back(*hash);
        }
        signature = SignIndex(index, vouched, *secretKey);
    }
    // The index is written before the signature, and a failure writing either stops the run with
    // exit code 1.
    if (!WriteFileWhole(output, index, 0644)) return 1;
    if (secretKey) {
        if (!WriteFileWhole(signatureFile, signature, 0644)) return 1;
    } else if (fs::exists(signatureFile)) {
        // A signature of an older index would only make signed launchers refuse the new one.
        fs::remove(signatureFile);
        std::fprintf(stderr, "make-gameindex: removed the old %s (this index is not signed)\n", signatureFile.c_str());
    }
    if (secretKey) {
        std::printf("%s: %zu files, signed as version %llu\n", output.c_str(), entries.size(),
                    static_cast<unsigned long long>(*version));
    } else {
        std::printf("%s: %zu files\n", output.c_str(), entries.size());
    }
    return 0;
}
