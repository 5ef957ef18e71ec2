/*
 * Runs two independent spawners, cannibals and boars, from one timer. Each kind has its own
 * template, points, pending count and cap. OnBegin turns the configured counts into caps and
 * spawns both batches; after that EnemyDied raises one count or the other, and the next check
 * spawns and clears both.
 */
#include "game/creatures/EnemyManager.h"

#include "engine/core/World.h"

namespace game {

engine::Ref<EnemyManager> EnemyManager::instance;

void EnemyManager::Describe(engine::Fields& f) {
    f.RunTime("instance", instance);
    f.Designer("boar_Prefab", boar_Prefab);
    f.Designer("cannibal_Prefab", cannibal_Prefab);
    f.Designer("cannibal_SpawnPoints", cannibal_SpawnPoints);
    f.Designer("boar_SpawnPoints", boar_SpawnPoints);
    f.Designer("cannibal_Enemy_Count", cannibal_Enemy_Count).Range(0, kMaxSpawnCount);
    f.Designer("boar_Enemy_Count", boar_Enemy_Count).Range(0, kMaxSpawnCount);
    f.RunTime("initial_Cannibal_Count", initial_Cannibal_Count);
    f.RunTime("initial_Boar_Count", initial_Boar_Count);
    f.Designer("wait_Before_Spawn_Enemies_Time", wait_Before_Spawn_Enemies_Time).Above(0);
    f.Operation<bool>("EnemyDied", &EnemyManager::EnemyDied);
    f.Operation("StopSpawning", &EnemyManager::StopSpawning);
}

// The checks stop at the first failure, so later ones do not run once a problem is found. The last
// two take a list of templates, hence each single prefab is passed as a range of length one.
bool EnemyManager::Validate(std::string& field, std::string& error) const {
    return CheckSpawner(cannibal_Enemy_Count, "cannibal_Enemy_Count", cannibal_SpawnPoints.size(),
                        "cannibal_SpawnPoints", bool(cannibal_Prefab), "cannibal_Prefab", field, error) &&
           CheckSpawner(boar_Enemy_Count, "boar_Enemy_Count", boar_SpawnPoints.size(), "boar_SpawnPoints",
                        bool(boar_Prefab), "boar_Prefab", field, error) &&
           CheckSpawnObjects(cannibal_Enemy_Count, "cannibal_Enemy_Count", {&cannibal_Prefab, 1}, field, error) &&
           CheckSpawnObjects(boar_Enemy_Count, "boar_Enemy_Count", {&boar_Prefab, 1}, field, error);
}

bool EnemyManager::ValidateInScene(std::string_view file, const std::vector<engine::Object*>& roots, std::string& field,
                                   std::string& error) {
    return CheckSpawnPoints(file, roots, cannibal_SpawnPoints, "cannibal_SpawnPoints", kType, field, error) &&
           CheckSpawnPoints(file, roots, boar_SpawnPoints, "boar_SpawnPoints", kType, field, error);
}

void EnemyManager::MakeInstance() {
    if (!instance) instance = this;
}

void EnemyManager::OnBegin() {
    // Both caps are saved before SpawnEnemies zeroes the counts they come from.
    initial_Cannibal_Count = cannibal_Enemy_Count;
    initial_Boar_Count = boar_Enemy_Count;
    SpawnEnemies();
    Begin(CheckToSpawnEnemies(), kCheckSequence);
}

// With a cap of 4 and 3 boars pending, one more boar death makes 4 and the next leaves it at 4;
// the cannibal count is untouched.
void EnemyManager::EnemyDied(bool cannibal) {
    if (cannibal) cannibal_Enemy_Count = OneMorePending(cannibal_Enemy_Count, initial_Cannibal_Count);
    else boar_Enemy_Count = OneMorePending(boar_Enemy_Count, initial_Boar_Count);
}

void EnemyManager::StopSpawning() { Stop(kCheckSequence); }

void EnemyManager::SpawnCannibals() {
    SpawnInTurn(GetWorld(), cannibal_Prefab, cannibal_SpawnPoints, cannibal_Enemy_Count);
    // What was pending counts as handled, so the next check spawns only for deaths reported after
    // this point.
    cannibal_Enemy_Count = 0;
}

void EnemyManager::SpawnBoars() {
    SpawnInTurn(GetWorld(), boar_Prefab, boar_SpawnPoints, boar_Enemy_Count);
    boar_Enemy_Count = 0;
}

void EnemyManager::SpawnEnemies() {
    SpawnCannibals();
    SpawnBoars();
}

// One run that checks again and again: stopping it by name ends whichever wait is under way.
engine::Sequence EnemyManager::CheckToSpawnEnemies() {
    for (;;) {
        // One wait serves both kinds. A death reported just after a check waits almost the whole
        // period, nearly 10 s at the default.
        co_await engine::Seconds(wait_Before_Spawn_Enemies_Time);
        SpawnEnemies();
    }
}

}  // namespace game
