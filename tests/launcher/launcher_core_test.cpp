// The pieces of the update run that need no web site: checksums, the index layout, entry
// names, the local scan, signatures and the launcher's settings.

#include "launcher/entry_names.h"
#include "launcher/game_index.h"
#include "launcher/index_signature.h"
#include "launcher/launcher_crc32.h"
#include "launcher/launcher_settings.h"
#include "launcher/local_scan.h"
#include "tests/launcher/launcher_test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;

namespace {
// Copies the characters of a string into a byte vector, so text such as the magic plus an end
// marker can be handed to the signature functions.
std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// Wraps ParseGameIndex over the bytes of a string and returns the list even when parsing fails, so
// a case can check both the result flag and whatever entries were kept; ok may be null when only
// the list matters.
FileList Parse(const std::string& data, bool* ok = nullptr) {
    FileList list;
    bool parsed = ParseGameIndex(reinterpret_cast<const uint8_t*>(data.data()), data.size(), list);
    if (ok) *ok = parsed;
    return list;
}

// Builds one index record: a 16-bit little-endian length, the name field, then timeLow, timeHigh
// and checksum as 32-bit little-endian values; for example the field ".\\ab.txt" of 8 characters
// gives bytes 08 00, the 8 characters and 12 more bytes, 22 in all.
std::string Record(const std::string& field, uint32_t checksum, uint32_t timeLow = 0, uint32_t timeHigh = 0) {
    std::string out;
    auto length = static_cast<uint16_t>(field.size());
    out += static_cast<char>(length & 0xFF);
    out += static_cast<char>(length >> 8);
    out += field;
    for (uint32_t value : {timeLow, timeHigh, checksum}) {
        for (int i = 0; i < 4; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
    }
    return out;
}

// The length is given because the magic is read as exactly 8 bytes.
const std::string kMagic("FLXINDEX", 8);

TEST(LauncherCrc32, MatchesTheZlibCheckValueAndReadsFilesWhole) {
    // 0xCBF43926 is the standard CRC-32 check value for the nine digits, and an empty input gives
    // 0.
    EXPECT_EQ(Crc32("123456789", 9), 0xCBF43926u);
    EXPECT_EQ(Crc32("", 0), 0u);
    TempFolder temp;
    // Sizes around the 4096-byte block.
    for (size_t size : {0, 1, 4095, 4096, 4097, 12289}) {
        // The seed follows the size, so each file has different content.
        std::string content = SampleBytes(size, static_cast<unsigned>(size));
        WriteWholeFile(temp.Folder() / "f.bin", content);
        // FileChecksum reads the file in pieces, and its result must match a CRC taken over the
        // whole content in memory at every block boundary.
        EXPECT_EQ(FileChecksum((temp.Folder() / "f.bin").string()), Crc32(content.data(), content.size())) << size;
    }
    // A missing file gives 0, the same value an empty file gives.
    EXPECT_EQ(FileChecksum((temp.Folder() / "missing.bin").string()), 0u);
    // A folder opens but cannot be read: checksum 0.
    EXPECT_EQ(FileChecksum(temp.Folder().string()), 0u);
}

TEST(GameIndex, ReadsRecordsWithTheShiftedSecondCharacter) {
    // The trailing 0xFF 0xFF is a length of -1 read as a signed 16-bit value, which ends the list.
    std::string data = kMagic + Record(".\\dbt\\zwick.wav", 0x11223344, 5, 6) + Record(".\\bdef.txt", 7) + "\xff\xff";
    bool ok = false;
    FileList list = Parse(data, &ok);
    ASSERT_TRUE(ok);
    ASSERT_EQ(list.Count(), 2u);
    // The parser drops the leading ".\" and lowers the second character by one, so "dbt" becomes
    // "dat".
    EXPECT_EQ(list.Entries()[0].name, "dat\\zwick.wav");
    EXPECT_EQ(list.Entries()[0].checksum, 0x11223344u);
    EXPECT_EQ(list.Entries()[0].timeLow, 5u);
    EXPECT_EQ(list.Entries()[0].timeHigh, 6u);
    // The same shift here turns 'd' into 'c'.
    EXPECT_EQ(list.Entries()[1].name, "bcef.txt");
}

TEST(GameIndex, EndRulesAndDamagedData) {
    struct Case {
        const char* what;
        std::string data;
        bool ok;
        std::vector<std::string> names;
    };
    std::string a = Record(".\\ab.txt", 1);  // "aa.txt"
    // Lengths are read as signed: 0xFFFE is -2 and ends the list, 0x0400 is 1024 and also ends it,
    // while a field of 8 + 1015 = 1023 characters is still a record. A record or length cut off at
    // the end of data is dropped but parsing still reports success.
    std::vector<Case> cases = {
        {"no magic", "FLXINDEZ" + a, false, {}},
        {"shorter than the magic", "FLXIN", false, {}},
        {"magic only", kMagic, true, {}},
        {"negative length ends", kMagic + a + "\xfe\xff" + a, true, {"aa.txt"}},
        {"1024 ends", kMagic + a + std::string("\x00\x04", 2) + a, true, {"aa.txt"}},
        {"1023 is a record", kMagic + Record(".\\ab.txt" + std::string(1015, 'x'), 1), true,
         {"aa.txt" + std::string(1015, 'x')}},
        {"length 2 is an empty name", kMagic + Record(".\\", 9) + a, true, {"", "aa.txt"}},
        {"length 0 is an empty name", kMagic + Record("", 9), true, {""}},
        {"a zero byte ends the name", kMagic + Record(std::string(".\\ab\0zz.txt", 11), 1), true, {"aa"}},
        {"record cut short", kMagic + a + a.substr(0, a.size() - 1), true, {"aa.txt"}},
        {"length cut short", kMagic + a + "\x05", true, {"aa.txt"}},
        {"end of data without an end record", kMagic + a + a, true, {"aa.txt", "aa.txt"}},
    };
    for (const Case& c : cases) {
        // Starts from the opposite of the expected flag, so a case passes only if Parse really
        // writes it.
        bool ok = !c.ok;
        FileList list = Parse(c.data, &ok);
        EXPECT_EQ(ok, c.ok) << c.what;
        std::vector<std::string> names;
        for (const FileEntry& entry : list.Entries()) names.push_back(entry.name);
        EXPECT_EQ(names, c.names) << c.what;
    }
}

TEST(GameIndex, BuiltIndexReadsBackAndEndsWithMinusOne) {
    std::vector<FileEntry> entries(3);
    entries[0].name = "dat\\zwick.wav";
    entries[0].checksum = 0xDEADBEEF;
    entries[0].timeLow = 1;
    entries[0].timeHigh = 2;
    entries[1].name = "x";
    entries[1].checksum = 3;
    entries[2].name = "ab";
    std::vector<uint8_t> index = BuildGameIndex(entries);
    // Eight magic bytes plus the two-byte end marker are the least a built index can hold.
    ASSERT_GE(index.size(), 10u);
    // The last two bytes are the -1 length that ends the list.
    EXPECT_EQ(index[index.size() - 2], 0xFF);
    EXPECT_EQ(index[index.size() - 1], 0xFF);
    // The name field carries ".\" and the second character plus one.
    EXPECT_EQ(std::string(index.begin() + 10, index.begin() + 14), ".\\db");

    FileList list;
    ASSERT_TRUE(ParseGameIndex(index.data(), index.size(), list));
    ASSERT_EQ(list.Count(), 3u);
    // Building and parsing must give back each entry's name, checksum and timeLow unchanged,
    // including the shifted second character.
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(list.Entries()[i].name, entries[i].name);
        EXPECT_EQ(list.Entries()[i].checksum, entries[i].checksum);
        EXPECT_EQ(list.Entries()[i].timeLow, entries[i].timeLow);
    }
}

TEST(FileList, CursorWalkAndExactFind) {
    FileList list;
    EXPECT_EQ(list.First(), nullptr);
    for (const char* name : {".\\a.txt", ".\\B.txt", ".\\a.txt"}) {
        FileEntry entry;
        entry.name = name;
        // Each entry's checksum is its position, so a Find result shows which of the duplicates
        // came back.
        entry.checksum = static_cast<uint32_t>(list.Count());
        list.Append(entry);
    }
    std::vector<std::string> walked;
    for (const FileEntry* e = list.First(); e; e = list.Next()) walked.push_back(e->name);
    EXPECT_THAT(walked, ElementsAre(".\\a.txt", ".\\B.txt", ".\\a.txt"));
    // Next keeps returning null once the walk has passed the last entry.
    EXPECT_EQ(list.Next(), nullptr);
    ASSERT_NE(list.Find(".\\a.txt"), nullptr);
    // With a duplicate name, Find returns the first one appended.
    EXPECT_EQ(list.Find(".\\a.txt")->checksum, 0u);
    // Find compares names exactly, so a difference in case is not a match.
    EXPECT_EQ(list.Find(".\\b.txt"), nullptr);
}

TEST(EntryNames, SafePathsAndRefusedOnes) {
    struct Case {
        std::string name;
        std::optional<std::string> path;
    };
    // Backslashes become slashes, and ".." is refused only as a whole part, so "..a.txt" passes.
    // Empty names, "." or ".." parts, leading separators, drive letters, doubled or trailing
    // separators, control characters and a 256-character name are all refused, while 255
    // characters still pass.
    std::vector<Case> cases = {
        {"dat\\zwick.wav", "dat/zwick.wav"},
        {"a.txt", "a.txt"},
        {"dat/mixed\\sep.png", "dat/mixed/sep.png"},
        {"..a.txt", "..a.txt"},
        {"", std::nullopt},
        {"..\\x.txt", std::nullopt},
        {"dat\\..\\..\\x.txt", std::nullopt},
        {"dat\\.\\x.txt", std::nullopt},
        {"\\etc\\passwd", std::nullopt},
        {"/etc/passwd", std::nullopt},
        {"C:\\x.txt", std::nullopt},
        {"dat\\\\x.txt", std::nullopt},
        {"dat\\", std::nullopt},
        {"bad\nname.txt", std::nullopt},
        {std::string(256, 'a'), std::nullopt},
        {std::string(255, 'a'), std::string(255, 'a')},
    };
    for (const Case& c : cases) EXPECT_EQ(EntryRelativePath(c.name), c.path) << c.name;
    // LocalLookupName goes the other way: it adds ".\" and turns slashes into backslashes,
    // matching the names the local scan produces.
    EXPECT_EQ(LocalLookupName("dat/zwick.wav"), ".\\dat\\zwick.wav");
}

TEST(EntryNames, ProgramAndPassedOverNames) {
    // Matching ignores case and any folder part; besides the suffixes shown, a bare "game" and a
    // versioned ".so.1" count, but "games", "game.dat" and "so" inside a folder name do not.
    for (const char* name : {"game", "GAME.EXE", "bin/game", "a.dll", "lib/libx.so", "lib/libx.so.1", "go.sh"}) {
        EXPECT_TRUE(IsProgramEntryName(name)) << name;
    }
    for (const char* name : {"game.dat", "games", "dat/so.png", "sharp.shx", "dat/zwick.wav"}) {
        EXPECT_FALSE(IsProgramEntryName(name)) << name;
    }
    // "levels" counts only at the start of the whole name, while a "vuxi" prefix also counts on
    // the file's own name after a folder; "myVuxi" and "dat\\levels.txt" are not passed over.
    for (const char* name : {"levels", "LEVELS\\l1.tab", "levelsfoo.txt", "Vuxi", "vuxilauncher", "dat\\VUXI.cfg"}) {
        EXPECT_TRUE(IsPassedOverEntryName(name)) << name;
    }
    for (const char* name : {"level.txt", "dat\\levels.txt", "Vux.txt", "dat\\myVuxi.txt"}) {
        EXPECT_FALSE(IsPassedOverEntryName(name)) << name;
    }
}

TEST(EntryNames, UrlsEncodeWhatAUrlCannotCarry) {
    // The file name goes under the "vezuzevovovi" folder of the site; slashes stay as they are.
    EXPECT_EQ(EntryUrl("http://h/", "dat/zwick.wav"), "http://h/vezuzevovovi/dat/zwick.wav");
    // Space, '#', '?' and '%' are percent-encoded so they cannot end the path or start a query.
    EXPECT_EQ(EntryUrl("http://h/base/", "a b#?%.txt"), "http://h/base/vezuzevovovi/a%20b%23%3F%25.txt");
    // The control byte is replaced by '?' so a name cannot send control sequences to the terminal,
    // while the printable bytes stay.
    EXPECT_EQ(PrintableName("a\x1b[2Jb"), "a?[2Jb");
}

TEST(LocalScan, NamesWithoutADotAreFoldersAndHiddenOrLauncherFilesAreLeftOut) {
    TempFolder temp;
    const fs::path& root = temp.Folder();
    WriteWholeFile(root / "dat" / "zwick.wav", "wave");
    WriteWholeFile(root / "dat" / "deep" / "x.png", "png");
    WriteWholeFile(root / "top.txt", "top");
    WriteWholeFile(root / "README", "no dot: taken for a folder");
    WriteWholeFile(root / ".hidden.txt", "hidden");
    WriteWholeFile(root / "VuxiLauncher.cfg", "settings");
    WriteWholeFile(root / "vuxi.txt", "launcher file");
    fs::create_directories(root / "odd.folder");

    FileList list;
    std::vector<std::string> texts;
    // The callback receives status text: each folder walked and each dot-less name taken for a
    // folder.
    ScanGameDirectory(root.string(), list, [&](const std::string& text) { texts.push_back(text); });

    std::vector<std::string> names;
    for (const FileEntry& entry : list.Entries()) names.push_back(entry.name);
    std::sort(names.begin(), names.end());
    // README has no dot, so it is treated as a folder and not listed, while "odd.folder" has a dot
    // and is listed as an entry. Hidden names and the launcher's own files are left out.
    EXPECT_THAT(names, ElementsAre(".\\dat\\deep\\x.png", ".\\dat\\zwick.wav", ".\\odd.folder", ".\\top.txt"));
    ASSERT_NE(list.Find(".\\dat\\zwick.wav"), nullptr);
    EXPECT_EQ(list.Find(".\\dat\\zwick.wav")->checksum, Crc32("wave", 4));
    // A real file gets its modification time, so timeHigh is not zero.
    EXPECT_NE(list.Find(".\\top.txt")->timeHigh, 0u);
    // A listed folder cannot be read, so its checksum is 0.
    EXPECT_EQ(list.Find(".\\odd.folder")->checksum, 0u);
    EXPECT_THAT(texts, Contains("./dat"));
    EXPECT_THAT(texts, Contains("./dat/deep"));
    EXPECT_THAT(texts, Contains("./README"));
}

TEST(LocalScan, FileThatCannotBeOpenedIsListedWithChecksumZero) {
    TempFolder temp;
    // A symlink to a file that does not exist is seen by the scan but cannot be opened.
    fs::create_symlink(temp.Folder() / "nowhere.txt", temp.Folder() / "broken.txt");
    FileList list;
    std::vector<std::string> texts;
    ScanGameDirectory(temp.Folder().string(), list, [&](const std::string& text) { texts.push_back(text); });
    ASSERT_NE(list.Find(".\\broken.txt"), nullptr);
    EXPECT_EQ(list.Find(".\\broken.txt")->checksum, 0u);
    EXPECT_THAT(texts, ElementsAre("Unable to open ./broken.txt to get timeval."));
}

TEST(IndexSignature, CoversTheIndexItsVersionAndTheFileHashesWithTheRightKey) {
    IndexPublicKey publicKey{};
    IndexSecretKey secretKey{};
    GenerateIndexKeys(publicKey, secretKey);
    EXPECT_EQ(PublicKeyOf(secretKey), publicKey);
    std::vector<uint8_t> index = Bytes(kMagic + "\xff\xff");
    FileHash first{};
    FileHash second{};
    first[0] = 1;
    second[31] = 2;
    SignedIndex contents{0x0102030405060708u, {first, second}};
    std::vector<uint8_t> file = SignIndex(index, contents, secretKey);
    // The signature file is a 64-byte signature, an 8-byte version and 32 bytes per file hash: 64
    // + 8 + 64 = 136 here.
    ASSERT_EQ(file.size(), 64u + 8u + 2 * 32u);
    EXPECT_EQ(SignatureFileVersion(file), contents.version);
    SignedIndex vouched;
    EXPECT_TRUE(VerifyIndexSignature(index, file, publicKey, vouched));
    EXPECT_EQ(vouched.version, contents.version);
    EXPECT_EQ(vouched.hashes, contents.hashes);

    std::vector<uint8_t> changedIndex = index;
    changedIndex.back() ^= 1;
    EXPECT_FALSE(VerifyIndexSignature(changedIndex, file, publicKey, vouched));
    // A failed check leaves no hashes in vouched, so a caller cannot act on hashes from a rejected
    // file.
    EXPECT_TRUE(vouched.hashes.empty());
    std::vector<uint8_t> changedHash = file;
    changedHash.back() ^= 1;
    EXPECT_FALSE(VerifyIndexSignature(index, changedHash, publicKey, vouched));
    std::vector<uint8_t> changedVersion = file;
    // Byte 64 is the first byte of the version, just past the signature.
    changedVersion[64] ^= 1;
    EXPECT_FALSE(VerifyIndexSignature(index, changedVersion, publicKey, vouched));
    std::vector<uint8_t> droppedHash(file.begin(), file.end() - 32);
    EXPECT_FALSE(VerifyIndexSignature(index, droppedHash, publicKey, vouched));
    // The same signed bytes split differently: the first hash moved onto the end of the index.
    std::vector<uint8_t> longerIndex = index;
    longerIndex.insert(longerIndex.end(), file.begin() + 64, file.begin() + 96);
    std::vector<uint8_t> shorterFile(file.begin(), file.begin() + 64);
    shorterFile.insert(shorterFile.end(), file.begin() + 96, file.end());
    EXPECT_FALSE(VerifyIndexSignature(longerIndex, shorterFile, publicKey, vouched));
    IndexPublicKey other = publicKey;
    other[5] ^= 1;
    EXPECT_FALSE(VerifyIndexSignature(index, file, other, vouched));
    EXPECT_FALSE(VerifyIndexSignature(index, {}, publicKey, vouched));
    EXPECT_FALSE(VerifyIndexSignature(index, std::vector<uint8_t>(file.begin(), file.end() - 1), publicKey, vouched));
    // A length that is not 72 plus whole 32-byte hashes gives no version at all.
    EXPECT_FALSE(SignatureFileVersion(std::vector<uint8_t>(file.begin(), file.end() - 1)).has_value());

    std::string hex = ToHex(publicKey.data(), publicKey.size());
    // ParsePublicKey trims surrounding whitespace but needs every hex digit of the key and nothing
    // that is not hex.
    EXPECT_EQ(ParsePublicKey(" " + hex + "\n"), publicKey);
    EXPECT_FALSE(ParsePublicKey(hex.substr(1)).has_value());
    EXPECT_FALSE(ParsePublicKey("zz" + hex.substr(2)).has_value());
}

TEST(IndexSignature, FileHashIsTheSameInPiecesAndWhole) {
    TempFolder temp;
    std::string content = SampleBytes(10000, 9);
    WriteWholeFile(temp.Folder() / "f.bin", content);
    FileHasher hasher;
    const auto* bytes = reinterpret_cast<const uint8_t*>(content.data());
    hasher.Update(bytes, 4096);
    hasher.Update(bytes + 4096, content.size() - 4096);
    // Hashing in two pieces across the 4096-byte mark must equal HashFile over the whole file.
    EXPECT_EQ(HashFile((temp.Folder() / "f.bin").string()), hasher.Finish());
    WriteWholeFile(temp.Folder() / "g.bin", content.substr(1));
    EXPECT_NE(HashFile((temp.Folder() / "g.bin").string()), HashFile((temp.Folder() / "f.bin").string()));
    // Unlike FileChecksum, a missing file gives no value instead of 0.
    EXPECT_FALSE(HashFile((temp.Folder() / "missing.bin").string()).has_value());
}

TEST(LauncherSettings, DefaultsFileAndCommandLine) {
    LauncherSettings settings;
    std::string error;
    // With no file and no arguments there is one default site, no key and the window is shown.
    ASSERT_TRUE(ParseLauncherSettings("", {}, settings, error)) << error;
    ASSERT_EQ(settings.update.sites.size(), 1u);
    EXPECT_FALSE(settings.update.publicKey.has_value());
    EXPECT_FALSE(settings.noWindow);

    std::string key(64, 'a');
    std::string file = "# update site\n site = http://files.example.org/game \nmirror=https://m1.example.org/\n"
                       "mirror = http://m2.example.org/x/\npublic-key = " + key + "\n";
    LauncherSettings fromFile;
    ASSERT_TRUE(ParseLauncherSettings(file, {}, fromFile, error)) << error;
    // Lines starting with '#' are skipped, spaces around keys and values are trimmed, a missing
    // trailing '/' is added, and mirrors follow the site in file order.
    EXPECT_THAT(fromFile.update.sites, ElementsAre("http://files.example.org/game/", "https://m1.example.org/",
                                                   "http://m2.example.org/x/"));
    EXPECT_TRUE(fromFile.update.publicKey.has_value());

    LauncherSettings both;
    // Both the "--name value" and "--name=value" forms are read.
    ASSERT_TRUE(ParseLauncherSettings(file, {"--site", "http://127.0.0.1:8080", "--mirror=http://127.0.0.1:9/",
                                             "--public-key", "none", "--no-window"},
                                      both, error))
        << error;
    // The command line's site and mirror replace all sites from the file, and "none" clears the
    // key.
    EXPECT_THAT(both.update.sites, ElementsAre("http://127.0.0.1:8080/", "http://127.0.0.1:9/"));
    EXPECT_FALSE(both.update.publicKey.has_value());
    EXPECT_TRUE(both.noWindow);
}

TEST(LauncherSettings, BuiltInKeyIsReplacedFromTheGameFolderButNeverSwitchedOff) {
    const std::string builtIn(64, 'b');
    const std::string other(64, 'c');
    LauncherDefaults defaults{"http://updates.example.org/", "http://www.example.org/", builtIn};
    struct Case {
        std::string file;
        std::vector<std::string> args;
        std::optional<std::string> key;
    };
    std::vector<Case> cases = {
        {"", {}, builtIn},
        {"public-key = none\n", {}, builtIn},
        {"public-key =\n", {}, builtIn},
        {"public-key = " + other + "\n", {}, other},
        // The player's own command line may still turn it off.
        {"", {"--public-key", "none"}, std::nullopt},
        {"public-key = " + other + "\n", {"--public-key", builtIn}, builtIn},
    };
    for (const Case& c : cases) {
        LauncherSettings settings;
        std::string error;
        ASSERT_TRUE(ParseLauncherSettings(c.file, c.args, settings, error, defaults)) << c.file << error;
        std::optional<std::string> key;
        if (settings.update.publicKey) key = ToHex(settings.update.publicKey->data(), settings.update.publicKey->size());
        // args[1] is the value given after the option.
        EXPECT_EQ(key, c.key) << c.file << (c.args.empty() ? "" : c.args[1]);
    }
    // Without a built-in key the settings file may leave the launcher without one.
    LauncherSettings settings;
    std::string error;
    // An empty key string in the defaults means the launcher has no built-in key.
    defaults.publicKey.clear();
    ASSERT_TRUE(ParseLauncherSettings("public-key = none\n", {}, settings, error, defaults)) << error;
    EXPECT_FALSE(settings.update.publicKey.has_value());
}

TEST(LauncherSettings, RefusesWhatCannotBeUsed) {
    struct Case {
        std::string file;
        std::vector<std::string> args;
    };
    std::vector<Case> cases = {
        {"", {"--site", "ftp://example.org/"}},
        {"", {"--site", "file:///etc/"}},
        {"", {"--site", "http:///nohost"}},
        {"", {"--site"}},
        {"", {"--public-key", "1234"}},
        {"", {"--frobnicate"}},
        {"site http://x/\n", {}},
        {"colour = blue\n", {}},
        {"mirror = javascript:alert(1)\n", {}},
    };
    for (const Case& c : cases) {
        LauncherSettings settings;
        std::string error;
        EXPECT_FALSE(ParseLauncherSettings(c.file, c.args, settings, error)) << c.file << (c.args.empty() ? "" : c.args[0]);
        // Every refusal also leaves a message in error.
        EXPECT_FALSE(error.empty());
    }
}
}  // namespace
