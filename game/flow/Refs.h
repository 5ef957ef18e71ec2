#pragma once
// Designer references may be left empty in a level; these helpers then do nothing.
#include "engine/audio/Audio.h"
#include "engine/core/Object.h"

namespace game {

inline void ShowIfSet(engine::Object* o, bool shown) {
    if (o) o->SetShown(shown);
}

inline void PlayIfSet(engine::AudioSource* s) {
    if (s) s->Play();
}

}  // namespace game
