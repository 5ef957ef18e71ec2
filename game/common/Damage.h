#pragma once
// A creature whose controller takes a blow to its own health and dies its own death: the health
// component on the same object hands an enemy's damage to it.
namespace game {

class TakesOwnDamage {
public:
    virtual void ApplyDamage(float damage) = 0;

protected:
    ~TakesOwnDamage() = default;
};

}  // namespace game
