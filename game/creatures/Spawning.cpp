/*
 * Places creatures at a level's spawn points and checks a spawner's settings. Both SpawnInTurn
 * overloads feed one helper, which pairs each copy with a point and asks a callback for its
 * template. The checks fill `field` and `error` only when they refuse. CheckSpawnPoints alone
 * changes the level, moving a badly placed point onto the ground.
 */
#include "game/creatures/Spawning.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/math/HeightField.h"
#include "engine/content/Content.h"
#include "engine/terrain/Terrain.h"
#include "game/creatures/DinosaursController.h"

namespace game {

namespace {

// Deals the copies over the points in turn: 5 copies on 3 points use points 0, 1, 2, 0, 1. `pick`
// is called before the point is looked at, so a point that is gone still costs its random draw. A
// null template or point skips the copy but uses up its turn.
template <class Pick>
void Spawn(engine::World& world, const SpawnPoints& points, int count, Pick&& pick) {
    std::size_t k = 0;
    for (int i = 0; i < count; ++i) {
        // With an empty list k is 0 and still not below the size, so the lookup gives null instead
        // of reading past the end.
        if (k >= points.size()) k = 0;
        const engine::TemplateRef* tpl = pick();
        engine::Object* point = k < points.size() ? points[k].get() : nullptr;
        if (tpl && point) world.Instantiate(*tpl, point->Position(), engine::Quat());
        ++k;
    }
}

std::size_t CountTree(const engine::Object& o) {
    std::size_t n = 1;
    for (const engine::Object* child : o.Children()) n += CountTree(*child);
    return n;
}

// Collects a parent before its children. CheckSpawnPoints relies on the order: the first terrain
// covering a point wins, and the first in the list is quoted in the error.
void FindTerrains(engine::Object& o, std::vector<const engine::Terrain*>& out) {
    if (const auto* t = o.Get<engine::Terrain>()) out.push_back(t);
    for (engine::Object* child : o.Children()) FindTerrains(*child, out);
}

std::string Metres(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", v);
    return text;
}

std::string Point(engine::Vec3 p) { return "(" + Metres(p.x) + ", " + Metres(p.y) + ", " + Metres(p.z) + ")"; }

// How far a spawn point may stand from the ground before it is put on it: creatures walk the
// ground, and the shipped points stand within half a metre of it.
constexpr float kGroundTolerance = 5;

}  // namespace

void SpawnInTurn(engine::World& world, const std::vector<engine::TemplateRef>& templates, const SpawnPoints& points,
                 int count) {
    Spawn(world, points, count, [&]() -> const engine::TemplateRef* {
        // Keeps the random draw from being asked for an index into an empty list.
        if (templates.empty()) return nullptr;
        return &templates[std::size_t(world.Rand().Range(0, int(templates.size())))];
    });
}

void SpawnInTurn(engine::World& world, const engine::TemplateRef& tpl, const SpawnPoints& points, int count) {
    Spawn(world, points, count, [&] { return &tpl; });
}

// A count of 0 passes before points and templates are looked at, so an idle spawner may leave both
// empty. A positive count lacking both is reported for its points.
bool CheckSpawner(int count, std::string_view countField, std::size_t points, std::string_view pointsField,
                  bool hasTemplates, std::string_view templatesField, std::string& field, std::string& error) {
    if (count < 0) {
        field = countField;
        error = "a count of creatures cannot be negative, found " + std::to_string(count);
        return false;
    }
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

// Assumes the worst draw, every copy being the largest template: 1000 copies of 20 objects pass
// (20000), 1000 of 21 are refused (21000). Templates without a prototype are left out.
bool CheckSpawnObjects(int count, std::string_view countField, std::span<const engine::TemplateRef> templates,
                       std::string& field, std::string& error) {
    std::size_t largest = 0;
    const engine::TemplateRef* which = nullptr;
    for (const engine::TemplateRef& t : templates) {
        const engine::Object* prototype = engine::TemplatePrototype(t);
        if (!prototype) continue;
        const std::size_t n = CountTree(*prototype);
        if (n > largest) largest = n, which = &t;
    }
    // The max keeps a negative count from turning into a huge unsigned number; CheckSpawner is the
    // one that refuses it. Past this line `which` is not null, so the message can read its path.
    if (!which || std::size_t(std::max(count, 0)) * largest <= kMaxSpawnObjects) return true;
    field = countField;
    error = std::to_string(count) + " copies of " + which->path + " (" + std::to_string(largest) +
            " objects each) make more than " + std::to_string(kMaxSpawnObjects) + " objects in one spawn";
    return false;
}

bool IsObjectiveDinosaur(const engine::TemplateRef& tpl) {
    const engine::Object* prototype = engine::TemplatePrototype(tpl);
    const auto* dinosaur = prototype ? prototype->Get<DinosaursController>() : nullptr;
    return dinosaur && dinosaur->is_Target;
}

// Stops at the first point off every terrain; points put on the ground before it keep their new
// place. Null points are skipped.
bool CheckSpawnPoints(std::string_view file, const std::vector<engine::Object*>& roots, const SpawnPoints& points,
                      std::string_view pointsField, std::string_view owner, std::string& field, std::string& error) {
    std::vector<const engine::Terrain*> terrains;
    for (engine::Object* root : roots) FindTerrains(*root, terrains);
    if (terrains.empty()) return true;
    // The ground is made when the level starts; its height field is made here to read it now.
    std::vector<engine::HeightField> fields(terrains.size());
    // Runs parallel to `terrains`: a height field is generated when the first point falls on its
    // terrain, then reused for later points.
    std::vector<bool> made(terrains.size(), false);
    for (std::size_t i = 0; i < points.size(); ++i) {
        engine::Object* point = points[i].get();
        if (!point) continue;
        const engine::Vec3 at = point->Position();
        std::size_t under = terrains.size();
        for (std::size_t t = 0; t < terrains.size() && under == terrains.size(); ++t) {
            const engine::Vec3 centre = terrains[t]->GetObject().Position();
            // A terrain reaches half its size each way from its object: size 200 at x 50 covers x
            // from -50 to 150, edges included.
            const float half = terrains[t]->size / 2;
            if (std::fabs(at.x - centre.x) <= half && std::fabs(at.z - centre.z) <= half) under = t;
        }
        if (under == terrains.size()) {
            const engine::Vec3 centre = terrains[0]->GetObject().Position();
            const float half = terrains[0]->size / 2;
            field = std::string(pointsField) + "[" + std::to_string(i) + "]";
            error = "spawn point \"" + point->Path() + "\" at " + Point(at) + " lies off the terrain (x from " +
                    Metres(centre.x - half) + " to " + Metres(centre.x + half) + ", z from " + Metres(centre.z - half) +
                    " to " + Metres(centre.z + half) + ")";
            return false;
        }
        const engine::Terrain& terrain = *terrains[under];
        if (!made[under]) {
            fields[under] = engine::HeightField::Generate(terrain.Settings());
            made[under] = true;
        }
        const engine::Vec3 centre = terrain.GetObject().Position();
        // The height field is read relative to the terrain's centre, whose own height is added
        // back. Over ground at 5, a point at 9 stays (4 m off) and one at 12 is moved (7 m off).
        const float ground = centre.y + fields[under].HeightAt(at.x - centre.x, at.z - centre.z);
        if (std::fabs(at.y - ground) <= kGroundTolerance) continue;
        engine::Log(std::string(file) + ": object \"" + point->Path() + "\": spawn point of " + std::string(owner) +
                    "." + std::string(pointsField) + "[" + std::to_string(i) + "] stands " +
                    Metres(std::fabs(at.y - ground)) + " m " + (at.y > ground ? "above" : "below") +
                    " the ground: placed on it");
        point->SetPosition({at.x, ground, at.z});
    }
    return true;
}

}  // namespace game
