#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "game/creatures/Spawning.h"
#include "game/common/ObjectiveSupply.h"

namespace game {

// Places the objective's dinosaurs once, before the first frame: each copy a random template at
// a random spawn point, drawn in that order (points may repeat). They are never replaced.
class ObjectiveManager : public engine::Component, public ObjectiveSupply {
public:
    static constexpr const char* kType = "ObjectiveManager";
    std::string_view TypeName() const override { return kType; }
    void Describe(engine::Fields& f) override;
    bool Validate(std::string& field, std::string& error) const override;
    bool ValidateInScene(std::string_view file, const std::vector<engine::Object*>& roots, std::string& field,
                         std::string& error) override;
    int MostObjectiveDinosaurs() const override { return dinosaurs_Count; }
    void OnCreate() override { MakeInstance(); }
    void OnBegin() override { SpawnDinosaurs(); }

    // The registered manager: the first of the level. Empty once its object is gone.
    static engine::Ref<ObjectiveManager> instance;

    std::vector<engine::TemplateRef> dinosaurs_Prefab;
    SpawnPoints dinosaurs_SpawnPoints;
    int dinosaurs_Count = 0;  // how many to place; 0 once placed

private:
    void MakeInstance();
    void SpawnDinosaurs();
};

}  // namespace game
