/*
 * Synthesises short sounds as doubles, converts them to 16-bit samples and encodes those to MP3
 * with LAME. synthesize chooses a generator by the sound's kind; each one starts from a silent
 * buffer of the wanted length and fills it, mostly around full scale 1. The noisy kinds seed their
 * random numbers from the sound's name, so the order of random draws is part of the result.
 * encodeMp3 is a separate step that takes the finished samples.
 */
#include "sound.h"

#include <lame/lame.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <numbers>

#include "canvas.h"

namespace assetgen {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

using Samples = std::vector<double>;

// Gives at least one sample even for a length of zero, so the buffer is not empty. Half a second
// is 11025 samples.
Samples silence(double seconds) {
    return Samples(static_cast<size_t>(std::max(1.0, seconds * kSampleRate)), 0.0);
}

double timeOf(size_t i) {
    return static_cast<double>(i) / kSampleRate;
}

// A note starting at `start`: sine with a soft second harmonic, quick attack, decay `tau`.
void addNote(Samples& s, double start, double hz, double tau, double gain) {
    // Notes are added to what is there, so they can overlap. A start beyond the end adds nothing.
    size_t first = static_cast<size_t>(start * kSampleRate);
    for (size_t i = first; i < s.size(); ++i) {
        double t = timeOf(i - first);
        // The 5 ms rise avoids a click at the start of the note.
        double env = std::min(1.0, t / 0.005) * std::exp(-t / tau);
        // The envelope is also 0 at the very first sample, so the time test keeps the loop from
        // stopping before the note has begun.
        if (env < 1e-4 && t > 0.01) break;
        s[i] += gain * env * (std::sin(kTwoPi * hz * t) + 0.25 * std::sin(kTwoPi * 2 * hz * t));
    }
}

// Ramps both ends to zero so that a repeat has no jump. Each ramp takes at most half the buffer,
// so they do not overlap; for a single sample n is 0 and nothing is changed.
void fadeEnds(Samples& s, double seconds) {
    size_t n = std::min(s.size() / 2, static_cast<size_t>(seconds * kSampleRate));
    for (size_t i = 0; i < n; ++i) {
        double g = static_cast<double>(i) / n;
        s[i] *= g;
        s[s.size() - 1 - i] *= g;
    }
}

Samples tone(double seconds, double hz) {
    Samples s = silence(seconds);
    addNote(s, 0, hz, seconds / 4, 0.6);
    return s;
}

Samples chime(double seconds, double hz) {
    Samples s = silence(seconds);
    const double steps[] = {1.0, 1.25, 1.5};
    // Starts three notes a sixth of the length apart, at 1, 1.25 and 1.5 times the pitch: 784 Hz
    // is followed by 980 and 1176.
    for (int k = 0; k < 3; ++k) addNote(s, k * seconds / 6, hz * steps[k], seconds / 3, 0.35);
    return s;
}

Samples pop(double seconds, double hz) {
    Samples s = silence(seconds);
    // The pitch slides down to a quarter, from 500 to 125 Hz for example, so the phase is summed
    // sample by sample. Multiplying the current pitch by the time would give a wrong slide.
    double phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        double t = timeOf(i);
        double f = hz * std::pow(0.25, t / seconds);
        phase += kTwoPi * f / kSampleRate;
        s[i] = 0.7 * std::exp(-t / (seconds / 5)) * std::sin(phase);
    }
    return s;
}

Samples clicks(const std::string& name, double seconds) {
    Samples s = silence(seconds);
    Rng rng(seedFor(name.c_str()));
    for (double at = 0.01; at < seconds - 0.02; at += rng.range(0.05, 0.11)) {
        size_t first = static_cast<size_t>(at * kSampleRate);
        // A click is 180 samples of noise, about 8 ms or four decay times, by which point it has
        // nearly died away.
        for (size_t i = first; i < std::min(s.size(), first + 180); ++i)
            s[i] += 0.6 * std::exp(-timeOf(i - first) / 0.002) * rng.range(-1, 1);
    }
    return s;
}

// Noise through two one-pole low-passes; loops cleanly enough after the short end fades.
Samples noiseLoop(const std::string& name, double seconds, double cutoff) {
    Samples s = silence(seconds);
    Rng rng(seedFor(name.c_str()));
    // Converts the cutoff to a filter step: 2000 Hz gives about 0.43, and a lower cutoff gives a
    // smaller step and a duller sound.
    double a = 1 - std::exp(-kTwoPi * cutoff / kSampleRate);
    double y1 = 0, y2 = 0, peak = 1e-9;
    for (double& v : s) {
        y1 += a * (rng.range(-1, 1) - y1);
        y2 += a * (y1 - y2);
        v = y2;
        peak = std::max(peak, std::abs(v));
    }
    // Filtering lowers the level by an amount that depends on the cutoff, so the loudest sample is
    // scaled to 0.4. The tiny starting peak prevents a division by zero.
    for (double& v : s) v *= 0.4 / peak;
    fadeEnds(s, 0.01);
    return s;
}

Samples buzzLoop(const std::string& name, double seconds, double hz) {
    Samples s = silence(seconds);
    Rng rng(seedFor(name.c_str()));
    for (size_t i = 0; i < s.size(); ++i) {
        // The fraction of the current cycle, stretched to -1 to 1, forms a sawtooth.
        double phase = std::fmod(timeOf(i) * hz, 1.0);
        s[i] = 0.3 * (2 * phase - 1) + 0.05 * rng.range(-1, 1);
    }
    fadeEnds(s, 0.01);
    return s;
}

// A short phrase in a major key, with a bass note per bar, repeated to fill the time.
Samples tune(double seconds, double key) {
    Samples s = silence(seconds);
    // Values are semitones above the key, and -1 is a rest. Bass steps may be negative because
    // they are not tested for rests.
    const int melody[] = {0, 4, 7, 12, 11, 7, 9, 7, 5, 4, 2, 4, 0, 2, 4, -1};
    const int bass[] = {0, -5, -3, -5};
    constexpr double kBeat = 0.25;
    auto pitch = [key](int semitones) { return key * std::pow(2.0, semitones / 12.0); };
    int n = 0;
    // Sixteen beats of 0.25 s make a 4 s phrase, and four bass notes of four beats last equally
    // long, so both repeat together.
    for (double at = 0; at < seconds - kBeat; at += kBeat, ++n) {
        int step = melody[n % std::size(melody)];
        if (step >= 0) addNote(s, at, pitch(step), 0.18, 0.3);
        if (n % 4 == 0) addNote(s, at, pitch(bass[(n / 4) % std::size(bass)] - 12), 0.5, 0.25);
    }
    fadeEnds(s, 0.02);
    return s;
}

double hzOr(const manifest::Sound& sound, double fallback) {
    return sound.hz > 0 ? sound.hz : fallback;
}

}  // namespace

std::vector<std::int16_t> synthesize(const std::string& name, const manifest::Sound& sound) {
    // Any kind not named below falls through to the tune.
    const std::string& k = sound.kind;
    double secs = sound.seconds;
    Samples s;
    if (k == "tone")
        s = tone(secs, hzOr(sound, 880));
    else if (k == "chime")
        s = chime(secs, hzOr(sound, 784));
    else if (k == "pop")
        s = pop(secs, hzOr(sound, 500));
    else if (k == "clicks")
        s = clicks(name, secs);
    else if (k == "noise-loop")
        s = noiseLoop(name, secs, hzOr(sound, 2000));
    else if (k == "buzz-loop")
        s = buzzLoop(name, secs, hzOr(sound, 120));
    else
        s = tune(secs, hzOr(sound, 392));

    std::vector<std::int16_t> pcm(s.size());
    // Overlapping notes can exceed 1, so values are clamped before conversion, where they could
    // overflow. Full scale becomes 32000, just under the 16-bit limit.
    std::transform(s.begin(), s.end(), pcm.begin(), [](double v) {
        return static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 32000));
    });
    return pcm;
}

bool encodeMp3(const std::vector<std::int16_t>& samples, std::vector<std::uint8_t>* out,
               std::string* error) {
    // LAME sets up shared tables on first use; one encoder at a time keeps that safe.
    static std::mutex lameMutex;
    std::lock_guard lock(lameMutex);

    lame_global_flags* lame = lame_init();
    if (!lame) {
        *error = "LAME: cannot create an encoder";
        return false;
    }
    lame_set_num_channels(lame, 1);
    lame_set_in_samplerate(lame, kSampleRate);
    lame_set_out_samplerate(lame, kSampleRate);
    lame_set_mode(lame, MONO);
    lame_set_VBR(lame, vbr_off);
    lame_set_brate(lame, 48);
    lame_set_quality(lame, 5);
    lame_set_bWriteVbrTag(lame, 0);
    lame_set_write_id3tag_automatic(lame, 0);
    // Applies the settings above, so they must all be made before this call.
    if (lame_init_params(lame) < 0) {
        lame_close(lame);
        *error = "LAME: settings refused";
        return false;
    }

    const int count = static_cast<int>(samples.size());
    // LAME's stated worst case is 1.25 bytes a sample plus 7200: 1000 samples reserve 8450 bytes.
    out->assign(static_cast<size_t>(count) * 5 / 4 + 7200, 0);
    std::vector<short> pcm(samples.begin(), samples.end());
    int written = lame_encode_buffer(lame, pcm.data(), pcm.data(), count, out->data(),
                                     static_cast<int>(out->size()));
    // The encoder still holds its last frames; they go straight after the bytes already written,
    // into the room that is left.
    int flushed = written < 0 ? -1
                              : lame_encode_flush(lame, out->data() + written,
                                                  static_cast<int>(out->size()) - written);
    lame_close(lame);
    if (written < 0 || flushed < 0) {
        *error = "LAME: encoding failed";
        return false;
    }
    out->resize(static_cast<size_t>(written + flushed));
    return true;
}

}  // namespace assetgen
