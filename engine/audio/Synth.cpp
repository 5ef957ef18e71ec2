#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>

namespace engine {

AudioClip Synthesize(const SynthRecipe& r, int sampleRate) {
    AudioClip clip;
    clip.name = r.name;
    clip.sampleRate = sampleRate;
    const double length = std::clamp(r.length, 0.0, 10.0);
    const auto n = static_cast<std::size_t>(length * sampleRate);
    clip.samples.resize(n);
    std::uint32_t state = r.seed ? r.seed : 1;
    auto noise = [&] {
        state ^= state << 13; state ^= state >> 17; state ^= state << 5;  // xorshift32
        return static_cast<double>(state) / 2147483647.5 - 1.0;
    };
    double phase = 0;
    for (std::size_t i = 0; i < n; ++i) {
        double t = double(i) / sampleRate;
        double k = length > 0 ? t / length : 0;
        double f = r.frequency + (r.frequencyEnd - r.frequency) * k;
        phase += f / sampleRate;
        phase -= std::floor(phase);
        double s = 0;
        switch (r.wave) {
            case Wave::Sine: s = std::sin(phase * 2 * 3.14159265358979); break;
            case Wave::Square: s = phase < 0.5 ? 1 : -1; break;
            case Wave::Saw: s = phase * 2 - 1; break;
            case Wave::Noise: s = noise(); break;
        }
        if (r.noise > 0) s = s * (1 - r.noise) + noise() * r.noise;
        double env = 1;
        if (r.attack > 0 && t < r.attack) env = t / r.attack;
        if (r.decay > 0 && length - t < r.decay) env = std::min(env, (length - t) / r.decay);
        clip.samples[i] = static_cast<float>(std::clamp(s * env * r.volume, -1.0, 1.0));
    }
    return clip;
}

}  // namespace engine
