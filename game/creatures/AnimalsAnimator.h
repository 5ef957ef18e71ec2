#pragma once
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"

namespace game {

// The animal's animation parameters: walk, run and scared poses, the attack and death triggers.
class AnimalsAnimator : public engine::Component {
public:
    static constexpr const char* kType = "AnimalsAnimator";
    std::string_view TypeName() const override { return kType; }
    void Describe(engine::Fields& f) override;
    void OnCreate() override;
    void OnBegin() override;

    void Walk(bool walk);
    void Run(bool run);
    void Scared(bool scared);
    void Attack();
    void Dead();

    engine::Ref<engine::Animator> anim;  // on the same object

private:
    // Parameter ids, looked up once so that a frame compares no names.
    void LookUpParameters();
    int mWalk = -1, mRun = -1, mScared = -1, mAttack = -1, mDead = -1;
};

}  // namespace game
