#pragma once
// What the spawn managers share: the spawn pass, the cap of the pending count, and the check of
// a level's spawner settings.
#include <span>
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

// Limits of one spawner: the copies one count may ask for, and the objects (a copy and all its
// children) one spawn pass may make. The shipped levels spawn at most 14 of a kind.
constexpr int kMaxSpawnCount = 1000;
constexpr std::size_t kMaxSpawnObjects = 20000;

// Places `count` copies at the points in list order, wrapping to the first (the i-th copy at
// point i mod the number of points), with no rotation; each copy of a random one of `templates`.
// A point whose object is gone places nothing in its turn.
void SpawnInTurn(engine::World& world, const std::vector<engine::TemplateRef>& templates, const SpawnPoints& points,
                 int count);
// The same with one template.
void SpawnInTurn(engine::World& world, const engine::TemplateRef& tpl, const SpawnPoints& points, int count);

// The pending count after one more death: one more, never past the initial count.
inline int OneMorePending(int pending, int initial) { return pending + 1 < initial ? pending + 1 : initial; }

// False, with the field and why, when `count` copies cannot be placed: a negative count, or a
// positive one without spawn points or (when `needsTemplates`) without templates.
bool CheckSpawner(int count, std::string_view countField, std::size_t points, std::string_view pointsField,
                  bool hasTemplates, std::string_view templatesField, std::string& field, std::string& error);

// False, with the count's field and why, when `count` copies of the largest of `templates` would
// make more than kMaxSpawnObjects objects in one pass.
bool CheckSpawnObjects(int count, std::string_view countField, std::span<const engine::TemplateRef> templates,
                       std::string& field, std::string& error);

// Whether a template makes an objective dinosaur: a DinosaursController with is_Target on its root.
bool IsObjectiveDinosaur(const engine::TemplateRef& tpl);

// Checks spawn points against the ground of the scene file (its Terrains, if it has any): a point
// off every terrain is refused, with `field` ("list[i]") and why; a point far above or below the
// ground is logged as a warning, naming `file`, and put on the ground.
bool CheckSpawnPoints(std::string_view file, const std::vector<engine::Object*>& roots, const SpawnPoints& points,
                      std::string_view pointsField, std::string_view owner, std::string& field, std::string& error);

}  // namespace game
