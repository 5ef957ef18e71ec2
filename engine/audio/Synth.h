#pragma once
// Procedural sounds: a clip made from a short recipe, the same samples on every run. A recipe is
// one tone or noise with an envelope, a pitch sweep, vibrato and a low-pass filter, plus layers:
// further recipes mixed in after their own delays (a melody, a shot's crack over its thump).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"

namespace engine {

enum class Wave { Sine, Square, Saw, Noise };

struct SynthRecipe {
    std::string name;
    double length = 0.1;  // seconds, at most 10; 0: only the layers sound
    Wave wave = Wave::Sine;
    double frequency = 440;     // Hz at the start
    double frequencyEnd = 440;  // Hz at the end (a sweep)
    double volume = 0.5;        // 0..1
    double attack = 0.005;      // seconds of fade-in
    double decay = 0.05;        // seconds of fade-out at the end
    double noise = 0;           // 0..1 of white noise mixed in
    double vibrato = 0;         // Hz of the pitch's wobble
    double vibratoDepth = 0;    // share of the pitch it wobbles by, 0..1
    double lowpass = 0;         // Hz where a one-pole filter starts cutting; 0: none
    double lowpassEnd = -1;     // Hz at the end (a sweep); < 0: as `lowpass`
    double delay = 0;           // seconds before a layer starts
    std::uint32_t seed = 1;     // for the noise
    std::vector<SynthRecipe> layers;
};

AudioClip Synthesize(const SynthRecipe& recipe, int sampleRate = 22050);

}  // namespace engine
