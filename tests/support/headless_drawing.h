#pragma once
// A DrawContext on a recording device with a fixed clock, its own random generator and a
// sound manager whose output is silent but whose voices play (so a test can see that a sound
// started).

#include <memory>

#include "engine/audio_output.h"
#include "engine/draw_context.h"
#include "engine/sound.h"
#include "tests/support/recording_device.h"

class SilentAudioOutput : public AudioOutput {
public:
    bool Open(SoundMixer&) override { return true; }
    void Close() override {}
};

struct HeadlessDrawing {
    static constexpr uint32_t kClock = 123456;

    HeadlessDrawing() { sounds.Initialise(); }

    RecordingDevice device;
    CRandom random{1};
    SoundManager sounds{std::make_unique<SilentAudioOutput>()};
    DrawContext context{device, &sounds, [] { return kClock; }, random};
};
