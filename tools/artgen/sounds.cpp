// Sounds: short, soft synthesized effects written as 16-bit PCM mono 44100 Hz RIFF WAVE.
#include "tools/artgen/paint.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// Every sample count and duration in seconds goes through this rate, and Wave writes it into the
// header, so changing it moves the pitch maths and the file's declared rate together.
constexpr int kRate = 44100;

// A mono buffer of doubles holding floor(seconds × kRate) samples, all starting at zero; Tone and
// NoiseBurst add into it and Wave turns it into bytes.
struct Voice {
    std::vector<double> s;
    explicit Voice(double seconds) : s(size_t(seconds * kRate), 0.0) {}
};

// Deterministic noise.
struct Noise {
    // Each Noise starts from the same seed, so every NoiseBurst replays the same sequence and the
    // files come out identical on every run.
    uint32_t state = 12345;
    double next() {
        // Linear congruential step; unsigned arithmetic wraps modulo 2^32.
        state = state * 1664525u + 1013904223u;
        // The top 24 bits give a value in [0, 1), which is then scaled to [-1, 1).
        return double(state >> 8) / double(1u << 24) * 2.0 - 1.0;
    }
};

// Rises linearly from 0 to 1 over attack seconds (at once when attack is 0), times an exponential
// fall with time constant decay, and is zero before t = 0. Example: attack 0.01, decay 0.18 at t =
// 0.01 gives 1 × exp(-0.0556) ≈ 0.946.
double Env(double t, double attack, double decay) {
    if (t < 0) return 0;
    double a = attack > 0 ? std::min(1.0, t / attack) : 1.0;
    return a * std::exp(-t / decay);
}

// Adds a tone whose frequency glides from f0 to f1; shape 0 sine, 1 soft triangle, 2 bell partials.
void Tone(Voice& v, double start, double length, double f0, double f1, double gain, double attack, double decay,
          int shape = 0, double vibrato = 0.0) {
    // Phase is summed sample by sample rather than computed as f × t, so the pitch can glide and
    // wobble without jumps in the waveform.
    double phase = 0;
    size_t first = size_t(start * kRate);
    size_t count = size_t(length * kRate);
    // Writing stops at the end of the voice, so a tone that runs past it is cut short instead of
    // writing out of range.
    for (size_t i = 0; i < count && first + i < v.s.size(); ++i) {
        double t = double(i) / kRate;
        double k = t / length;
        // Exponential glide: k runs from 0 to 1 over the tone, so the click's 1900 → 1100 Hz at k
        // = 0.5 is 1900 × √(1100/1900) ≈ 1446 Hz. Vibrato is a 6 Hz relative wobble; 0.01 moves
        // the pitch by ±1 %.
        double f = f0 * std::pow(f1 / f0, k) * (1.0 + vibrato * std::sin(2 * M_PI * 6 * t));
        phase += 2 * M_PI * f / kRate;
        double x;
        if (shape == 0) {
            x = std::sin(phase);
        } else if (shape == 1) {
            x = std::sin(phase) + 0.18 * std::sin(3 * phase) + 0.06 * std::sin(5 * phase);
        } else {
            // The bell partials sit at 2.76 and 5.4 times the phase and die away faster than the
            // fundamental (rates 6 and 12 per second), so the tone starts bright and settles.
            x = std::sin(phase) + 0.5 * std::sin(2.76 * phase) * std::exp(-t * 6) + 0.25 * std::sin(5.4 * phase) * std::exp(-t * 12);
        }
        // Ramps the last 4 ms, about 176 samples, linearly down to zero.
        double tail = std::min(1.0, (length - t) / 0.004);  // no click at the end
        // Adds into the buffer, so overlapping tones mix.
        v.s[first + i] += gain * x * Env(t, attack, decay) * tail;
    }
}

// smooth is a one-pole low-pass coefficient: 1 passes the raw noise and smaller values dull it.
// The attack is fixed at 1 ms.
void NoiseBurst(Voice& v, double start, double length, double gain, double decay, double smooth) {
    Noise n;
    double lp = 0;
    size_t first = size_t(start * kRate);
    for (size_t i = 0; i < size_t(length * kRate) && first + i < v.s.size(); ++i) {
        double t = double(i) / kRate;
        lp += smooth * (n.next() - lp);
        v.s[first + i] += gain * lp * Env(t, 0.001, decay);
    }
}

// Takes the voice by value, so the edge fades below leave the caller's buffer alone. peak sets the
// loudest sample as a fraction of full scale.
std::vector<uint8_t> Wave(Voice v, double peak = 0.7) {
    // Starting above zero means a silent voice divides by a tiny number instead of zero.
    double m = 1e-9;
    for (double x : v.s) m = std::max(m, std::fabs(x));
    // The fade at each end is at most 176 samples (4 ms), but never more than half the buffer, so
    // the two ramps cannot overlap.
    size_t fade = std::min<size_t>(v.s.size() / 2, kRate / 250);
    for (size_t i = 0; i < fade; ++i) {
        double g = double(i) / fade;
        v.s[i] *= g;
        v.s[v.s.size() - 1 - i] *= g;
    }
    std::vector<uint8_t> out;
    // Writes x as little-endian bytes; used for the header fields and for the samples.
    auto put = [&](uint32_t x, int bytes) {
        for (int k = 0; k < bytes; ++k) out.push_back(uint8_t(x >> (8 * k)));
    };
    // Two bytes per 16-bit mono sample.
    uint32_t dataBytes = uint32_t(v.s.size() * 2);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size counts everything after this field: the 36 remaining header bytes plus the
    // data.
    put(36 + dataBytes, 4);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put(16, 4);
    put(1, 2);          // PCM
    put(1, 2);          // mono
    put(kRate, 4);
    put(kRate * 2, 4);  // bytes per second
    put(2, 2);          // block align
    put(16, 2);         // bits per sample
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    put(dataBytes, 4);
    for (double x : v.s) {
        // Normalises to the loudest sample and then scales by peak; with peak 0.6 the loudest
        // sample becomes round(0.6 × 32767) = 19660.
        int s = int(std::lround(std::clamp(x / m * peak, -1.0, 1.0) * 32767));
        // Going through int16 and then uint16 turns negative values into their two's-complement
        // bit pattern before put writes the low two bytes.
        put(uint32_t(uint16_t(int16_t(s))), 2);
    }
    return out;
}

// Equal temperament from A4 = 440 Hz: Note(3) ≈ 523.3 Hz and Note(15) ≈ 1046.5 Hz.
double Note(int semitonesFromA4) { return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0); }

}  // namespace

void WriteSounds(ArtWriter& out) {
    {  // button click: a short bright "zw-ick"
        Voice v(0.07);
        Tone(v, 0, 0.06, 1900, 1100, 0.8, 0.001, 0.018, 1);
        NoiseBurst(v, 0, 0.012, 0.25, 0.004, 0.5);
        out.Bytes("zwick.wav", Wave(v, 0.6));
    }
    {  // soft tick for moving a block
        Voice v(0.04);
        Tone(v, 0, 0.04, 1300, 1250, 1.0, 0.0005, 0.008, 0);
        out.Bytes("uiClick.wav", Wave(v, 0.45));
    }
    {  // fanfare: a rising major arpeggio into a warm chord
        Voice v(1.3);
        const int notes[4] = {3, 7, 10, 15};  // C5 E5 G5 C6
        // Four notes start 0.11 s apart, and each lasts 0.5 s.
        for (int k = 0; k < 4; ++k) Tone(v, 0.11 * k, 0.5, Note(notes[k]), Note(notes[k]), 0.5, 0.01, 0.18, 1);
        // The chord sounds the upper three notes again from 0.46 s for 0.84 s, ending exactly at
        // the voice's 1.3 s, with a slight vibrato.
        for (int k = 0; k < 3; ++k) Tone(v, 0.46, 0.84, Note(notes[k + 1]), Note(notes[k + 1]), 0.35, 0.02, 0.45, 1, 0.004);
        out.Bytes("fanfare1.wav", Wave(v, 0.6));
    }
    {  // cow: a friendly low "moo"
        Voice v(0.75);
        Tone(v, 0, 0.75, 150, 118, 0.9, 0.08, 0.5, 1, 0.01);
        // A tone an octave above the first (300/150 and 236/118) at lower gain fills out the
        // sound.
        Tone(v, 0, 0.75, 300, 236, 0.25, 0.1, 0.4, 0, 0.01);
        out.Bytes("cow.wav", Wave(v, 0.6));
    }
    {  // landing: soft thump with a tiny ping
        Voice v(0.14);
        Tone(v, 0, 0.12, 220, 110, 0.9, 0.001, 0.03, 0);
        Tone(v, 0.01, 0.12, 2600, 2600, 0.15, 0.001, 0.03, 2);
        out.Bytes("tickle.wav", Wave(v, 0.55));
    }
    {  // score: "wa-dow", two quick rising notes
        Voice v(0.22);
        Tone(v, 0, 0.1, Note(7), Note(9), 0.7, 0.004, 0.06, 1);
        Tone(v, 0.08, 0.14, Note(14), Note(15), 0.7, 0.004, 0.07, 1);
        out.Bytes("wadow.wav", Wave(v, 0.55));
    }
    {  // bells
        Voice a(0.9);
        Tone(a, 0, 0.9, Note(15), Note(15), 0.8, 0.001, 0.3, 2);
        out.Bytes("bell1.wav", Wave(a, 0.55));
        Voice b(0.55);
        Tone(b, 0, 0.55, Note(22), Note(22), 0.8, 0.001, 0.18, 2);
        out.Bytes("bell2.wav", Wave(b, 0.55));
        Voice c(0.7);
        const int down[3] = {19, 15, 10};
        // Each later note starts 0.09 s later and is shortened by the same amount, so all three
        // end at the voice's 0.7 s.
        for (int k = 0; k < 3; ++k) Tone(c, 0.09 * k, 0.7 - 0.09 * k, Note(down[k]), Note(down[k]), 0.7, 0.001, 0.16, 2);
        out.Bytes("bell-down.wav", Wave(c, 0.55));
    }
    {  // bounce / shot: a short rubbery "boww"
        Voice v(0.2);
        Tone(v, 0, 0.2, 380, 150, 0.9, 0.002, 0.07, 0, 0.04);
        out.Bytes("boww.wav", Wave(v, 0.5));
    }
    {  // hit: a falling whistle with a little grit
        Voice v(0.3);
        Tone(v, 0, 0.3, 2400, 700, 0.7, 0.002, 0.1, 0);
        NoiseBurst(v, 0, 0.05, 0.25, 0.015, 0.3);
        out.Bytes("ricochet.wav", Wave(v, 0.5));
    }
}
