#pragma once
// Procedural sounds: a clip made from a short recipe, the same samples on every run.
#include <cstdint>
#include <string>

#include "engine/audio/Audio.h"

namespace engine {

enum class Wave { Sine, Square, Saw, Noise };

struct SynthRecipe {
    std::string name;
    double length = 0.1;        // seconds, at most 10
    Wave wave = Wave::Sine;
    double frequency = 440;     // Hz at the start
    double frequencyEnd = 440;  // Hz at the end (a sweep)
    double volume = 0.5;        // 0..1
    double attack = 0.005;      // seconds of fade-in
    double decay = 0.05;        // seconds of fade-out at the end
    double noise = 0;           // 0..1 of white noise mixed in
    std::uint32_t seed = 1;     // for the noise
};

AudioClip Synthesize(const SynthRecipe& recipe, int sampleRate = 22050);

}  // namespace engine
