/*
 * Turns an animal's poses and one-off moves into parameters of the Animator on its own object. The
 * ids are resolved at creation and again at begin, and the setters then forward their value under
 * the stored id. Without an Animator each setter does nothing.
 */
#include "game/creatures/AnimalsAnimator.h"

#include "engine/core/Object.h"
#include "game/flow/Names.h"

namespace game {

void AnimalsAnimator::Describe(engine::Fields& f) {
    f.RunTime("anim", anim);
    f.Operation<bool>("Walk", &AnimalsAnimator::Walk);
    f.Operation<bool>("Run", &AnimalsAnimator::Run);
    f.Operation<bool>("Scared", &AnimalsAnimator::Scared);
    f.Operation("Attack", &AnimalsAnimator::Attack);
    f.Operation("Dead", &AnimalsAnimator::Dead);
}

void AnimalsAnimator::OnCreate() {
    anim = GetObject().Get<engine::Animator>();
    LookUpParameters();
}

// The controller's parameter list may be filled after creation (in code); look again.
void AnimalsAnimator::OnBegin() { LookUpParameters(); }

void AnimalsAnimator::LookUpParameters() {
    // With no Animator the ids keep their -1, which goes nowhere because every setter tests `anim`
    // first.
    if (!anim) return;
    mWalk = anim->ParameterId(AnimationTags::WALK_PARAMETER);
    mRun = anim->ParameterId(AnimationTags::RUN_PARAMETER);
    mScared = anim->ParameterId(AnimationTags::SCARED_PARAMETER);
    mAttack = anim->ParameterId(AnimationTags::ATTACK_TRIGGER);
    mDead = anim->ParameterId(AnimationTags::DEAD_TRIGGER);
}

void AnimalsAnimator::Walk(bool walk) {
    if (anim) anim->SetBool(mWalk, walk);
}

void AnimalsAnimator::Run(bool run) {
    if (anim) anim->SetBool(mRun, run);
}

void AnimalsAnimator::Scared(bool scared) {
    if (anim) anim->SetBool(mScared, scared);
}

// Takes no value, unlike the poses: nothing here has to switch it off again.
void AnimalsAnimator::Attack() {
    if (anim) anim->SetTrigger(mAttack);
}

void AnimalsAnimator::Dead() {
    if (anim) anim->SetTrigger(mDead);
}

}  // namespace game
