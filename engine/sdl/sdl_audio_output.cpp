// The SDL audio device as the sound manager's output.

#include <SDL2/SDL.h>

#include "engine/audio_output.h"
#include "engine/sound.h"
#include "base/debug_output.h"

namespace {

class SdlAudioOutput : public AudioOutput {
public:
    ~SdlAudioOutput() override { Close(); }

    bool Open(SoundMixer& mixer) override {
        if (device_) return true;
        if (!SDL_WasInit(SDL_INIT_AUDIO)) {
            if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
                DebugLog("init failure\n");
                DebugPrintLine("Sound: no audio (%s); the game runs silently", SDL_GetError());
                return false;
            }
            startedAudio_ = true;
        }
        SDL_AudioSpec wanted{};
        wanted.freq = kMixRate;
        wanted.format = AUDIO_S16SYS;
        wanted.channels = 2;
        wanted.samples = 1024;
        wanted.callback = &SdlAudioOutput::Callback;
        wanted.userdata = &mixer;
        SDL_AudioSpec obtained{};
        device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
        if (device_ == 0) {
            DebugLog("init failure\n");
            DebugPrintLine("Sound: no audio device (%s); the game runs silently", SDL_GetError());
            Close();
            return false;
        }
        SDL_PauseAudioDevice(device_, 0);
        return true;
    }

    void Close() override {
        if (device_) SDL_CloseAudioDevice(device_);
        device_ = 0;
        if (startedAudio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        startedAudio_ = false;
    }

private:
    static void Callback(void* mixer, Uint8* stream, int length) {
        static_cast<SoundMixer*>(mixer)->Mix(reinterpret_cast<int16_t*>(stream), length / 4);
    }

    SDL_AudioDeviceID device_ = 0;
    bool startedAudio_ = false;
};

}  // namespace

std::unique_ptr<AudioOutput> CreateSdlAudioOutput() {
    return std::make_unique<SdlAudioOutput>();
}
