/*
 * Keeps a level stocked with animals in batches. OnBegin stores the designed count as the cap,
 * spawns the first batch and starts an endless sequence; AnimalsDied raises the pending count in
 * between, and the next check spawns that many and clears it.
 */
#include "game/creatures/AnimalsManager.h"

#include "engine/core/World.h"

namespace game {

engine::Ref<AnimalsManager> AnimalsManager::instance;

void AnimalsManager::Describe(engine::Fields& f) {
    f.RunTime("instance", instance);
    f.Designer("animals_Prefab", animals_Prefab);
    f.Designer("animals_SpawnPoints", animals_SpawnPoints);
    f.Designer("animals_Count", animals_Count).Range(0, kMaxSpawnCount);
    f.RunTime("initial_Animals_Count", initial_Animals_Count);
    f.Designer("wait_Before_Spawn_Animals_Time", wait_Before_Spawn_Animals_Time).Above(0);
    f.Operation<bool>("AnimalsDied", &AnimalsManager::AnimalsDied);
    f.Operation("StopSpawning", &AnimalsManager::StopSpawning);
}

bool AnimalsManager::Validate(std::string& field, std::string& error) const {
    // The second check runs only if the first passes, so field and error tell of the first
    // failure.
    return CheckSpawner(animals_Count, "animals_Count", animals_SpawnPoints.size(), "animals_SpawnPoints",
                        !animals_Prefab.empty(), "animals_Prefab", field, error) &&
           CheckSpawnObjects(animals_Count, "animals_Count", animals_Prefab, field, error);
}

bool AnimalsManager::ValidateInScene(std::string_view file, const std::vector<engine::Object*>& roots,
                                     std::string& field, std::string& error) {
    return CheckSpawnPoints(file, roots, animals_SpawnPoints, "animals_SpawnPoints", kType, field, error);
}

void AnimalsManager::MakeInstance() {
    // A later manager still spawns its own first batch, but deaths reported through `instance` do
    // not reach it.
    if (!instance) instance = this;
}

void AnimalsManager::OnBegin() {
    // Must come before SpawnAnimals, which sets animals_Count to 0 and would leave a cap of 0.
    initial_Animals_Count = animals_Count;
    SpawnAnimals();
    Begin(CheckToSpawnAnimals(), kCheckSequence);
}

void AnimalsManager::AnimalsDied(bool animals) {
    if (animals) animals_Count = OneMorePending(animals_Count, initial_Animals_Count);
}

void AnimalsManager::StopSpawning() { Stop(kCheckSequence); }

void AnimalsManager::SpawnAnimals() {
    SpawnInTurn(GetWorld(), animals_Prefab, animals_SpawnPoints, animals_Count);
    animals_Count = 0;
}

// One run that checks again and again: stopping it by name ends whichever wait is under way.
engine::Sequence AnimalsManager::CheckToSpawnAnimals() {
    for (;;) {
        // Waits first, since OnBegin has just spawned the initial batch.
        co_await engine::Seconds(wait_Before_Spawn_Animals_Time);
        SpawnAnimals();
    }
}

}  // namespace game
