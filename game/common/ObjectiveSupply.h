#pragma once
// What can bring objective dinosaurs into a level, for the check of the level's objective when
// its file loads: a spawner of objective dinosaurs, or an objective dinosaur placed in the file.
namespace game {

class ObjectiveSupply {
public:
    // The most objective dinosaurs this can ever bring into the level.
    virtual int MostObjectiveDinosaurs() const = 0;

protected:
    ~ObjectiveSupply() = default;
};

}  // namespace game
