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

// The running level's count of objective dinosaurs brought down, which the dinosaurs raise and
// the level's clear condition reads: one process-wide value, on the game loop's thread.
struct ObjectiveCount {
    static inline int capturedDino = 0;
    static inline int dinoToCaptureStatic = 0;
};

}  // namespace game
