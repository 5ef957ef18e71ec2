#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "game/creatures/Spawning.h"
#include "game/common/ObjectiveSupply.h"

namespace game {

// Fills the level with dinosaurs: an initial batch before the first frame, then every
// `wait_Before_Spawn_Dinosaurs_Time` seconds as many as were reported dead since, up to the
// initial count.
// Copies are not tracked: the manager knows only how many are pending.
class DinosaursManager : public engine::Component, public ObjectiveSupply {
public:
    static constexpr const char* kType = "DinosaursManager";
    static constexpr const char* kCheckSequence = "CheckToSpawnDinosaurs";
    std::string_view TypeName() const override { return kType; }
    void Describe(engine::Fields& f) override;
    bool Validate(std::string& field, std::string& error) const override;
    bool ValidateInScene(std::string_view file, const std::vector<engine::Object*>& roots, std::string& field,
                         std::string& error) override;
    int MostObjectiveDinosaurs() const override;
    void OnCreate() override { MakeInstance(); }
    void OnBegin() override;

    // One more dinosaur to replace (when `dinosaurs`), never more than the initial count.
    void DinosaursDied(bool dinosaurs);
    // Ends the periodic check; deaths still raise the pending count.
    void StopSpawning();

    // The registered manager: the first of the level. Empty once its object is gone.
    static engine::Ref<DinosaursManager> instance;

    std::vector<engine::TemplateRef> dinosaurs_Prefab;
    SpawnPoints dinosaurs_SpawnPoints;
    int dinosaurs_Count = 0;                      // the initial batch, then the pending count
    int initial_Dinosaurs_Count = 0;              // the cap of the pending count
    float wait_Before_Spawn_Dinosaurs_Time = 10;  // seconds of game time between spawn checks

private:
    void MakeInstance();
    void SpawnDinosaurs();
    engine::Sequence CheckToSpawnDinosaurs();
};

}  // namespace game
