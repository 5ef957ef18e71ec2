#pragma once
// Designer references may be left empty in a level; these helpers then do nothing.
#include "engine/audio/Audio.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace game {

inline void ShowIfSet(engine::Object* o, bool shown) {
    if (o) o->SetShown(shown);
}

inline void PlayIfSet(engine::AudioSource* s) {
    if (s) s->Play();
}

// A copy of an effect template at `at`, with no rotation, removed after `seconds` of game time.
inline void SpawnIfSet(const engine::TemplateRef& effect, engine::Object& at, double seconds) {
    engine::World& world = at.GetWorld();
    if (engine::Object* copy = world.Instantiate(effect, at.Position(), engine::Quat())) world.Remove(*copy, seconds);
}

}  // namespace game
