#pragma once
#include "engine/core/Component.h"
#include "game/creatures/Spawning.h"

namespace game {

// Fills the level with hostile humans (cannibals) and boars, each kind from its one template at
// its own spawn points: an initial batch of each before the first frame, then, every
// `wait_Before_Spawn_Enemies_Time` seconds, the pending ones of each kind (cannibals first).
class EnemyManager : public engine::Component {
public:
    static constexpr const char* kType = "EnemyManager";
    static constexpr const char* kCheckSequence = "CheckToSpawnEnemies";
    std::string_view TypeName() const override { return kType; }
    void Describe(engine::Fields& f) override;
    bool Validate(std::string& field, std::string& error) const override;
    bool ValidateInScene(std::string_view file, const std::vector<engine::Object*>& roots, std::string& field,
                         std::string& error) override;
    void OnCreate() override { MakeInstance(); }
    void OnBegin() override;

    // One more cannibal (true) or boar (false) to replace, never more than the initial count.
    void EnemyDied(bool cannibal);
    // Ends the periodic check; deaths still raise the pending counts.
    void StopSpawning();

    // The registered manager: the first of the level. Empty once its object is gone.
    static engine::Ref<EnemyManager> instance;

    engine::TemplateRef boar_Prefab;
    engine::TemplateRef cannibal_Prefab;
    SpawnPoints cannibal_SpawnPoints;
    SpawnPoints boar_SpawnPoints;
    int cannibal_Enemy_Count = 0;  // the initial batch, then the pending count
    int boar_Enemy_Count = 0;
    int initial_Cannibal_Count = 0;  // caps of the pending counts
    int initial_Boar_Count = 0;
    float wait_Before_Spawn_Enemies_Time = 10;  // seconds of game time between spawn checks

private:
    void MakeInstance();
    void SpawnCannibals();
    void SpawnBoars();
    void SpawnEnemies();
    engine::Sequence CheckToSpawnEnemies();
};

}  // namespace game
