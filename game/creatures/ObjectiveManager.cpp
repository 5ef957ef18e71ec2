/*
 * Checks the settings for placing objective dinosaurs, then places them in one pass at OnBegin.
 * Validate covers the counts and templates, while ValidateInScene takes the spawn points, which
 * need the scene's roots. OnCreate registers the first manager in the shared instance. OnBegin
 * spends dinosaurs_Count, so MostObjectiveDinosaurs gives the number to come before that and 0
 * after.
 */
#include "game/creatures/ObjectiveManager.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace game {

engine::Ref<ObjectiveManager> ObjectiveManager::instance;

void ObjectiveManager::Describe(engine::Fields& f) {
    f.RunTime("instance", instance);
    f.Designer("dinosaurs_Prefab", dinosaurs_Prefab);
    f.Designer("dinosaurs_SpawnPoints", dinosaurs_SpawnPoints);
    f.Designer("dinosaurs_Count", dinosaurs_Count).Range(0, kMaxSpawnCount);
}

bool ObjectiveManager::Validate(std::string& field, std::string& error) const {
    if (!CheckSpawner(dinosaurs_Count, "dinosaurs_Count", dinosaurs_SpawnPoints.size(), "dinosaurs_SpawnPoints",
                      !dinosaurs_Prefab.empty(), "dinosaurs_Prefab", field, error))
        return false;
    // A bad entry is reported by its index, so a wrong third template is named
    // "dinosaurs_Prefab[2]"; the first failure ends the check.
    for (std::size_t i = 0; i < dinosaurs_Prefab.size(); ++i) {
        if (IsObjectiveDinosaur(dinosaurs_Prefab[i])) continue;
        field = "dinosaurs_Prefab[" + std::to_string(i) + "]";
        error = dinosaurs_Prefab[i].path + " is no objective dinosaur (a DinosaursController with is_Target)";
        return false;
    }
    return CheckSpawnObjects(dinosaurs_Count, "dinosaurs_Count", dinosaurs_Prefab, field, error);
}

bool ObjectiveManager::ValidateInScene(std::string_view file, const std::vector<engine::Object*>& roots,
                                       std::string& field, std::string& error) {
    return CheckSpawnPoints(file, roots, dinosaurs_SpawnPoints, "dinosaurs_SpawnPoints", kType, field, error);
}

void ObjectiveManager::MakeInstance() {
    if (!instance) instance = this;
}

void ObjectiveManager::SpawnDinosaurs() {
    engine::World& world = GetWorld();
    engine::Random& random = world.Rand();
    for (int n = 0; n < dinosaurs_Count; ++n) {
        const int i = random.Range(0, int(dinosaurs_Prefab.size()));
        const int j = random.Range(0, int(dinosaurs_SpawnPoints.size()));
        if (dinosaurs_Prefab.empty() || dinosaurs_SpawnPoints.empty()) continue;
        engine::Object* point = dinosaurs_SpawnPoints[std::size_t(j)];
        // An empty point has used up its two draws and its turn: with a count of 5 and one such
        // draw, 4 are placed.
        if (point) world.Instantiate(dinosaurs_Prefab[std::size_t(i)], point->Position(), engine::Quat());
    }
    dinosaurs_Count = 0;
}

}  // namespace game
