/*
 * Turns a dinosaur's pose and action calls into animator parameters, using ids resolved once in
 * OnCreate. Without an animator the ids stay at -1 and each call returns without effect.
 */
#include "game/creatures/DinosaursAnimator.h"

#include "engine/core/Object.h"
#include "game/flow/Names.h"

namespace game {

void DinosaursAnimator::Describe(engine::Fields& f) {
    f.RunTime("anim", anim);
    f.Operation<bool>("Walk", &DinosaursAnimator::Walk);
    f.Operation<bool>("Run", &DinosaursAnimator::Run);
    f.Operation<bool>("Scared", &DinosaursAnimator::Scared);
    f.Operation("Attack", &DinosaursAnimator::Attack);
    f.Operation("Dead", &DinosaursAnimator::Dead);
}

void DinosaursAnimator::OnCreate() {
    anim = GetObject().Get<engine::Animator>();
    if (!anim) return;
    // Resolved at creation and not again, so parameters must be in place on the animator by then.
    mWalk = anim->ParameterId(AnimationTags::WALK_PARAMETER);
    mRun = anim->ParameterId(AnimationTags::RUN_PARAMETER);
    mScared = anim->ParameterId(AnimationTags::SCARED_PARAMETER);
    mAttack = anim->ParameterId(AnimationTags::ATTACK_TRIGGER);
    mDead = anim->ParameterId(AnimationTags::DEAD_TRIGGER);
}

void DinosaursAnimator::Walk(bool walk) {
    // Walk, Run and Scared are independent flags: setting one clears no other, so the caller
    // switches the old pose off.
    if (anim) anim->SetBool(mWalk, walk);
}

void DinosaursAnimator::Run(bool run) {
    if (anim) anim->SetBool(mRun, run);
}

void DinosaursAnimator::Scared(bool scared) {
    if (anim) anim->SetBool(mScared, scared);
}

void DinosaursAnimator::Attack() {
    if (anim) anim->SetTrigger(mAttack);
}

void DinosaursAnimator::Dead() {
    if (anim) anim->SetTrigger(mDead);
}

}  // namespace game
