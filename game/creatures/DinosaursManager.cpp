/*
 * Spawns one batch of dinosaurs at the start, then replaces reported deaths on a timer.
 * `dinosaurs_Count` has two roles: it is the batch size until OnBegin copies it to the cap, and
 * the number waiting to be spawned afterwards. DinosaursDied raises it, and SpawnDinosaurs uses it
 * up, both at the start and from the repeating sequence.
 */
#include "game/creatures/DinosaursManager.h"

#include "engine/core/World.h"

namespace game {

engine::Ref<DinosaursManager> DinosaursManager::instance;

void DinosaursManager::Describe(engine::Fields& f) {
    f.RunTime("instance", instance);
    f.Designer("dinosaurs_Prefab", dinosaurs_Prefab);
    f.Designer("dinosaurs_SpawnPoints", dinosaurs_SpawnPoints);
    f.Designer("dinosaurs_Count", dinosaurs_Count).Range(0, kMaxSpawnCount);
    f.RunTime("initial_Dinosaurs_Count", initial_Dinosaurs_Count);
    f.Designer("wait_Before_Spawn_Dinosaurs_Time", wait_Before_Spawn_Dinosaurs_Time).Above(0);
    f.Operation<bool>("DinosaursDied", &DinosaursManager::DinosaursDied);
    f.Operation("StopSpawning", &DinosaursManager::StopSpawning);
}

bool DinosaursManager::Validate(std::string& field, std::string& error) const {
    return CheckSpawner(dinosaurs_Count, "dinosaurs_Count", dinosaurs_SpawnPoints.size(), "dinosaurs_SpawnPoints",
                        !dinosaurs_Prefab.empty(), "dinosaurs_Prefab", field, error) &&
           CheckSpawnObjects(dinosaurs_Count, "dinosaurs_Count", dinosaurs_Prefab, field, error);
}

bool DinosaursManager::ValidateInScene(std::string_view file, const std::vector<engine::Object*>& roots,
                                       std::string& field, std::string& error) {
    return CheckSpawnPoints(file, roots, dinosaurs_SpawnPoints, "dinosaurs_SpawnPoints", kType, field, error);
}

// Reads the live count, so it gives the batch size only until OnBegin has spawned that batch and
// zeroed it. One objective template among several is enough to count the whole batch.
int DinosaursManager::MostObjectiveDinosaurs() const {
    // Dead dinosaurs report to no manager: the first batch is all it ever spawns.
    for (const engine::TemplateRef& t : dinosaurs_Prefab)
        if (IsObjectiveDinosaur(t)) return dinosaurs_Count;
    return 0;
}

// A later manager leaves the slot alone but still runs its own spawning.
void DinosaursManager::MakeInstance() {
    if (!instance) instance = this;
}

void DinosaursManager::OnBegin() {
    // Has to come before SpawnDinosaurs, which zeroes the count; after it the cap would be 0.
    initial_Dinosaurs_Count = dinosaurs_Count;
    SpawnDinosaurs();
    Begin(CheckToSpawnDinosaurs(), kCheckSequence);
}

void DinosaursManager::DinosaursDied(bool dinosaurs) {
    if (dinosaurs) dinosaurs_Count = OneMorePending(dinosaurs_Count, initial_Dinosaurs_Count);
}

void DinosaursManager::StopSpawning() { Stop(kCheckSequence); }

void DinosaursManager::SpawnDinosaurs() {
    SpawnInTurn(GetWorld(), dinosaurs_Prefab, dinosaurs_SpawnPoints, dinosaurs_Count);
    // Cleared however many copies were really made, so a shortfall is not carried over to the next
    // check.
    dinosaurs_Count = 0;
}

// One run that checks again and again: stopping it by name ends whichever wait is under way.
engine::Sequence DinosaursManager::CheckToSpawnDinosaurs() {
    for (;;) {
        // The wait comes first because OnBegin has already spawned the initial batch.
        co_await engine::Seconds(wait_Before_Spawn_Dinosaurs_Time);
        SpawnDinosaurs();
    }
}

}  // namespace game
