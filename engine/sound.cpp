/*
 * Holds the sound pipeline from file to speaker. A Sound loads a wave file once and registers one
 * or more voices for it with the manager's mixer; PlaySound picks the next voice in turn and sets
 * its rate and gain. The audio output calls SoundMixer::Mix from its own thread, and every mixer
 * method takes the same mutex, so voice changes and mixing never overlap. The manager must be
 * initialised before a Sound is built, or that Sound stays silent.
 */
#include "engine/sound.h"

#include <algorithm>
#include <cmath>

#include "engine/game_files.h"
#include "base/debug_output.h"

// For example, volume 0.5 gives (1 − 0.5) × −3000 = −1500; volumes above 1 clamp to 0, and volumes
// below about −2.33 clamp to −10000.
int VolumeToHundredthsDecibel(float volume) {
    const float attenuation = (1.0f - volume) * -3000.0f;
    return static_cast<int>(std::clamp(attenuation, -10000.0f, 0.0f));
}

float HundredthsDecibelToGain(int hundredthsDecibel) {
    // −10000 or less is treated as silence. Otherwise the gain is 10 to the power of value / 2000,
    // so −2000 gives 0.1 and −1500 about 0.18.
    if (hundredthsDecibel <= -10000) return 0.0f;
    return std::pow(10.0f, static_cast<float>(hundredthsDecibel) / 2000.0f);
}

int PlaybackRate(int ownRate, float pitch) {
    const double rate = static_cast<double>(ownRate) * pitch;
    // Written as a negated comparison so that a NaN pitch also falls back to 100; for example, a
    // 22050 Hz wave at pitch 2.0 gives 44100.
    if (!(rate >= 100.0)) return 100;
    if (rate > 200000.0) return 200000;
    return static_cast<int>(rate);
}

// Reuses the first free slot before growing, so voice ids are vector indices and stay valid until
// RemoveVoice; a null wave still takes a slot and is given kMixRate as its rate.
int SoundMixer::AddVoice(std::shared_ptr<const WaveData> wave) {
    std::lock_guard lock(mutex_);
    Voice voice;
    voice.wave = std::move(wave);
    voice.used = true;
    voice.rate = voice.wave ? voice.wave->sampleRate : kMixRate;
    for (size_t i = 0; i < voices_.size(); ++i) {
        if (!voices_[i].used) {
            voices_[i] = std::move(voice);
            return static_cast<int>(i);
        }
    }
    voices_.push_back(std::move(voice));
    return static_cast<int>(voices_.size() - 1);
}

void SoundMixer::RemoveVoice(int voice) {
    std::lock_guard lock(mutex_);
    // Resetting to a default Voice clears both used and playing, which frees the slot for AddVoice
    // and drops the voice's reference to its wave.
    if (voice >= 0 && voice < static_cast<int>(voices_.size())) voices_[voice] = Voice{};
}

void SoundMixer::Play(int voice, bool looping) {
    std::lock_guard lock(mutex_);
    if (voice < 0 || voice >= static_cast<int>(voices_.size()) || !voices_[voice].used) return;
    Voice& v = voices_[voice];
    v.position = 0;
    v.looping = looping;
    // A voice with no wave, or with zero frames, is left not playing, so Mix never reads from it.
    v.playing = v.wave && v.wave->FrameCount() > 0;
}

void SoundMixer::Stop(int voice) {
    std::lock_guard lock(mutex_);
    if (voice >= 0 && voice < static_cast<int>(voices_.size())) voices_[voice].playing = false;
}

void SoundMixer::SetRate(int voice, int samplesPerSecond) {
    std::lock_guard lock(mutex_);
    if (voice >= 0 && voice < static_cast<int>(voices_.size())) voices_[voice].rate = samplesPerSecond;
}

void SoundMixer::SetGain(int voice, float gain) {
    std::lock_guard lock(mutex_);
    if (voice >= 0 && voice < static_cast<int>(voices_.size())) voices_[voice].gain = gain;
}

bool SoundMixer::IsPlaying(int voice) const {
    std::lock_guard lock(mutex_);
    return voice >= 0 && voice < static_cast<int>(voices_.size()) && voices_[voice].playing;
}

void SoundMixer::Mix(int16_t* stereo, int frameCount) {
    std::lock_guard lock(mutex_);
    // Zeroes an int32 stereo accumulator for this buffer, so voices sum without 16-bit overflow
    // before the final clamp.
    accumulator_.assign(static_cast<size_t>(frameCount) * 2, 0);
    for (Voice& voice : voices_) {
        if (!voice.playing || !voice.wave) continue;
        const std::vector<int16_t>& frames = voice.wave->frames;
        const double length = static_cast<double>(voice.wave->FrameCount());
        // Source frames advanced per output frame: a 22050 Hz voice steps 0.5 and uses each frame
        // twice, and an 88200 Hz voice steps 2 and skips every other frame.
        const double step = static_cast<double>(voice.rate) / kMixRate;
        for (int i = 0; i < frameCount; ++i) {
            if (voice.position >= length) {
                if (!voice.looping) {
                    voice.playing = false;
                    // A finished one-shot voice leaves the rest of this buffer at zero and is not
                    // played again until Play.
                    break;
                }
                // fmod keeps the fractional overshoot, so a loop of 100 frames reached at 101.5
                // resumes at 1.5.
                voice.position = std::fmod(voice.position, length);
            }
            const size_t index = static_cast<size_t>(voice.position);
            // The position is truncated to a whole frame (no interpolation), and frames are
            // interleaved stereo, so frame n sits at 2n and 2n + 1.
            accumulator_[i * 2] += static_cast<int32_t>(std::lround(frames[index * 2] * voice.gain));
            accumulator_[i * 2 + 1] += static_cast<int32_t>(std::lround(frames[index * 2 + 1] * voice.gain));
            voice.position += step;
        }
    }
    for (size_t i = 0; i < accumulator_.size(); ++i) {
        // Clamping turns sums beyond the 16-bit range into full-scale samples instead of letting
        // them wrap.
        stereo[i] = static_cast<int16_t>(std::clamp(accumulator_[i], -32768, 32767));
    }
}

SoundManager::SoundManager() : SoundManager(CreateSdlAudioOutput()) {}

SoundManager::SoundManager(std::unique_ptr<AudioOutput> output) : output_(std::move(output)) {}

SoundManager::~SoundManager() {
    Shutdown();
}

bool SoundManager::Initialise() {
    if (ready_) return true;
    // A missing output, or one that fails to open, leaves the manager not ready; a later call
    // tries again.
    ready_ = output_ && output_->Open(mixer_);
    return ready_;
}

void SoundManager::Shutdown() {
    // Close runs only after a successful Initialise, so calling Shutdown twice (or from the
    // destructor after an explicit call) does nothing the second time.
    if (ready_ && output_) output_->Close();
    ready_ = false;
}

Sound::Sound(SoundManager* manager, const std::string& fileName, int voiceCount) : manager_(manager) {
    // At least one slot always exists, so PlaySound's modulo never divides by zero.
    voices_.resize(static_cast<size_t>(std::max(1, voiceCount)));
    // Without a ready manager no voices are registered and every slot keeps id −1, which the mixer
    // methods ignore.
    if (!manager_ || !manager_->Ready()) return;
    std::vector<uint8_t> bytes;
    std::shared_ptr<WaveData> wave;
    DebugLog("loading sound: ");
    DebugLog(fileName.c_str());
    DebugLog("\n");
    if (!ReadGameFile(fileName, bytes)) {
        DebugPrintLine("Sound Error: cannot read %s", fileName.c_str());
    } else {
        wave = std::make_shared<WaveData>();
        std::string reason;
        if (!ParseWave(bytes.data(), bytes.size(), *wave, reason)) {
            DebugPrintLine("Sound Error: %s: %s", fileName.c_str(), reason.c_str());
            wave.reset();
        }
    }
    for (VoiceSlot& slot : voices_) {
        // Each slot gets its own mixer voice sharing the one decoded wave; on a load failure the
        // slots still get voices with a null wave but are marked not loaded.
        slot.id = manager_->Mixer().AddVoice(wave);
        slot.loaded = wave != nullptr;
        DebugLog("sound ptr: ");
        DebugLogNumber(slot.id);
        DebugLog("\n");
    }
    if (wave) ownRate_ = wave->sampleRate;
}

Sound::~Sound() {
    if (!manager_) return;
    for (const VoiceSlot& slot : voices_) {
        // Only ids that were actually registered are released; slots left at −1 are skipped.
        if (slot.id >= 0) manager_->Mixer().RemoveVoice(slot.id);
    }
}

void Sound::PlaySound(bool looping, float pitch, float volume) {
    if (!manager_ || !manager_->Ready()) return;
    // Round robin over the slots, starting at slot 0 because lastVoice_ begins at −1: with three
    // voices, plays go 0, 1, 2, 0.
    lastVoice_ = (lastVoice_ + 1) % static_cast<int>(voices_.size());
    const VoiceSlot& slot = voices_[lastVoice_];
    SoundMixer& mixer = manager_->Mixer();
    lastRate_ = PlaybackRate(ownRate_, pitch);
    // The rate is set even when the sound is switched off or not loaded, so LastRate and the voice
    // agree either way.
    mixer.SetRate(slot.id, lastRate_);
    if (manager_->SoundsOn() && slot.loaded) {
        if (looping) {
            DebugLog("playing sound looping\n");
            // A looping start first stops the voice before Play restarts it from frame 0.
            mixer.Stop(slot.id);
        }
        mixer.Play(slot.id, looping);
    }
    // −1 is the marker for no fixed volume; any other value replaces the caller's volume.
    lastHundredthsDecibel_ = VolumeToHundredthsDecibel(fixedVolume != -1.0f ? fixedVolume : volume);
    mixer.SetGain(slot.id, HundredthsDecibelToGain(lastHundredthsDecibel_));
}
