// The update run against a real local web site serving a folder and the index that
// make-gameindex writes for it.

#include "launcher/game_index.h"
#include "launcher/launcher_crc32.h"
#include "launcher/launcher_settings.h"
#include "launcher/update_run.h"
#include "tests/launcher/launcher_test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;

namespace {
// Keeps every status text in the order it arrived, plus the latest progress. The optional
// onProgress hook lets a test act in the middle of a run, for example by setting the stop flag.
class RecordingObserver : public UpdateObserver {
public:
    void OnStatus(const std::string& text) override { texts.push_back(text); }
    void OnProgress(const UpdateProgress& progress) override {
        last = progress;
        if (onProgress) onProgress(progress);
    }
    std::vector<std::string> texts;
    UpdateProgress last;
    std::function<void(const UpdateProgress&)> onProgress;
};

struct Outcome {
    UpdateSummary summary;
    std::vector<std::string> texts;
    UpdateProgress lastProgress;
    // The last status text, or an empty string when the run reported none.
    std::string Final() const { return texts.empty() ? "" : texts.back(); }
};

// Index bytes written by hand, so the reader is checked against the layout itself.
std::string RawRecord(const std::string& field, uint32_t checksum) {
    // Record layout as written here: a two-byte little-endian length, the field bytes, eight bytes
    // of 0x01, then the checksum as four little-endian bytes. For example, the field ".\\" starts
    // with the bytes 02 00. A length above 65535 would be cut by the uint16_t cast.
    std::string out;
    auto length = static_cast<uint16_t>(field.size());
    out += static_cast<char>(length & 0xFF);
    out += static_cast<char>(length >> 8);
    out += field;
    out += std::string(8, '\x01');
    for (int i = 0; i < 4; ++i) out += static_cast<char>((checksum >> (8 * i)) & 0xFF);
    return out;
}

// ".\" + name with the name's second character stored one greater.
std::string NameField(const std::string& name) {
    // Index 3 is the name's second character. For example, "a.txt" becomes ".\\a/txt" because '.'
    // plus one is '/'. Names shorter than two characters, including the empty name, are left
    // unchanged.
    std::string field = ".\\" + name;
    if (field.size() >= 4) field[3] = static_cast<char>(field[3] + 1);
    return field;
}

// The same CRC-32 that the launcher uses, taken over the whole string, so records written by hand
// carry checksums the reader accepts.
uint32_t ChecksumOf(const std::string& content) { return Crc32(content.data(), content.size()); }

// rfind with position 0 is a prefix test on each file name at any depth. A true result means a
// temporary download file was left behind.
bool HasLeftovers(const fs::path& folder) {
    for (const auto& item : fs::recursive_directory_iterator(folder)) {
        if (item.path().filename().string().rfind(".vuxi-download", 0) == 0) return true;
    }
    return false;
}

class UpdateRunTest : public ::testing::Test {
protected:
    // The proxy variables are cleared first, so requests to the local site go to it directly. The
    // site serves site_, so files_ appears under its folder name in URLs such as those given to
    // --html and --delay.
    void SetUp() override {
        ClearProxyEnvironment();
        site_ = temp_.Folder() / "site";
        files_ = site_ / "vezuzevovovi";
        game_ = temp_.Folder() / "game";
        fs::create_directories(files_);
        fs::create_directories(game_);
    }

    // Indexes files_ with make-gameindex, optionally signing it. On failure, the tool's output is
    // shown with the assertion.
    void Publish(const std::vector<std::string>& options = {}) {
        std::vector<std::string> argv{BuiltProgram("make-gameindex"), files_.string()};
        argv.insert(argv.end(), options.begin(), options.end());
        ProgramRun run = RunProgram(argv, temp_.Folder());
        ASSERT_EQ(run.exitCode, 0) << run.output;
    }

    // Writes the eight magic bytes and then the records exactly as given. No end marker is added,
    // so callers append whatever ending the test needs.
    void PublishRaw(const std::string& records) {
        WriteWholeFile(files_ / "gameindex.dat", std::string("FLXINDEX", 8) + records);
    }

    // The server runs until the fixture is destroyed or another StartSite replaces it.
    void StartSite(const std::vector<std::string>& options = {}) {
        server_ = std::make_unique<UpdateSite>(site_, options);
        ASSERT_TRUE(server_->Running());
    }

    // Without a started server the site list stays empty, so tests that use other sites set
    // settings.sites themselves.
    UpdateSettings Settings() const {
        UpdateSettings settings;
        settings.gameDirectory = game_.string();
        if (server_) settings.sites = {server_->Address()};
        return settings;
    }

    // Each call uses a new observer, so texts never mix between runs. stop_ is shared and is not
    // reset, so it stays set after a test raises it.
    Outcome Run(const UpdateSettings& settings, std::function<void(const UpdateProgress&)> onProgress = {}) {
        RecordingObserver observer;
        observer.onProgress = std::move(onProgress);
        Outcome outcome;
        outcome.summary = RunUpdate(settings, observer, stop_);
        outcome.texts = observer.texts;
        outcome.lastProgress = observer.last;
        return outcome;
    }

    TempFolder temp_;
    fs::path site_;
    fs::path files_;
    fs::path game_;
    std::unique_ptr<UpdateSite> server_;
    std::atomic<bool> stop_{false};
};

TEST_F(UpdateRunTest, EmptyIndexLeavesEverythingAlone) {
    WriteWholeFile(game_ / "dat" / "mine.txt", "kept");
    Publish();
    StartSite();
    Outcome outcome = Run(Settings());
    EXPECT_EQ(outcome.summary.result, UpdateResult::AllUpdated);
    EXPECT_EQ(outcome.Final(), "All game files are updated.");
    EXPECT_EQ(outcome.summary.downloaded, 0);
    EXPECT_EQ(ReadWholeFile(game_ / "dat" / "mine.txt"), "kept");
    // Even with nothing listed, the run still reports the local "./dat" folder among its texts.
    EXPECT_THAT(outcome.texts, Contains("./dat"));
}

// Three entries cover three cases: a file missing locally is downloaded without a "checking" text,
// a changed file is checked and replaced, and an equal file is checked and left alone.
TEST_F(UpdateRunTest, DownloadsMissingReplacesChangedAndLeavesEqualFiles) {
    std::string big = SampleBytes(10000, 1);
    std::string same = SampleBytes(5000, 2);
    WriteWholeFile(files_ / "dat" / "sub" / "new.png", big);
    WriteWholeFile(files_ / "changed.txt", "new words");
    WriteWholeFile(files_ / "dat" / "same.wav", same);
    Publish();
    WriteWholeFile(game_ / "changed.txt", "old words");
    WriteWholeFile(game_ / "dat" / "same.wav", same);
    // An equal file is left alone whatever its time stamp.
    fs::last_write_time(game_ / "dat" / "same.wav", fs::file_time_type::clock::now() - std::chrono::hours(24 * 400));
    // An unchanged inode and modification time show that the equal file was neither rewritten nor
    // replaced by a new file.
    struct stat before {};
    ASSERT_EQ(stat((game_ / "dat" / "same.wav").c_str(), &before), 0);
    StartSite();

    Outcome outcome = Run(Settings());
    EXPECT_EQ(outcome.Final(), "All game files are updated.");
    EXPECT_EQ(outcome.summary.downloaded, 2);
    EXPECT_EQ(ReadWholeFile(game_ / "dat" / "sub" / "new.png"), big);
    EXPECT_EQ(ReadWholeFile(game_ / "changed.txt"), "new words");
    struct stat after {};
    ASSERT_EQ(stat((game_ / "dat" / "same.wav").c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);

    EXPECT_THAT(outcome.texts, Contains("checking dat/same.wav\n"));
    EXPECT_THAT(outcome.texts, Contains("checking changed.txt\n"));
    EXPECT_THAT(outcome.texts, Not(Contains("checking dat/sub/new.png\n")));
    // Blocks of 4096 bytes, each followed by the running total.
    EXPECT_THAT(outcome.texts, Contains("dat/sub/new.png 4096"));
    EXPECT_THAT(outcome.texts, Contains("dat/sub/new.png 8192"));
    EXPECT_THAT(outcome.texts, Contains("dat/sub/new.png 10000"));
    EXPECT_EQ(outcome.lastProgress.entriesDone, 3u);
    EXPECT_EQ(outcome.lastProgress.entriesTotal, 3u);
    EXPECT_FALSE(HasLeftovers(game_));

    // A second run finds everything current and downloads nothing.
    Outcome again = Run(Settings());
    EXPECT_EQ(again.Final(), "All game files are updated.");
    EXPECT_EQ(again.summary.downloaded, 0);
}

// Names beginning with "levels" or the launcher's prefix are skipped in any letter case, both as
// whole top-level folders (LEVELS/) and as file names inside a folder. No "checking" text at all
// shows they are skipped before any comparison.
TEST_F(UpdateRunTest, LevelsAndLauncherEntriesAreNeverTouchedInAnyLetterCase) {
    for (const char* name : {"levels.dat", "LEVELS/l1.tab", "LeVeLsX.txt", "VuxiLauncher.cfg", "vUXI.png",
                             "dat/VuxiHelper.txt"}) {
        WriteWholeFile(files_ / name, "from the site");
    }
    Publish();
    WriteWholeFile(game_ / "levels.dat", "mine");
    StartSite();
    Outcome outcome = Run(Settings());
    EXPECT_EQ(outcome.Final(), "All game files are updated.");
    EXPECT_EQ(outcome.summary.downloaded, 0);
    EXPECT_EQ(ReadWholeFile(game_ / "levels.dat"), "mine");
    EXPECT_FALSE(fs::exists(game_ / "VuxiLauncher.cfg"));
    EXPECT_FALSE(fs::exists(game_ / "vUXI.png"));
    EXPECT_FALSE(fs::exists(game_ / "LEVELS"));
    EXPECT_FALSE(fs::exists(game_ / "dat" / "VuxiHelper.txt"));
    for (const std::string& text : outcome.texts) EXPECT_EQ(text.find("checking"), std::string::npos) << text;
}

TEST_F(UpdateRunTest, EmptyNameFieldAndTheEndMarkerOf1024) {
    WriteWholeFile(files_ / "a.txt", "alpha");
    WriteWholeFile(files_ / "b.txt", "beta");
    // As a little-endian length, the bytes 00 04 are 0x0400 = 1024. The reader treats that value
    // as the end, so b.txt after it is never read.
    std::string end("\x00\x04", 2);  // 1024: ends the list although records follow
    PublishRaw(RawRecord(".\\", 0) + RawRecord(NameField("a.txt"), ChecksumOf("alpha")) + end +
               RawRecord(NameField("b.txt"), ChecksumOf("beta")));
    StartSite();
    Outcome outcome = Run(Settings());
    EXPECT_EQ(ReadWholeFile(game_ / "a.txt"), "alpha");
    EXPECT_FALSE(fs::exists(game_ / "b.txt"));
    // The two records before the marker are the empty name and a.txt; only a.txt is downloaded,
    // and the refused empty name is counted once.
    EXPECT_EQ(outcome.lastProgress.entriesTotal, 2u);
    // The empty name names no file: it is refused and counted.
    EXPECT_THAT(outcome.texts, Contains("Refused (no name): not a safe file name."));
    EXPECT_EQ(outcome.Final(), "*** 1 files not downloaded. **");
}

TEST_F(UpdateRunTest, WebPageInsteadOfTheFileCreatesNothingAndKeepsTheOldFile) {
    WriteWholeFile(files_ / "new.txt", "real content");
    WriteWholeFile(files_ / "old.txt", "real update");
    Publish();
    WriteWholeFile(game_ / "old.txt", "old content");
    // --html makes the site answer with a web page for both paths. A missing file must not be
    // created from it, and an existing file must not be replaced by it.
    StartSite({"--html", "/vezuzevovovi/new.txt", "--html", "/vezuzevovovi/old.txt"});
    Outcome outcome = Run(Settings());
    EXPECT_FALSE(fs::exists(game_ / "new.txt"));
    EXPECT_EQ(ReadWholeFile(game_ / "old.txt"), "old content");
    EXPECT_THAT(outcome.texts, Contains("bad file: new.txt"));
    EXPECT_THAT(outcome.texts, Contains("bad file: old.txt"));
    EXPECT_EQ(outcome.Final(), "*** 2 files not downloaded. **");
    EXPECT_FALSE(HasLeftovers(game_));
}

TEST_F(UpdateRunTest, SiteThatIsDownGivesNoIndexAndTouchesNothing) {
    WriteWholeFile(game_ / "a.txt", "mine");
    UpdateSettings settings = Settings();
    // Nothing listens on the unused port, so the connection is refused and no index is read.
    settings.sites = {"http://127.0.0.1:" + std::to_string(UnusedLoopbackPort()) + "/"};
    Outcome outcome = Run(settings);
    EXPECT_EQ(outcome.summary.result, UpdateResult::NoIndex);
    EXPECT_EQ(outcome.Final(), "Unable to get index file from website.");
    EXPECT_EQ(ReadWholeFile(game_ / "a.txt"), "mine");
}

TEST_F(UpdateRunTest, IndexWithoutMagicOrMissingIsNoIndex) {
    // Both a wrong eight-byte magic and a missing index file end the same way. The second run
    // reuses the same running site.
    WriteWholeFile(files_ / "gameindex.dat", "NOTINDEX\xff\xff");
    StartSite();
    EXPECT_EQ(Run(Settings()).Final(), "Unable to get index file from website.");
    fs::remove(files_ / "gameindex.dat");
    EXPECT_EQ(Run(Settings()).Final(), "Unable to get index file from website.");
}

TEST_F(UpdateRunTest, NamesReachingOutsideTheGameDirectoryAreRefused) {
    WriteWholeFile(files_ / "escape.txt", "bad");
    WriteWholeFile(files_ / "good.txt", "good");
    std::string records;
    // Five ways to leave the game folder: a parent step, a rooted path, parent steps after a
    // folder, a drive letter, and forward-slash parent steps. With the symlink case below that
    // makes six refusals, while good.txt is still downloaded.
    for (const char* name : {"..\\escape.txt", "\\escape.txt", "dat\\..\\..\\escape.txt", "C:\\escape.txt",
                             "dat/../../escape.txt"}) {
        records += RawRecord(NameField(name), ChecksumOf("bad"));
    }
    records += RawRecord(NameField("good.txt"), ChecksumOf("good"));
    // A folder that is a link to elsewhere is not written through either.
    fs::create_directories(temp_.Folder() / "elsewhere");
    // game_/linked points outside the game folder, so writing linked/x.txt would land in
    // elsewhere/. The expected text shows the name reported with a forward slash.
    fs::create_directory_symlink(temp_.Folder() / "elsewhere", game_ / "linked");
    WriteWholeFile(files_ / "linked" / "x.txt", "bad");
    records += RawRecord(NameField("linked\\x.txt"), ChecksumOf("bad"));
    PublishRaw(records + "\xff\xff");
    StartSite();

    Outcome outcome = Run(Settings());
    EXPECT_EQ(ReadWholeFile(game_ / "good.txt"), "good");
    EXPECT_FALSE(fs::exists(temp_.Folder() / "escape.txt"));
    EXPECT_FALSE(fs::exists(site_ / "escape.txt"));
    EXPECT_FALSE(fs::exists(temp_.Folder() / "elsewhere" / "x.txt"));
    EXPECT_THAT(outcome.texts, Contains("Refused ..\\escape.txt: not a safe file name."));
    EXPECT_THAT(outcome.texts, Contains("Refused linked/x.txt: not a safe file name."));
    EXPECT_EQ(outcome.Final(), "*** 6 files not downloaded. **");
}

TEST_F(UpdateRunTest, DownloadCutMidwayKeepsTheOldFile) {
    std::string update = SampleBytes(64 * 1024, 3);
    WriteWholeFile(files_ / "dat" / "big.bin", update);
    Publish();
    WriteWholeFile(game_ / "dat" / "big.bin", "the old file");
    StartSite({"--cut", "/vezuzevovovi/dat/big.bin"});
    UpdateSettings settings = Settings();
    // openTries 3 lets the run retry the cut transfer, and every try fails. The old file must
    // survive all of them, with no temporary file left.
    settings.openTries = 3;
    Outcome outcome = Run(settings);
    EXPECT_EQ(ReadWholeFile(game_ / "dat" / "big.bin"), "the old file");
    EXPECT_THAT(outcome.texts, Contains("read error: dat/big.bin"));
    EXPECT_EQ(outcome.Final(), "*** 1 files not downloaded. **");
    EXPECT_FALSE(HasLeftovers(game_));
}

TEST_F(UpdateRunTest, FileThatNoLongerMatchesTheIndexIsNotPutInPlace) {
    WriteWholeFile(files_ / "a.txt", "published");
    Publish();
    // The site file changes after publishing, so its content no longer has the indexed CRC and the
    // download is rejected before it replaces the old file.
    WriteWholeFile(files_ / "a.txt", "changed since");
    WriteWholeFile(game_ / "a.txt", "old");
    StartSite();
    Outcome outcome = Run(Settings());
    EXPECT_EQ(ReadWholeFile(game_ / "a.txt"), "old");
    EXPECT_THAT(outcome.texts, Contains("bad checksum: a.txt"));
    EXPECT_EQ(outcome.Final(), "*** 1 files not downloaded. **");
}

TEST_F(UpdateRunTest, FileMissingOnTheSiteIsCounted) {
    WriteWholeFile(files_ / "a.txt", "published");
    WriteWholeFile(files_ / "b.txt", "also");
    Publish();
    // One file missing on the site is counted as a read error, and the run goes on to the other
    // entries.
    fs::remove(files_ / "a.txt");
    StartSite();
    Outcome outcome = Run(Settings());
    EXPECT_THAT(outcome.texts, Contains("read error: a.txt"));
    EXPECT_EQ(ReadWholeFile(game_ / "b.txt"), "also");
    EXPECT_EQ(outcome.Final(), "*** 1 files not downloaded. **");
}

TEST_F(UpdateRunTest, WithoutAKeyProgramFilesAreRefused) {
    // Six program-like names: an extensionless file, .exe, .so, a versioned .so, a shell script
    // and an upper-case .DLL. With no public key set, each is refused and no folder such as lib/
    // is created for it; plain data still downloads.
    for (const char* name : {"game", "game.exe", "lib/libfoo.so", "lib/libbar.so.2", "run.sh", "Tool.DLL"}) {
        WriteWholeFile(files_ / name, "code");
    }
    WriteWholeFile(files_ / "dat" / "data.txt", "data");
    Publish();
    StartSite();
    Outcome outcome = Run(Settings());
    EXPECT_EQ(ReadWholeFile(game_ / "dat" / "data.txt"), "data");
    EXPECT_FALSE(fs::exists(game_ / "game"));
    EXPECT_FALSE(fs::exists(game_ / "lib"));
    EXPECT_FALSE(fs::exists(game_ / "run.sh"));
    EXPECT_THAT(outcome.texts, Contains("Refused game: program files are only updated from a signed index."));
    EXPECT_EQ(outcome.Final(), "*** 6 files not downloaded. **");
}

class SignedUpdateTest : public UpdateRunTest {
protected:
    // make-gameindex writes the secret key to a file and prints the public key, which
    // ParsePublicKey must accept. The site files gain a program, a data file and a launcher-named
    // file for the signed tests.
    void SetUp() override {
        UpdateRunTest::SetUp();
        secret_ = temp_.Folder() / "publisher.key";
        ProgramRun made = RunProgram({BuiltProgram("make-gameindex"), "--generate-key", secret_.string()}, temp_.Folder());
        ASSERT_EQ(made.exitCode, 0);
        key_ = ParsePublicKey(made.output);
        ASSERT_TRUE(key_.has_value());
        WriteWholeFile(files_ / "game", "#!/bin/sh\necho new game\n");
        WriteWholeFile(files_ / "dat" / "a.txt", "data");
        WriteWholeFile(files_ / "VuxiLauncher", "a launcher from the site");
    }
    fs::path secret_;
    std::optional<IndexPublicKey> key_;
};

// With a valid signature the program file is written with the owner execute bit and the data file
// without it. The launcher-named file is still skipped, so the local one keeps its content.
TEST_F(SignedUpdateTest, ValidSignatureLetsProgramFilesUpdate) {
    Publish({"--sign", secret_.string()});
    ASSERT_TRUE(fs::exists(files_ / "gameindex.dat.sig"));
    WriteWholeFile(game_ / "VuxiLauncher", "the launcher itself");
    StartSite();
    UpdateSettings settings = Settings();
    settings.publicKey = key_;
    Outcome outcome = Run(settings);
    EXPECT_EQ(outcome.Final(), "All game files are updated.");
    EXPECT_EQ(ReadWholeFile(game_ / "game"), "#!/bin/sh\necho new game\n");
    EXPECT_TRUE((fs::status(game_ / "game").permissions() & fs::perms::owner_exec) != fs::perms::none);
    EXPECT_TRUE((fs::status(game_ / "dat" / "a.txt").permissions() & fs::perms::owner_exec) == fs::perms::none);
    EXPECT_EQ(ReadWholeFile(game_ / "VuxiLauncher"), "the launcher itself");
}

// Three refusals in turn: an unsigned index while a key is set, a key differing in one bit, and a
// signed index with one byte flipped (the third from the end, XOR 0x40). Nothing is downloaded
// after any of them.
TEST_F(SignedUpdateTest, MissingOrWrongSignatureRefusesTheIndex) {
    Publish();  // unsigned
    StartSite();
    UpdateSettings settings = Settings();
    settings.publicKey = key_;
    EXPECT_EQ(Run(settings).Final(), "Unable to get index file from website.");

    Publish({"--sign", secret_.string()});
    IndexPublicKey other = *key_;
    other[0] ^= 1;
    settings.publicKey = other;
    EXPECT_EQ(Run(settings).Final(), "Unable to get index file from website.");

    // An index changed after signing is refused too.
    std::string index = ReadWholeFile(files_ / "gameindex.dat");
    index[index.size() - 3] ^= 0x40;
    WriteWholeFile(files_ / "gameindex.dat", index);
    settings.publicKey = key_;
    EXPECT_EQ(Run(settings).Final(), "Unable to get index file from website.");
    EXPECT_FALSE(fs::exists(game_ / "game"));
    EXPECT_FALSE(fs::exists(game_ / "dat" / "a.txt"));
}

// Appends four bytes to data so that its CRC-32 becomes wanted: the CRC of the last four
// bytes is affine over GF(2), so a 32 x 32 system gives them.
std::string WithChecksum(const std::string& data, uint32_t wanted) {
    // Returns the CRC-32 of data followed by tail as four little-endian bytes. The CRC of a fixed
    // prefix plus these four bytes equals base XOR a linear function of tail.
    auto crcWith = [&](uint32_t tail) {
        std::string bytes = data;
        for (int i = 0; i < 4; ++i) bytes += static_cast<char>((tail >> (8 * i)) & 0xFF);
        return ChecksumOf(bytes);
    };
    uint32_t base = crcWith(0);
    // Each basis row: the CRC change it makes and the tail bits that make it.
    std::vector<std::pair<uint32_t, uint32_t>> basis;
    for (int bit = 0; bit < 32; ++bit) {
        // row.first is the CRC change that this single tail bit causes on its own, and row.second
        // is the tail that causes it.
        std::pair<uint32_t, uint32_t> row{crcWith(1u << bit) ^ base, 1u << bit};
        for (const auto& [value, tail] : basis) {
            // value & -value isolates the lowest set bit, which is each basis row's pivot;
            // unsigned negation keeps this well defined. A set pivot bit is cleared from the new
            // row, with its tail kept in step.
            if (row.first & (value & -value)) {
                row.first ^= value;
                row.second ^= tail;
            }
        }
        // A row that reduces to zero depends on earlier rows and adds nothing.
        if (row.first == 0) continue;
        for (auto& [value, tail] : basis) {
            // Clears the new row's pivot from every earlier row, so each pivot bit appears in only
            // one row and the solve below needs a single pass.
            if (value & (row.first & -row.first)) {
                value ^= row.first;
                tail ^= row.second;
            }
        }
        basis.push_back(row);
    }
    // need is the CRC change that is still required. XORing in each row whose pivot is set in need
    // builds the tail, and the caller's ASSERT_EQ checks that the CRC really matches.
    uint32_t need = wanted ^ base;
    uint32_t tail = 0;
    for (const auto& [value, bits] : basis) {
        if (need & (value & -value)) {
            need ^= value;
            tail ^= bits;
        }
    }
    std::string bytes = data;
    for (int i = 0; i < 4; ++i) bytes += static_cast<char>((tail >> (8 * i)) & 0xFF);
    return bytes;
}

TEST_F(SignedUpdateTest, ForgedFileWithTheSignedChecksumIsRefused) {
    std::string real = ReadWholeFile(files_ / "game");
    Publish({"--sign", secret_.string()});
    // The trailing "#" starts a shell comment, so the four appended bytes sit on a comment line.
    // Being refused although its CRC-32 matches shows that a signed index checks more than CRC-32.
    std::string forged = WithChecksum("#!/bin/sh\necho forged\n#", ChecksumOf(real));
    ASSERT_EQ(ChecksumOf(forged), ChecksumOf(real));
    WriteWholeFile(files_ / "game", forged);
    WriteWholeFile(game_ / "game", "old game");
    StartSite();
    UpdateSettings settings = Settings();
    settings.publicKey = key_;
    Outcome outcome = Run(settings);
    EXPECT_EQ(ReadWholeFile(game_ / "game"), "old game");
    EXPECT_THAT(outcome.texts, Contains("bad checksum: game"));
    EXPECT_EQ(ReadWholeFile(game_ / "dat" / "a.txt"), "data");
    EXPECT_EQ(outcome.Final(), "*** 1 files not downloaded. **");
}

TEST_F(SignedUpdateTest, LocalFileForgedToTheSignedChecksumIsReplaced) {
    std::string real = "the signed picture";
    WriteWholeFile(files_ / "dat" / "pic.png", real);
    WriteWholeFile(files_ / "dat" / "same.png", "kept as it is");
    Publish({"--sign", secret_.string()});
    // The local file has the signed CRC-32 but not the signed content, and it must still be
    // replaced. The untouched file keeps its inode.
    std::string forged = WithChecksum("not the signed picture", ChecksumOf(real));
    ASSERT_EQ(ChecksumOf(forged), ChecksumOf(real));
    WriteWholeFile(game_ / "dat" / "pic.png", forged);
    WriteWholeFile(game_ / "dat" / "same.png", "kept as it is");
    struct stat before {};
    ASSERT_EQ(stat((game_ / "dat" / "same.png").c_str(), &before), 0);
    StartSite();
    UpdateSettings settings = Settings();
    settings.publicKey = key_;
    Outcome outcome = Run(settings);
    EXPECT_EQ(outcome.Final(), "All game files are updated.");
    EXPECT_EQ(ReadWholeFile(game_ / "dat" / "pic.png"), real);
    // A file that is what was signed stays as it is.
    struct stat after {};
    ASSERT_EQ(stat((game_ / "dat" / "same.png").c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
}

TEST_F(SignedUpdateTest, ReplayOfAnOlderSignedReleaseIsRefused) {
    WriteWholeFile(files_ / "dat" / "a.txt", "release one");
    Publish({"--sign", secret_.string()});
    fs::path oldRelease = temp_.Folder() / "old-release";
    // The copy keeps release one together with its signature, so serving it later is an exact
    // replay.
    fs::copy(files_, oldRelease, fs::copy_options::recursive);
    WriteWholeFile(files_ / "dat" / "a.txt", "release two");
    Publish({"--sign", secret_.string()});
    StartSite();
    UpdateSettings settings = Settings();
    settings.publicKey = key_;
    EXPECT_EQ(Run(settings).Final(), "All game files are updated.");
    EXPECT_EQ(ReadWholeFile(game_ / "dat" / "a.txt"), "release two");
    // The same release again is fine.
    EXPECT_EQ(Run(settings).Final(), "All game files are updated.");

    // Someone between the launcher and the site serves the older release, signature and all.
    fs::remove_all(files_);
    fs::copy(oldRelease, files_, fs::copy_options::recursive);
    // The older release is refused as a whole, not merely treated as current, and the newer local
    // file stays.
    Outcome replay = Run(settings);
    EXPECT_EQ(replay.summary.result, UpdateResult::NoIndex);
    EXPECT_EQ(replay.Final(), "Unable to get index file from website.");
    EXPECT_EQ(ReadWholeFile(game_ / "dat" / "a.txt"), "release two");

    // The publisher cannot sign an update below the one already published by mistake.
    ProgramRun lower = RunProgram({BuiltProgram("make-gameindex"), files_.string(), "--sign", secret_.string(),
                                   "--index-version", "1"},
                                  temp_.Path());
    EXPECT_NE(lower.exitCode, 0);
    // The refused signing leaves the served signature as it was, byte for byte.
    EXPECT_EQ(ReadWholeFile(files_ / "gameindex.dat.sig"), ReadWholeFile(oldRelease / "gameindex.dat.sig"));

    // A game folder that never had an update takes any signed release.
    fs::remove_all(game_);
    fs::create_directories(game_);
    // After the game folder is wiped, release one is taken again. This shows the record of the
    // last accepted release is kept inside the game folder.
    EXPECT_EQ(Run(settings).Final(), "All game files are updated.");
    EXPECT_EQ(ReadWholeFile(game_ / "dat" / "a.txt"), "release one");
}

TEST_F(SignedUpdateTest, SettingsFileCannotSwitchOffTheBuiltInKey) {
    Publish();  // an unsigned index, as someone between the launcher and the site would serve
    StartSite();
    LauncherDefaults defaults = BuiltInLauncherDefaults();
    // The built-in default key is given in hex. "public-key = none" in the settings text must not
    // clear it, so the unsigned index is still refused.
    defaults.publicKey = ToHex(key_->data(), key_->size());
    LauncherSettings settings;
    std::string error;
    ASSERT_TRUE(ParseLauncherSettings("public-key = none\nsite = " + server_->Address() + "\n", {}, settings, error,
                                      defaults))
        << error;
    settings.update.gameDirectory = game_.string();
    Outcome outcome = Run(settings.update);
    EXPECT_EQ(outcome.Final(), "Unable to get index file from website.");
    EXPECT_FALSE(fs::exists(game_ / "dat" / "a.txt"));
    EXPECT_FALSE(fs::exists(game_ / "game"));
}

TEST_F(UpdateRunTest, UnsignedDownloadsNeverCarryExecuteBits) {
    WriteWholeFile(files_ / "tools" / "helper.py", "print('from the site')\n");
    WriteWholeFile(files_ / "fresh.txt", "new file");
    Publish();
    WriteWholeFile(game_ / "tools" / "helper.py", "print('installed')\n");
    // The local file was executable (0755), yet the unsigned replacement and the new file both
    // lack every execute bit while staying readable by the owner.
    fs::permissions(game_ / "tools" / "helper.py", fs::perms(0755));
    StartSite();
    Outcome outcome = Run(Settings());
    EXPECT_EQ(outcome.Final(), "All game files are updated.");
    EXPECT_EQ(ReadWholeFile(game_ / "tools" / "helper.py"), "print('from the site')\n");
    const fs::perms anyExec = fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
    for (const char* name : {"tools/helper.py", "fresh.txt"}) {
        fs::perms mode = fs::status(game_ / name).permissions();
        EXPECT_EQ(mode & anyExec, fs::perms::none) << name;
        EXPECT_NE(mode & fs::perms::owner_read, fs::perms::none) << name;
    }
}

TEST_F(UpdateRunTest, MirrorIsUsedWhenTheSiteCannotBeReached) {
    WriteWholeFile(files_ / "a.txt", "from the mirror");
    Publish();
    StartSite();
    UpdateSettings settings = Settings();
    // The first site has nothing listening, so the run must go on to the second one for the index
    // and the file.
    settings.sites = {"http://127.0.0.1:" + std::to_string(UnusedLoopbackPort()) + "/", server_->Address()};
    Outcome outcome = Run(settings);
    EXPECT_EQ(outcome.Final(), "All game files are updated.");
    EXPECT_EQ(ReadWholeFile(game_ / "a.txt"), "from the mirror");
}

TEST_F(UpdateRunTest, HttpsSiteIsUsedOnlyWithATrustedCertificate) {
    fs::path certificate = temp_.Folder() / "site.pem";
    fs::path key = temp_.Folder() / "site.key";
    ProgramRun made = RunProgram({"openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1", "-subj",
                                  "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1", "-keyout", key.string(),
                                  "-out", certificate.string()},
                                 temp_.Folder());
    if (made.exitCode != 0) GTEST_SKIP() << "openssl cannot make a test certificate";
    WriteWholeFile(files_ / "dat" / "a.txt", "over https");
    Publish();
    StartSite({"--tls", certificate.string(), key.string()});
    UpdateSettings settings = Settings();
    settings.sites = {server_->Address("https")};

    // A certificate nobody vouches for is not accepted.
    EXPECT_EQ(Run(settings).Final(), "Unable to get index file from website.");
    EXPECT_FALSE(fs::exists(game_ / "dat" / "a.txt"));

    settings.http.caFile = certificate.string();
    EXPECT_EQ(Run(settings).Final(), "All game files are updated.");
    EXPECT_EQ(ReadWholeFile(game_ / "dat" / "a.txt"), "over https");
}

TEST_F(UpdateRunTest, NotEnoughDiskSpaceKeepsTheOldFile) {
    WriteWholeFile(files_ / "a.txt", "update");
    Publish();
    WriteWholeFile(game_ / "a.txt", "old");
    StartSite();
    UpdateSettings settings = Settings();
    // 2^62 bytes is about 4.6e18, more than any test disk holds, so the space check fails for the
    // only file.
    settings.diskReserveBytes = uint64_t(1) << 62;
    Outcome outcome = Run(settings);
    EXPECT_EQ(ReadWholeFile(game_ / "a.txt"), "old");
    EXPECT_THAT(outcome.texts, Contains("Not enough disk space for a.txt."));
    EXPECT_EQ(outcome.Final(), "*** 1 files not downloaded. **");
}

TEST_F(UpdateRunTest, StopRequestEndsTheRunWithoutAFinalText) {
    WriteWholeFile(files_ / "a.txt", "one");
    WriteWholeFile(files_ / "b.txt", "two");
    Publish();
    StartSite();
    // a.txt is the first entry, so the stop is raised once it is done and b.txt is never fetched.
    // The last text is a.txt's final total of 3 bytes ("one"), with no summary text after it.
    Outcome outcome = Run(Settings(), [this](const UpdateProgress& progress) {
        if (progress.entriesDone == 1) stop_.store(true);
    });
    EXPECT_EQ(outcome.summary.result, UpdateResult::Stopped);
    EXPECT_EQ(outcome.summary.downloaded, 1);
    EXPECT_FALSE(fs::exists(game_ / "b.txt"));
    EXPECT_THAT(outcome.texts, Not(Contains("All game files are updated.")));
    EXPECT_EQ(outcome.texts.back(), "a.txt 3");
}

TEST_F(UpdateRunTest, StopDuringASlowDownloadAbandonsIt) {
    WriteWholeFile(files_ / "slow.txt", "slow");
    Publish();
    WriteWholeFile(game_ / "slow.txt", "old");
    StartSite({"--delay", "/vezuzevovovi/slow.txt=30"});
    // The site delays slow.txt by 30 seconds and the stop comes after 800 ms. Ending within 10
    // seconds shows the run leaves the pending download instead of waiting for it. The thread is
    // joined before the checks.
    std::thread stopper([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(800));
        stop_.store(true);
    });
    auto started = std::chrono::steady_clock::now();
    Outcome outcome = Run(Settings());
    stopper.join();
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
    EXPECT_EQ(outcome.summary.result, UpdateResult::Stopped);
    EXPECT_EQ(ReadWholeFile(game_ / "slow.txt"), "old");
    EXPECT_FALSE(HasLeftovers(game_));
}
}  // namespace
