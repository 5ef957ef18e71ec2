/*
 * Holds the one placement loop behind both forms of SpawnInTurn, which differ only in how a copy's
 * template is picked, and the settings check that explains why a spawner cannot do its work.
 */
#include "game/creatures/Spawning.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace game {

namespace {

// pick is called once per copy, before the point is tested, so a random pick is drawn even for a
// turn that places nothing. It may return null, which skips the copy.
template <class Pick>
void Spawn(engine::World& world, const SpawnPoints& points, int count, Pick&& pick) {
    std::size_t k = 0;
    for (int i = 0; i < count; ++i) {
        // With 3 points and 5 copies, k runs 0, 1, 2, 0, 1. An empty list leaves k at 0, which the
        // bounds test below turns into a null point.
        if (k >= points.size()) k = 0;
        const engine::TemplateRef* tpl = pick();
        engine::Object* point = k < points.size() ? points[k].get() : nullptr;
        if (tpl && point) world.Instantiate(*tpl, point->Position(), engine::Quat());
        ++k;
    }
}

}  // namespace

void SpawnInTurn(engine::World& world, const std::vector<engine::TemplateRef>& templates,
                 const SpawnPoints& points, int count) {
    Spawn(world, points, count, [&]() -> const engine::TemplateRef* {
        if (templates.empty()) return nullptr;
        return &templates[std::size_t(world.Rand().Range(0, int(templates.size())))];
    });
}

void SpawnInTurn(engine::World& world, const engine::TemplateRef& tpl, const SpawnPoints& points, int count) {
    Spawn(world, points, count, [&] { return &tpl; });
}

bool CheckSpawner(int count, std::string_view countField, std::size_t points, std::string_view pointsField,
                  bool hasTemplates, std::string_view templatesField, std::string& field, std::string& error) {
    if (count < 0) {
        field = countField;
        error = "a count of creatures cannot be negative, found " + std::to_string(count);
        return false;
    }
    // A spawner set to 0 is valid without points or templates, so this exit must precede those two
    // checks.
    if (count == 0) return true;
    if (points == 0) {
        field = pointsField;
        error = std::to_string(count) + " to spawn need at least one spawn point";
        return false;
    }
    if (!hasTemplates) {
        field = templatesField;
        error = std::to_string(count) + " to spawn need at least one template";
        return false;
    }
    return true;
}

}  // namespace game
