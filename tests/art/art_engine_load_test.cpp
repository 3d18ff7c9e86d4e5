// Every picture and sound shipped under dat/ loads through the game's own loaders, as the
// client will load it.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/image_file.h"
#include "engine/wave_file.h"

namespace {
namespace fs = std::filesystem;

// Reads the whole file into memory in binary mode, so no line endings are translated and the
// decoders see the exact bytes.
std::vector<uint8_t> ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Folds the extension to lower case so upper-case names such as "dialogSmall.PNG" are still picked
// up; the cast to unsigned char keeps std::tolower defined for bytes above 127.
std::string LowerExtension(const fs::path& path) {
    std::string extension = path.extension().string();
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension;
}

TEST(ArtThroughGameLoaders, EveryPictureAndSoundUnderDatLoads) {
    int pictures = 0;
    int sounds = 0;
    // Walks every subfolder of dat/ and chooses a loader by extension alone; files with other
    // extensions are skipped and counted nowhere.
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(WENLOW_SOURCE_DIR) / "dat")) {
        if (!entry.is_regular_file()) continue;
        const std::string extension = LowerExtension(entry.path());
        if (extension == ".png" || extension == ".bmp" || extension == ".jpg") {
            int width = 0, height = 0;
            std::vector<uint32_t> argb;
            std::string reason;
            EXPECT_TRUE(DecodeImage(ReadBytes(entry.path()), width, height, argb, reason))
                << entry.path() << ": " << reason;
            EXPECT_GT(width, 0) << entry.path();
            EXPECT_GT(height, 0) << entry.path();
            ++pictures;
        } else if (extension == ".wav") {
            const std::vector<uint8_t> bytes = ReadBytes(entry.path());
            WaveData wave;
            std::string reason;
            EXPECT_TRUE(ParseWave(bytes.data(), bytes.size(), wave, reason)) << entry.path() << ": " << reason;
            // Each wave must be recorded at 44100 Hz, which is checked here rather than left to
            // the loader.
            EXPECT_EQ(wave.sampleRate, 44100) << entry.path();
            EXPECT_GT(wave.FrameCount(), 0u) << entry.path();
            ++sounds;
        }
    }
    // The shipped set: several hundred pictures and the interface sounds.
    EXPECT_GT(pictures, 500);
    // The count minimums catch a folder that is only partly there, where an empty folder would
    // otherwise pass without a single check.
    EXPECT_GE(sounds, 11);
}
}  // namespace
