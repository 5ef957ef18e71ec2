#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "game/creatures/Spawning.h"

namespace game {

// Fills the level with animals: an initial batch before the first frame, then every
// `wait_Before_Spawn_Animals_Time` seconds as many as have died since, up to the initial count.
// Copies are not tracked: the manager knows only how many are pending.
class AnimalsManager : public engine::Component {
public:
    static constexpr const char* kType = "AnimalsManager";
    static constexpr const char* kCheckSequence = "CheckToSpawnAnimals";
    std::string_view TypeName() const override { return kType; }
    void Describe(engine::Fields& f) override;
    bool Validate(std::string& field, std::string& error) const override;
    bool ValidateInScene(std::string_view file, const std::vector<engine::Object*>& roots, std::string& field,
                         std::string& error) override;
    void OnCreate() override { MakeInstance(); }
    void OnBegin() override;

    // One more animal to replace (when `animals`), never more than the initial count.
    void AnimalsDied(bool animals);
    // Ends the periodic check; deaths still raise the pending count.
    void StopSpawning();

    // The registered manager: the first of the level. Empty once its object is gone.
    static engine::Ref<AnimalsManager> instance;

    std::vector<engine::TemplateRef> animals_Prefab;
    SpawnPoints animals_SpawnPoints;
    int animals_Count = 0;                      // the initial batch, then the pending count
    int initial_Animals_Count = 0;              // the cap of the pending count
    float wait_Before_Spawn_Animals_Time = 10;  // seconds of game time between spawn checks

private:
    void MakeInstance();
    void SpawnAnimals();
    engine::Sequence CheckToSpawnAnimals();
};

}  // namespace game
