/*
 * Owns the objects, lends modules their place in the frame and drives both. Objects are made
 * staged, and Create or Commit brings them into the world, where Register puts their components on
 * the lists that Frame walks. Frame moves the clock on, then calls modules and component hooks in
 * a fixed order; removals and scene changes requested on the way wait for EndFrame. Destroy runs
 * the removal calls first, then clears the lists, then frees the objects. The lists hold plain
 * pointers, so a component must leave them before its object goes.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <cassert>
#include <chrono>
#include <cmath>
#include <unordered_set>

#include "engine/core/Drawn.h"
#include "engine/core/Log.h"

namespace engine {

World::World(WorldSettings settings) : mSettings(settings), mRandom(settings.seed) {
    mObjects.reserve(1024);
    mComponents.reserve(2048);
}

World::~World() {
    // Remove everything through the usual path so that removal calls run while the modules exist.
    std::vector<Object*> roots;
    // Gathered apart because Destroy erases from mObjects; children need no entry, as it walks
    // down to them.
    for (auto& o : mObjects)
        if (!o->Parent()) roots.push_back(o.get());
    Destroy(roots);
    // Modules go in the reverse of their making: a later one may use an earlier one.
    for (auto it = mMade.rbegin(); it != mMade.rend(); ++it) {
        // Cleared before the module is freed, so the table never points at one being destroyed. A
        // lent module is only forgotten, since the world does not own it.
        mModules[*it] = nullptr;
        if (*it < mOwned.size()) mOwned[*it].reset();
    }
}

std::size_t World::NextModuleId() {
    static std::size_t next = 0;
    return next++;
}

void World::Install(std::size_t id, std::unique_ptr<WorldModule> module) {
    if (id >= mOwned.size()) mOwned.resize(id + 1);
    mOwned[id] = std::move(module);
    Install(id, *mOwned[id]);
}

void World::Install(std::size_t id, WorldModule& module) {
    // A module installed again counts as the newest, so its id moves to the end and it goes first
    // at teardown.
    if (mModules[id]) std::erase(mMade, id);  // lent again
    mModules[id] = &module;
    mMade.push_back(id);
    // Joins the frame at the start of the next one, so that no walk of the list breaks.
    mFrameOrderStale = true;
}

bool World::WorkingAhead() const {
    for (const WorldModule* m : mFrameOrder)
        if (m->WorkingAhead()) return true;
    return false;
}

bool World::Viewpoint(Vec3& eye) const {
    for (std::size_t id : mMade)
        if (mModules[id]->Viewpoint(eye)) return true;
    return false;
}

void World::NotLent(const char* type) {
    Log(std::string("the program lent this world no module of type ") + type);
    std::abort();
}

void World::SortModules() {
    mFrameOrderStale = false;
    mFrameOrder.clear();
    for (std::size_t id : mMade) mFrameOrder.push_back(mModules[id]);
    // Stable, so modules of equal order keep the order of installing: A with 10, B with 5 and C
    // with 10 run as B, A, C.
    std::stable_sort(mFrameOrder.begin(), mFrameOrder.end(),
                     [](WorldModule* a, WorldModule* b) { return a->FrameOrder() < b->FrameOrder(); });
}

Object& World::Create(std::string name, Object* parent) {
    // Repeated from CreateStaged because the test below must judge the parent that was really
    // used.
    if (parent && parent->mRemoved) parent = nullptr;
    Object& o = CreateStaged(std::move(name), parent);
    if (!parent || parent->mInWorld) {
        o.mInWorld = true;
        // The object has no components yet, so this only settles mShown; Attach then registers and
        // creates each one as it is added.
        o.Refresh(parent ? parent->mShown : true);
    }
    return o;
}

Object& World::CreateStaged(std::string name, Object* parent) {
    if (parent && parent->mRemoved) parent = nullptr;  // made while its parent goes away
    mObjects.push_back(std::make_unique<Object>(*this, std::move(name)));
    // The vector holds pointers, so this reference stays good when mObjects grows.
    Object& o = *mObjects.back();
    if (parent) {
        o.mParent = parent;
        parent->mChildren.push_back(&o);
    }
    return o;
}

void World::Commit(Object& root) {
    // Register every component first, in tree order, so creation order follows the file.
    auto reg = [&](auto& self, Object& o) -> void {
        o.mInWorld = true;
        for (auto& c : o.mComponents) Register(*c);
        for (Object* ch : o.mChildren) self(self, *ch);
    };
    reg(reg, root);
    // Creation calls start only here, when the whole tree is registered.
    root.Refresh(root.mParent ? root.mParent->mShown : true);
}

void World::Discard(Object& root) {
    assert(!root.mInWorld);
    Destroy({&root});
}

void World::Discard(const std::vector<Object*>& roots) {
    for ([[maybe_unused]] Object* r : roots) assert(!r->mInWorld);
    Destroy(roots);
}

void World::Register(Component& c) {
    // Orders only rise, so appending keeps these lists sorted by mOrder.
    c.mOrder = mNextOrder++;
    mComponents.push_back(&c);
    mUnbegun.push_back(&c);
    for (int h = 0; h < kHookLists; ++h)
        if (c.mHooks & (1u << h)) mHooked[h].push_back(&c);
}

void World::ListSequences(Component& c) {
    // An insert during Frame's walk would shift entries under its index, so newcomers wait in a
    // second list until the walk is over.
    if (mTickingSequences) {
        mSequencedLater.push_back(&c);
        return;
    }
    if (c.mSequencesListed) return;
    c.mSequencesListed = true;
    // Sequences tick in registration order, whenever they began: with orders 3, 7 and 12 listed, a
    // component of order 9 goes before 12.
    auto at = std::upper_bound(mSequenced.begin(), mSequenced.end(), c.mOrder,
                               [](std::uint64_t order, Component* o) { return order < o->mOrder; });
    mSequenced.insert(at, &c);
}

// Keeps the id, not a pointer, so a request for an object already gone does no harm. The delay
// counts game time, a negative one counts as 0, and a delay of 0 asked for during a frame takes
// effect at its end.
void World::Remove(Object& object, double delay) { mRemovals.push_back({object.Id(), mTime + std::max(0.0, delay)}); }

// LoadSceneNow looks for this mark on roots alone.
void World::Keep(Object& object) { object.Root().mKept = true; }

Object* World::Instantiate(const TemplateRef& tpl, Vec3 position, Quat rotation, Object* parent) {
    if (!tpl.desc || !mTemplateBuilder) return nullptr;
    Object* o = mTemplateBuilder(*this, *tpl.desc);
    if (!o) return nullptr;
    if (parent) {
        o->mParent = parent;
        parent->mChildren.push_back(o);
    }
    // Set with the parent linked, so world values turn into the right local ones, and before
    // Commit, so creation calls see the object in its place.
    o->SetPosition(position);
    o->SetRotation(rotation);
    Commit(*o);
    return o;
}

Object* World::Find(std::string_view name) const {
    for (auto& o : mObjects)
        if (o->Shown() && !o->mRemoved && o->name == name) return o.get();
    return nullptr;
}

Object* World::FindWithTag(std::string_view tag) const {
    for (auto& o : mObjects)
        if (o->Shown() && !o->mRemoved && o->tag == tag) return o.get();
    return nullptr;
}

std::vector<Object*> World::FindAllWithTag(std::string_view tag) const {
    std::vector<Object*> found;
    for (auto& o : mObjects)
        if (o->Shown() && !o->mRemoved && o->tag == tag) found.push_back(o.get());
    return found;
}

Component* World::FindComponentByType(std::string_view typeName, bool includeHidden) const {
    for (Component* c : mComponents)
        if (c && !c->mRemoved && (includeHidden || c->GetObject().Shown()) && c->TypeName() == typeName) return c;
    return nullptr;
}

std::vector<Object*> World::AllObjects() const {
    std::vector<Object*> all;
    all.reserve(mObjects.size());
    for (auto& o : mObjects)
        if (o->mInWorld && !o->mRemoved) all.push_back(o.get());
    return all;
}

// The time left after the last step, as a share of a step: 0.005 left of a 0.02 step gives 0.25.
// The clamp covers an accumulator a hair below 0 and a step length changed in between.
double World::StepFraction() const { return std::clamp(mAccumulator / mSettings.physicsStep, 0.0, 1.0); }

void World::SetPhysicsStep(double seconds) {
    // A step too short to be useful, zero, negative or NaN leaves the old one in force.
    if (seconds > 1e-4) mSettings.physicsStep = seconds;
}

void World::Frame(double realFrameTime) {
    using Clock = std::chrono::steady_clock;
    const auto frameStart = Clock::now();
    auto since = [](Clock::time_point from) {
        return std::chrono::duration<double, std::milli>(Clock::now() - from).count();
    };
    FrameTimes times;
    // Capped before scaling, so after a long stall the game goes on from where it was: with a cap
    // of 0.1, a stall of 2 seconds moves both clocks as if 0.1 had passed.
    realFrameTime = std::clamp(realFrameTime, 0.0, mSettings.maxFrameTime);
    mInFrame = true;
    ++mFrameCount;
    mFrameStart = mTime;
    mRealFrameTime = realFrameTime;
    mRealTime += realFrameTime;
    mFrameTime = realFrameTime * mTimeScale;
    mTime += mFrameTime;

    // 1. Input, and the UI's pointer presses.
    if (mFrameOrderStale) SortModules();
    for (std::size_t i = 0, n = mFrameOrder.size(); i < n; ++i) mFrameOrder[i]->BeginFrame();

    // Each hook walks only the components whose type has it. Components made during a walk wait
    // for the next frame's turn of it.
    auto each = [](const std::vector<Component*>& list, auto&& fn) {
        const std::size_t n = list.size();
        for (std::size_t i = 0; i < n; ++i) {
            // Read by index because a hook may add a component, and growing the list can move its
            // storage.
            Component* c = list[i];
            if (c->mLive && !c->mRemoved && c->mBegun) fn(*c);
        }
    };

    // 3. Before-first-frame calls, for those switched on and shown; the others wait their turn.
    {
        const std::size_t n = mUnbegun.size();
        for (std::size_t i = 0; i < n; ++i) {
            Component* c = mUnbegun[i];
            if (!c->mLive || c->mRemoved || c->mBegun) continue;
            c->mBegun = true;
            c->OnBegin();
        }
        std::erase_if(mUnbegun, [](Component* c) { return c->mBegun || c->mRemoved; });
    }

    // Input calls: controls become this frame's inputs before anything steps on them.
    each(mHooked[0], [](Component& c) { c.OnInput(); });

    // 4. Physics steps.
    mAccumulator += mFrameTime;
    const double step = mSettings.physicsStep;
    // With a step of 0.02, a frame of 0.05 runs two steps and leaves 0.01 for the next. The small
    // tolerance keeps rounding from putting off a step that is just due.
    for (int steps = 0; mAccumulator >= step - 1e-9; ++steps) {
        if (steps == kMaxPhysicsStepsPerFrame) {
            // A tiny step or a huge time scale would otherwise cost without bound.
            mAccumulator = std::fmod(mAccumulator, step);
            break;
        }
        mAccumulator -= step;
        // Taken before OnStep, so moves made in those hooks belong to the step as well.
        RecordStepStart(*this);
        mInStep = true;
        each(mHooked[1], [](Component& c) { c.OnStep(); });
        // The clock starts after the OnStep hooks, so their time counts as logic, not physics.
        const auto physicsStart = Clock::now();
        for (std::size_t i = 0, n = mFrameOrder.size(); i < n; ++i) mFrameOrder[i]->Step(step);
        if (physicsStep) physicsStep(step);
        times.physics += since(physicsStart);
        mInStep = false;
        ++mStepCount;
        RecordStepEnd(*this);
    }

    // 5. Every-frame calls, then the modules that follow them (agents walk where they were sent).
    each(mHooked[2], [](Component& c) { c.OnFrame(); });
    const auto navigationStart = Clock::now();
    for (std::size_t i = 0, n = mFrameOrder.size(); i < n; ++i) mFrameOrder[i]->Update(mFrameTime);
    times.navigation = since(navigationStart);

    // 6. Timed sequences and delayed calls.
    mTickingSequences = true;
    for (std::size_t i = 0, n = mSequenced.size(); i < n; ++i) {
        Component* c = mSequenced[i];
        if (!c->mSequences.empty()) c->TickSequences(mTime, mFrameCount);
    }
    mTickingSequences = false;
    // Clearing the flag lets ListSequences take the component again when it begins a new sequence.
    std::erase_if(mSequenced, [](Component* c) {
        if (!c->mSequences.empty()) return false;
        c->mSequencesListed = false;
        return true;
    });
    // mTickingSequences must be false by now, or each call would append to the very list being
    // walked.
    for (Component* c : mSequencedLater) ListSequences(*c);
    mSequencedLater.clear();

    // 7. After-every-frame calls.
    each(mHooked[3], [](Component& c) { c.OnAfterFrame(); });

    // 8. Draw.
    const auto drawStart = Clock::now();
    if (draw) draw();
    times.drawing = since(drawStart);

    // 9. Removals, then a requested scene change.
    EndFrame();
    mInFrame = false;
    // What the three measured parts leave over, so hooks, sequences, removals and scene changes
    // all count as logic.
    times.logic = std::max(0.0, since(frameStart) - times.physics - times.navigation - times.drawing);
    mFrameTimes = times;
}

void World::EndFrame() {
    if (!mRemovals.empty()) {
        std::vector<std::uint64_t> due;
        // Due requests leave the list before Destroy runs any hook, so a hook may call Remove
        // without upsetting this walk.
        std::erase_if(mRemovals, [&](const PendingRemoval& r) {
            if (r.at > mTime + 1e-9) return false;
            due.push_back(r.id);
            return true;
        });
        std::vector<Object*> roots;
        for (auto& o : mObjects)
            if (std::find(due.begin(), due.end(), o->Id()) != due.end()) roots.push_back(o.get());
        Destroy(roots);
        if (!roots.empty())
            for (std::size_t i = 0, n = mFrameOrder.size(); i < n; ++i) mFrameOrder[i]->ObjectsRemoved();
    }
    // Comes after every walk of the frame, as replacing the scene takes components out of the
    // lists.
    if (mSceneRequested) ApplySceneChange();
}

void World::Destroy(std::vector<Object*> roots) {
    // Every object of the trees, children before parents; a root inside another tree counts once.
    std::vector<Object*> doomed;
    auto collect = [&](auto& self, Object* o) -> void {
        // Marking on the way down makes each object count once. With A and its child B both as
        // roots, A's walk collects B, then A, and B's own turn ends here. The mark also keeps new
        // objects from joining a parent on its way out.
        if (o->mRemoved) return;
        o->mRemoved = true;
        for (Object* c : o->mChildren) self(self, c);
        doomed.push_back(o);
    };
    for (Object* r : roots) collect(collect, r);
    if (doomed.empty()) return;

    // First every removal call, while all the doomed objects still exist: a component may
    // look at the others on its way out.
    for (Object* o : doomed) {
        bool wasShown = o->mShown;
        // Cleared before the calls, so a hook that changes the shown flag or the parent finds
        // nothing to switch off a second time.
        o->mShown = false;
        for (auto& c : o->mComponents) {
            c->mRemoved = true;
            if (c->mLive) {
                c->mLive = false;
                if (wasShown) c->OnDisabled();
            }
            // A component whose OnCreate never ran, as on an object that was never shown, gets no
            // OnRemove.
            if (c->mCreated) c->OnRemove();
            c->DestroySequences();
        }
    }
    auto removed = [](Component* c) { return c->mRemoved; };
    // The test reads the components themselves, so the lists must be cleared while mObjects still
    // keeps them alive.
    std::erase_if(mComponents, removed);
    std::erase_if(mUnbegun, removed);
    std::erase_if(mSequenced, removed);
    std::erase_if(mSequencedLater, removed);
    for (auto& list : mHooked) std::erase_if(list, removed);
    // Delayed requests for these objects go too, including those made by the hooks above.
    if (!mRemovals.empty()) {
        std::unordered_set<std::uint64_t> ids;
        for (Object* o : doomed) ids.insert(o->Id());
        std::erase_if(mRemovals, [&](const PendingRemoval& r) { return ids.count(r.id) > 0; });
    }
    // Only a parent that stays has to forget the child; a doomed parent's list goes with it.
    for (Object* o : doomed)
        if (o->mParent && !o->mParent->mRemoved) std::erase(o->mParent->mChildren, o);
    std::erase_if(mObjects, [](const std::unique_ptr<Object>& o) { return o->mRemoved; });
}

int World::BuildIndexOf(std::string_view name) const {
    for (std::size_t i = 0; i < mBuildList.size(); ++i)
        if (mBuildList[i] == name) return static_cast<int>(i);
    return -1;
}

void World::LoadScene(std::string_view name) {
    // A later request before the change replaces this one.
    mRequestedScene = std::string(name);
    mSceneRequested = true;
}

void World::LoadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(mBuildList.size())) {
        Log("scene: no scene has build index " + std::to_string(buildIndex));
        mSceneErrors.push_back("no scene has build index " + std::to_string(buildIndex));
        return;
    }
    LoadScene(mBuildList[std::size_t(buildIndex)]);
}

void World::ApplySceneChange() {
    // Cleared before loading, so a request made by a hook during the load survives for a later
    // frame.
    mSceneRequested = false;
    std::string name = std::move(mRequestedScene);
    std::string error;
    if (!LoadSceneNow(name, &error)) {
        Log(error);
        mSceneErrors.push_back(error);
    }
}

bool World::LoadSceneNow(const std::string& name, std::string* error) {
    auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        return false;
    };
    if (!mSceneBuilder) return fail("scene: no scene builder is set");
    if (BuildIndexOf(name) < 0) return fail("scene: \"" + name + "\" is not in the build list");
    // Build the new scene apart first: a refused file leaves the running scene as it is.
    std::vector<Object*> roots;
    std::string why;
    if (!mSceneBuilder(*this, name, roots, why)) return fail(why);

    std::vector<Object*> old;
    // The new roots are in mObjects already but still staged, so mInWorld tells the old scene from
    // the new.
    for (auto& o : mObjects)
        if (!o->Parent() && o->mInWorld && !o->mKept) old.push_back(o.get());
    Destroy(old);
    // Hooks run by Destroy may have installed a module, which must hear of the change too.
    if (mFrameOrderStale) SortModules();
    for (std::size_t i = 0, n = mFrameOrder.size(); i < n; ++i) mFrameOrder[i]->SceneChanged();
    // Set before Commit, so creation calls in the new scene read its own name and index.
    mSceneName = name;
    mSceneIndex = BuildIndexOf(name);
    for (Object* r : roots) Commit(*r);
    // Creation calls may install modules as well, and those are due SceneBuilt like the others.
    if (mFrameOrderStale) SortModules();
    for (std::size_t i = 0, n = mFrameOrder.size(); i < n; ++i) mFrameOrder[i]->SceneBuilt();
    return true;
}

}  // namespace engine
