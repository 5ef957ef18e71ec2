#pragma once
// What the spawn managers share: the spawn pass, the cap of the pending count, and the check of
// a level's spawner settings.
#include <string>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/Handle.h"

namespace engine {
class World;
class Object;
}  // namespace engine

namespace game {

using SpawnPoints = std::vector<engine::Ref<engine::Object>>;

// Places `count` copies at the points in list order, wrapping to the first (the i-th copy at
// point i mod the number of points), with no rotation; each copy of a random one of `templates`.
// A point whose object is gone places nothing in its turn.
void SpawnInTurn(engine::World& world, const std::vector<engine::TemplateRef>& templates,
                 const SpawnPoints& points, int count);
// The same with one template.
void SpawnInTurn(engine::World& world, const engine::TemplateRef& tpl, const SpawnPoints& points, int count);

// The pending count after one more death: one more, never past the initial count.
inline int OneMorePending(int pending, int initial) { return pending + 1 < initial ? pending + 1 : initial; }

// False, with the field and why, when `count` copies cannot be placed: a negative count, or a
// positive one without spawn points or (when `needsTemplates`) without templates.
bool CheckSpawner(int count, std::string_view countField, std::size_t points, std::string_view pointsField,
                  bool hasTemplates, std::string_view templatesField, std::string& field, std::string& error);

}  // namespace game
