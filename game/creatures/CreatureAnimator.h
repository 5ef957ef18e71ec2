#pragma once
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"

namespace game {

// Sets a creature's animation parameters by their shared names: the walk, run and scared
// poses, the attack and death triggers. The ids are looked up once the controller is in place;
// a controller without one of them ignores that call. Dinosaurs and animals each have their
// own type of it, for their controllers to find.
class CreatureAnimator : public engine::Component {
public:
    void Describe(engine::Fields& f) override;
    void OnCreate() override;
    // A controller filled in code after creation is looked at again.
    void OnBegin() override { LookUpParameters(); }

    void Walk(bool walk);
    void Run(bool run);
    void Scared(bool scared);
    void Attack();
    void Dead();

    engine::Ref<engine::Animator> anim;  // on the same object

private:
    void LookUpParameters();
    int mWalk = -1, mRun = -1, mScared = -1, mAttack = -1, mDead = -1;
};

class DinosaursAnimator : public CreatureAnimator {
public:
    static constexpr const char* kType = "DinosaursAnimator";
    std::string_view TypeName() const override { return kType; }
};

class AnimalsAnimator : public CreatureAnimator {
public:
    static constexpr const char* kType = "AnimalsAnimator";
    std::string_view TypeName() const override { return kType; }
};

}  // namespace game
