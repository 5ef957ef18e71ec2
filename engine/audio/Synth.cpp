/*
 * Turns a recipe into samples in two passes: one works out how long the whole sound lasts, nested
 * layers included, and the other adds each layer's wave into a buffer of that size. Sums may pass
 * the -1..1 range while rendering and are limited only at the end. Both passes stop at the same
 * nesting depth, so the buffer fits what is rendered, and samples past its end are dropped.
 */
#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr double kMaxLength = 10;
constexpr double kTwoPi = 6.283185307179586;

double TotalLength(const SynthRecipe& r, int depth = 0) {
    double total = std::clamp(r.length, 0.0, kMaxLength);
    if (depth < 8)
        for (auto& l : r.layers) total = std::max(total, std::max(l.delay, 0.0) + TotalLength(l, depth + 1));
    return std::min(total, kMaxLength);
}

// Adds the recipe's own sound and its layers into `out`, from sample `start`.
void Render(const SynthRecipe& r, int sampleRate, std::size_t start, std::vector<float>& out, int depth) {
    const double length = std::clamp(r.length, 0.0, kMaxLength);
    const auto n = static_cast<std::size_t>(length * sampleRate);
    // Xorshift never leaves zero, so a seed of 0 becomes 1.
    std::uint32_t state = r.seed ? r.seed : 1;
    auto noise = [&] {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;  // xorshift32
        return static_cast<double>(state) / 2147483647.5 - 1.0;
    };
    double phase = 0, filtered = 0;
    const double cutEnd = r.lowpassEnd < 0 ? r.lowpass : r.lowpassEnd;
    for (std::size_t i = 0; i < n && start + i < out.size(); ++i) {
        double t = double(i) / sampleRate;
        double k = length > 0 ? t / length : 0;
        double f = r.frequency + (r.frequencyEnd - r.frequency) * k;
        if (r.vibrato > 0) f *= 1 + std::clamp(r.vibratoDepth, 0.0, 1.0) * std::sin(kTwoPi * r.vibrato * t);
        // Summing the phase sample by sample keeps the wave unbroken while the frequency sweeps.
        phase += f / sampleRate;
        phase -= std::floor(phase);
        double s = 0;
        switch (r.wave) {
            case Wave::Sine: s = std::sin(phase * kTwoPi); break;
            case Wave::Square: s = phase < 0.5 ? 1 : -1; break;
            case Wave::Saw: s = phase * 2 - 1; break;
            case Wave::Noise: s = noise(); break;
        }
        if (r.noise > 0) s = s * (1 - r.noise) + noise() * r.noise;
        if (r.lowpass > 0) {
            double cut = r.lowpass + (cutEnd - r.lowpass) * k;
            // The share of the gap to the input closed per sample: a cut of 1000 Hz at 22050 Hz
            // gives about 0.25.
            double a = 1 - std::exp(-kTwoPi * std::max(cut, 1.0) / sampleRate);
            filtered += a * (s - filtered);
            s = filtered;
        }
        double env = 1;
        if (r.attack > 0 && t < r.attack) env = t / r.attack;
        // Where fade-in and fade-out overlap, the quieter one holds.
        if (r.decay > 0 && length - t < r.decay) env = std::min(env, (length - t) / r.decay);
        out[start + i] += static_cast<float>(s * env * r.volume);
    }
    if (depth >= 8) return;
    for (auto& layer : r.layers)
        Render(layer, sampleRate, start + static_cast<std::size_t>(std::max(layer.delay, 0.0) * sampleRate), out,
               depth + 1);
}

}  // namespace

AudioClip Synthesize(const SynthRecipe& r, int sampleRate) {
    AudioClip clip;
    clip.name = r.name;
    clip.sampleRate = sampleRate;
    clip.samples.assign(static_cast<std::size_t>(TotalLength(r) * sampleRate), 0.0f);
    Render(r, sampleRate, 0, clip.samples, 0);
    for (float& s : clip.samples) s = std::clamp(s, -1.0f, 1.0f);
    return clip;
}

}  // namespace engine
