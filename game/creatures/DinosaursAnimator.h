#pragma once
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"

namespace game {

// Sets the dinosaur's animation parameters by their shared names. The parameter ids are looked
// up once; a controller without one of them ignores that call.
class DinosaursAnimator : public engine::Component {
public:
    static constexpr const char* kType = "DinosaursAnimator";
    std::string_view TypeName() const override { return kType; }
    void Describe(engine::Fields& f) override;
    void OnCreate() override;

    void Walk(bool walk);
    void Run(bool run);
    void Scared(bool scared);
    void Attack();
    void Dead();

    engine::Ref<engine::Animator> anim;  // on the same object

private:
    int mWalk = -1;
    int mRun = -1;
    int mScared = -1;
    int mAttack = -1;
    int mDead = -1;
};

}  // namespace game
