/*
 * Passes a controller's pose changes and triggers to the Animator on the same object. Names are
 * turned into ids by LookUpParameters, and the setters then work with the ids alone.
 */
#include "game/creatures/CreatureAnimator.h"

#include "engine/core/Object.h"
#include "game/common/Names.h"

namespace game {

void CreatureAnimator::Describe(engine::Fields& f) {
    f.RunTime("anim", anim);
    f.Operation<bool>("Walk", &CreatureAnimator::Walk);
    f.Operation<bool>("Run", &CreatureAnimator::Run);
    f.Operation<bool>("Scared", &CreatureAnimator::Scared);
    f.Operation("Attack", &CreatureAnimator::Attack);
    f.Operation("Dead", &CreatureAnimator::Dead);
}

void CreatureAnimator::OnCreate() {
    anim = GetObject().Get<engine::Animator>();
    LookUpParameters();
}

void CreatureAnimator::LookUpParameters() {
    // Without an animator the ids keep their -1, which goes unused because each setter tests
    // `anim` too.
    if (!anim) return;
    mWalk = anim->ParameterId(AnimationTags::WALK_PARAMETER);
    mRun = anim->ParameterId(AnimationTags::RUN_PARAMETER);
    mScared = anim->ParameterId(AnimationTags::SCARED_PARAMETER);
    mAttack = anim->ParameterId(AnimationTags::ATTACK_TRIGGER);
    mDead = anim->ParameterId(AnimationTags::DEAD_TRIGGER);
}

// The poses are separate switches: turning one on leaves the others as they are, so controllers
// clear the old pose themselves.
void CreatureAnimator::Walk(bool walk) {
    if (anim) anim->SetBool(mWalk, walk);
}

void CreatureAnimator::Run(bool run) {
    if (anim) anim->SetBool(mRun, run);
}

void CreatureAnimator::Scared(bool scared) {
    if (anim) anim->SetBool(mScared, scared);
}

void CreatureAnimator::Attack() {
    if (anim) anim->SetTrigger(mAttack);
}

void CreatureAnimator::Dead() {
    if (anim) anim->SetTrigger(mDead);
}

}  // namespace game
