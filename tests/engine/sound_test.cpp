// Sound: wave files, the volume and pitch rules, the mixer, and sounds through the cache.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/draw_context.h"
#include "engine/game_files.h"
#include "engine/sound.h"
#include "engine/wave_file.h"
#include "tests/support/recording_device.h"

namespace {

// Writes the value low byte first, as RIFF needs: 16 becomes 10 00 00 00.
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void Put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

// Builds a RIFF/WAVE file in memory: a 16-byte fmt chunk, then the data chunk, optionally preceded
// by an odd-sized LIST chunk. 8-bit samples are stored as the low byte of each value and 16-bit
// samples as two's complement. formatTag lets a test write a format other than PCM (1).
std::vector<uint8_t> MakeWave(int channels, int bits, int rate, const std::vector<int>& samples, int formatTag = 1,
                              bool extraChunk = false) {
    std::vector<uint8_t> data;
    for (int s : samples) {
        if (bits == 8) data.push_back(static_cast<uint8_t>(s));
        else Put16(data, static_cast<uint16_t>(s));
    }
    std::vector<uint8_t> out = {'R', 'I', 'F', 'F'};
    // A placeholder, overwritten once the full length is known.
    Put32(out, 0);
    out.insert(out.end(), {'W', 'A', 'V', 'E'});
    if (extraChunk) {
        out.insert(out.end(), {'L', 'I', 'S', 'T'});
        // The LIST chunk declares 3 bytes and is followed by a pad byte, so a parser that reads
        // the data chunk must skip unknown chunks and their padding.
        Put32(out, 3);
        out.insert(out.end(), {1, 2, 3, 0});  // odd size, padded
    }
    out.insert(out.end(), {'f', 'm', 't', ' '});
    Put32(out, 16);
    Put16(out, static_cast<uint16_t>(formatTag));
    Put16(out, static_cast<uint16_t>(channels));
    Put32(out, static_cast<uint32_t>(rate));
    // Byte rate, then block align: mono 16-bit at 22050 gives 44100 bytes per second and 2 bytes
    // per frame.
    Put32(out, static_cast<uint32_t>(rate * channels * bits / 8));
    Put16(out, static_cast<uint16_t>(channels * bits / 8));
    Put16(out, static_cast<uint16_t>(bits));
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    Put32(out, static_cast<uint32_t>(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    // The RIFF size counts everything after its own 8-byte header.
    const uint32_t riffSize = static_cast<uint32_t>(out.size() - 8);
    std::memcpy(out.data() + 4, &riffSize, 4);
    return out;
}

TEST(EngineWaveFileTest, ReadsPcmFormatsAndRefusesTheRest) {
    WaveData wave;
    std::string reason;
    auto mono16 = MakeWave(1, 16, 22050, {1000, -2000, 3000}, 1, true);
    ASSERT_TRUE(ParseWave(mono16.data(), mono16.size(), wave, reason)) << reason;
    EXPECT_EQ(wave.sampleRate, 22050);
    // Mono input comes out as interleaved stereo, with each sample copied to left and right.
    EXPECT_EQ(wave.frames, (std::vector<int16_t>{1000, 1000, -2000, -2000, 3000, 3000}));

    auto stereo8 = MakeWave(2, 8, 11025, {128, 255, 0, 128});
    ASSERT_TRUE(ParseWave(stereo8.data(), stereo8.size(), wave, reason)) << reason;
    // 8-bit samples are unsigned around 128 and are shifted to 16 bits: 128 gives 0, 255 gives 127
    // << 8, and 0 gives −32768.
    EXPECT_EQ(wave.frames, (std::vector<int16_t>{0, 127 << 8, -32768, 0}));

    // A cut-off data chunk keeps the whole frames it has.
    auto cut = MakeWave(2, 16, 44100, {1, 2, 3, 4, 5, 6});
    // Twelve data bytes less 3 leaves 9, which holds two whole 4-byte stereo frames and one spare
    // byte that is dropped.
    cut.resize(cut.size() - 3);
    ASSERT_TRUE(ParseWave(cut.data(), cut.size(), wave, reason)) << reason;
    EXPECT_EQ(wave.FrameCount(), 2u);

    struct Bad {
        std::vector<uint8_t> bytes;
        const char* why;
    };
    // Format tag 2 with 4-bit samples is refused.
    auto adpcm = MakeWave(1, 4, 22050, {}, 2);
    std::vector<uint8_t> notWave(mono16);
    // Bytes 8 to 10 overwrite the form type, so it no longer reads WAVE.
    notWave.at(8) = 'A';
    notWave.at(9) = 'V';
    notWave.at(10) = 'I';
    auto noData = mono16;
    // 12 bytes of RIFF header, 12 for the LIST chunk with its padding and 24 for the fmt chunk:
    // the cut falls just before the data chunk.
    noData.resize(12 + 12 + 24);  // RIFF header, LIST chunk, fmt chunk
    std::vector<uint8_t> text = {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!', '!'};
    for (const Bad& bad : {Bad{text, "text"}, Bad{notWave, "AVI"}, Bad{adpcm, "ADPCM"}, Bad{noData, "no data"},
                           Bad{std::vector<uint8_t>(mono16.begin(), mono16.begin() + 30), "short fmt"},
                           Bad{{}, "empty"}}) {
        EXPECT_FALSE(ParseWave(bad.bytes.data(), bad.bytes.size(), wave, reason)) << bad.why;
        // Every refusal also fills in a reason.
        EXPECT_FALSE(reason.empty());
    }
}

TEST(EngineSoundRulesTest, VolumeAndPitchArithmetic) {
    EXPECT_EQ(VolumeToHundredthsDecibel(1.0f), 0);
    // Volume maps linearly to hundredths of a decibel, with 1 giving 0 and 0 giving −3000, so 0.5
    // gives −1500. Values above 1 stay at 0, and values below 0 go on down until the floor.
    EXPECT_EQ(VolumeToHundredthsDecibel(0.0f), -3000);  // 30 dB quieter
    EXPECT_EQ(VolumeToHundredthsDecibel(0.5f), -1500);
    // −3 would give −12000 on the line, so the floor of −10000 applies.
    EXPECT_EQ(VolumeToHundredthsDecibel(-3.0f), -10000);  // the device's floor
    EXPECT_EQ(VolumeToHundredthsDecibel(1.5f), 0);
    EXPECT_FLOAT_EQ(HundredthsDecibelToGain(0), 1.0f);
    EXPECT_NEAR(HundredthsDecibelToGain(-2000), 0.1f, 1e-6);
    // Gain is 10 raised to hundredths / 2000: −600 gives 10^−0.3 ≈ 0.501187.
    EXPECT_NEAR(HundredthsDecibelToGain(-600), 0.501187f, 1e-5);
    // The floor gives exactly 0 gain.
    EXPECT_EQ(HundredthsDecibelToGain(-10000), 0.0f);

    EXPECT_EQ(PlaybackRate(22050, 1.0f), 22050);
    EXPECT_EQ(PlaybackRate(22050, 1.5f), 33075);
    // The rate is the sample rate times the pitch, truncated and held between 100 and 200000:
    // 44100 × 0.33333 ≈ 14699.85 gives 14699, 441000 is cut to 200000, and 0 is raised to 100.
    EXPECT_EQ(PlaybackRate(44100, 0.33333f), 14699);  // truncated
    EXPECT_EQ(PlaybackRate(44100, 10.0f), 200000);
    EXPECT_EQ(PlaybackRate(44100, 0.0f), 100);
}

TEST(EngineSoundMixerTest, MixesAtRateAndGainAndRestartsOnPlay) {
    auto wave = std::make_shared<WaveData>();
    wave->sampleRate = 22050;
    // Eight stereo frames, where frame i is (i × 1000, −i × 1000).
    for (int i = 0; i < 8; ++i) wave->frames.insert(wave->frames.end(), {int16_t(i * 1000), int16_t(-i * 1000)});
    SoundMixer mixer;
    const int voice = mixer.AddVoice(wave);
    // Mix writes interleaved left/right samples, so 20 frames need 40 slots.
    std::vector<int16_t> out(2 * 20);
    mixer.Mix(out.data(), 20);
    EXPECT_EQ(out, std::vector<int16_t>(40, 0));  // nothing playing

    mixer.Play(voice, false);
    mixer.Mix(out.data(), 20);
    // Half the output rate: every wave frame twice, then silence; the voice stops at the end.
    EXPECT_EQ(out[0], 0);
    // out[4] is output frame 2 and still wave frame 1. At half rate each wave frame lasts two
    // output frames, so out[30] (frame 15) is wave frame 7 and out[32] (frame 16) is past the end.
    EXPECT_EQ(out[4], 1000);
    EXPECT_EQ(out[6], 1000);
    EXPECT_EQ(out[7], -1000);
    EXPECT_EQ(out[30], 7000);
    EXPECT_EQ(out[32], 0);
    EXPECT_FALSE(mixer.IsPlaying(voice));

    mixer.SetRate(voice, 44100);
    mixer.SetGain(voice, 0.5f);
    mixer.Play(voice, true);
    mixer.Mix(out.data(), 10);
    // At the full rate with gain 0.5, output frame 3 is 3000 × 0.5 = 1500. Frame 8 wraps to wave
    // frame 0, and frame 9 is 1000 × 0.5 = 500.
    EXPECT_EQ(out[2 * 3], 1500);
    EXPECT_EQ(out[2 * 8], 0);  // looped back to the start
    EXPECT_EQ(out[2 * 9], 500);
    mixer.Play(voice, false);  // playing again starts from the beginning
    mixer.Mix(out.data(), 1);
    EXPECT_EQ(out[0], 0);
    mixer.Mix(out.data(), 1);
    // The gain of 0.5 outlasts the new Play call: the second frame after the restart is 500.
    EXPECT_EQ(out[0], 500);

    // Two voices add up and are clipped to 16 bits.
    auto loud = std::make_shared<WaveData>();
    loud->sampleRate = 44100;
    loud->frames = {30000, -30000};
    const int a = mixer.AddVoice(loud), b = mixer.AddVoice(loud);
    // The looping voice is stopped so that only a and b add into the next frame.
    mixer.Stop(voice);
    mixer.Play(a, false);
    mixer.Play(b, false);
    mixer.Mix(out.data(), 1);
    // 30000 + 30000 = 60000 is clipped to 32767, and −60000 to −32768.
    EXPECT_EQ(out[0], 32767);
    EXPECT_EQ(out[1], -32768);
}

class EngineSoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The final 0 keeps any driver already set in the environment.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        folder_ = std::filesystem::temp_directory_path() / ("engine-sound-test-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder_ / "dat");
        // 2000 mono samples of value 4000 at 22050 Hz.
        auto wave = MakeWave(1, 16, 22050, std::vector<int>(2000, 4000));
        std::ofstream(folder_ / "dat" / "zwick.wav", std::ios::binary)
            .write(reinterpret_cast<const char*>(wave.data()), static_cast<std::streamsize>(wave.size()));
        // The text does not start with RIFF, so this file must load as a silent sound.
        std::ofstream(folder_ / "dat" / "fake.wav") << "ID3 this is an mp3, not a wave";
        SetGameDirectory(folder_.string());
        ASSERT_TRUE(manager_.Initialise());
    }
    void TearDown() override {
        // The manager is shut down before the game directory is cleared and the folder removed.
        manager_.Shutdown();
        SetGameDirectory("");
        std::filesystem::remove_all(folder_);
    }
    std::filesystem::path folder_;
    SoundManager manager_;
};

TEST_F(EngineSoundTest, NonRiffAndMissingFilesLoadSilentAndAreCached) {
    RecordingDevice device;
    CRandom random;
    DrawContext context(device, &manager_, {}, random);
    // A file that is not a wave still yields a Sound object, just one that is not loaded.
    Sound* fake = context.GetSound("dat\\fake.wav");
    ASSERT_NE(fake, nullptr);
    EXPECT_FALSE(fake->Loaded());
    fake->PlaySound(false, 1.0f, 1.0f);
    EXPECT_FALSE(manager_.Mixer().IsPlaying(fake->VoiceId(0)));
    // Even a failed sound is cached: the same name returns the same object.
    EXPECT_EQ(context.GetSound("dat\\fake.wav"), fake);
    Sound* missing = context.GetSound("dat\\nothing.wav");
    EXPECT_FALSE(missing->Loaded());
    // A missing file also gives a Sound, and playing it does nothing.
    missing->PlaySound(true, 1.0f, 1.0f);

    // The uppercase name finds dat/zwick.wav, and the rate comes from the file's header.
    Sound* zwick = context.GetSound("dat\\ZWICK.wav");
    ASSERT_TRUE(zwick->Loaded());
    EXPECT_EQ(zwick->OwnRate(), 22050);
}

TEST_F(EngineSoundTest, PlaySoundSetsRateAndVolumeAndHonoursSoundsOn) {
    Sound sound(&manager_, "dat/zwick.wav");
    ASSERT_TRUE(sound.Loaded());
    const int voice = sound.VoiceId(0);
    manager_.SetSoundsOn(false);
    sound.PlaySound(false, 2.0f, 0.5f);
    EXPECT_FALSE(manager_.Mixer().IsPlaying(voice));
    // With sounds off no voice starts, yet rate and volume are still worked out: 22050 × 2 =
    // 44100, and volume 0.5 gives −1500.
    EXPECT_EQ(sound.LastRate(), 44100);
    EXPECT_EQ(sound.LastHundredthsDecibel(), -1500);
    manager_.SetSoundsOn(true);
    // Setting fixedVolume to 0 makes the level −3000 even though 1.0 is passed.
    sound.fixedVolume = 0.0f;  // a fixed volume wins over the argument
    sound.PlaySound(false, 1.0f, 1.0f);
    EXPECT_TRUE(manager_.Mixer().IsPlaying(voice));
    EXPECT_EQ(sound.LastRate(), 22050);
    EXPECT_EQ(sound.LastHundredthsDecibel(), -3000);
}

TEST(EngineSoundWithoutDeviceTest, EverythingIsSilent) {
    // An uninitialised manager loads nothing, and a null manager is accepted too. Playing either
    // sound is silent.
    SoundManager manager;  // never initialised: no device
    Sound sound(&manager, "dat/zwick.wav");
    EXPECT_FALSE(sound.Loaded());
    sound.PlaySound(false, 1.0f, 1.0f);
    Sound none(nullptr, "dat/zwick.wav");
    none.PlaySound(true, 1.0f, 1.0f);
    EXPECT_FALSE(none.Loaded());
}

}  // namespace
