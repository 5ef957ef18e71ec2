#pragma once
// The running game: the scene's objects, the frame loop, time, scene changes and the services
// (input, UI, audio) that components reach through their world.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/WorldModule.h"

namespace engine {

// Where the last frame's time went, in milliseconds of the processor's clock (not game time).
struct FrameTimes {
    double logic = 0;       // the components' calls, sequences and everything else of the frame
    double physics = 0;     // the physics world's steps
    double navigation = 0;  // the crowd's move after the every-frame calls
    double drawing = 0;     // the draw hook (the renderer); 0 headless
    double Total() const { return logic + physics + navigation + drawing; }
};

// The most physics steps one frame runs, whatever its time and the step length: a frame that
// holds more game time drops the rest (play holds 17 at most: a third of a second of 0.02 s steps).
constexpr int kMaxPhysicsStepsPerFrame = 32;

struct WorldSettings {
    double physicsStep = 0.02;        // seconds of game time per physics step
    double maxFrameTime = 1.0 / 3.0;  // real frame times are clamped to this, seconds
    std::uint32_t seed = 1;           // seed of the random generator
};

// Turns a scene name into staged root objects (not yet part of the world), or says why not.
// On failure it leaves nothing behind.
using SceneBuilder =
    std::function<bool(World&, const std::string& scene, std::vector<Object*>& roots, std::string& error)>;
// Builds a copy of a template object, staged; nullptr when the template is empty.
using TemplateBuilder = std::function<Object*(World&, const TemplateDesc&)>;

class World {
public:
    explicit World(WorldSettings settings = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // --- objects ---
    // A new shown object, part of the world at once.
    Object& Create(std::string name, Object* parent = nullptr);
    // A new object kept apart from the world until Commit(): no hook runs, no search finds it.
    Object& CreateStaged(std::string name, Object* parent = nullptr);
    // Makes a staged root (and its children) part of the world; creation calls run now.
    void Commit(Object& root);
    // Destroys a staged root at once, running no hook.
    void Discard(Object& root);
    // Destroys staged roots at once, running no hook: one pass over the world for all of them.
    void Discard(const std::vector<Object*>& roots);
    // Removes the object and its children at the end of the frame, or after `delay` seconds.
    void Remove(Object& object, double delay = 0);
    // Keeps the object's root across scene changes.
    void Keep(Object& object);
    // A copy of a template object at a world position and rotation; nullptr for an empty one.
    Object* Instantiate(const TemplateRef& tpl, Vec3 position, Quat rotation, Object* parent = nullptr);

    // Searches among shown objects, in creation order; names and tags match exactly.
    Object* Find(std::string_view name) const;
    Object* FindWithTag(std::string_view tag) const;
    std::vector<Object*> FindAllWithTag(std::string_view tag) const;
    template <class T>
    T* FindComponent(bool includeHidden = false) const {
        for (auto& o : mObjects)
            if (o->mInWorld && (includeHidden || o->Shown()) && !o->Removed())
                if (auto* t = o->Get<T>()) return t;
        return nullptr;
    }
    Component* FindComponentByType(std::string_view typeName, bool includeHidden = true) const;
    // Calls fn(Component&) on every component of the world that is not removed, hidden ones
    // included, in creation order.
    template <class Fn>
    void EachComponent(Fn&& fn) const {
        for (Component* c : mComponents)
            if (c && !c->mRemoved) fn(*c);
    }
    // Every object of the world (staged ones excluded), in creation order.
    std::vector<Object*> AllObjects() const;
    // Calls fn(Object&) on the same objects as AllObjects(), without making a list.
    template <class Fn>
    void EachObject(Fn&& fn) const {
        for (auto& o : mObjects)
            if (o->mInWorld && !o->mRemoved) fn(*o);
    }

    // --- time ---
    // Runs one frame of `realFrameTime` seconds (clamped to the maximum frame time).
    void Frame(double realFrameTime);
    double Time() const { return mTime; }          // game seconds since start
    double RealTime() const { return mRealTime; }  // real seconds since start
    // Seconds of game time of this frame; the step length inside physics steps.
    double FrameTime() const { return mInStep ? mSettings.physicsStep : mFrameTime; }
    double RealFrameTime() const { return mRealFrameTime; }
    float TimeScale() const { return mTimeScale; }
    void SetTimeScale(float scale) { mTimeScale = scale < 0 ? 0 : scale; }
    double PhysicsStep() const { return mSettings.physicsStep; }
    void SetPhysicsStep(double seconds);
    long FrameCount() const { return mFrameCount; }
    // Where the last whole frame's time went.
    const FrameTimes& LastFrameTimes() const { return mFrameTimes; }
    // Physics steps run so far.
    long StepCount() const { return mStepCount; }
    // How far the game time has come from the last physics step toward the next, 0..1: where
    // what the steps move is drawn between them.
    double StepFraction() const;
    // The game time from which a wait begun now counts (the start of the current frame).
    double WaitBase() const { return mInFrame ? mFrameStart : mTime; }
    bool TickingSequences() const { return mTickingSequences; }
    // Notes a component that has begun a sequence, so that a frame visits only those with one.
    void ListSequences(Component& c);

    // --- scenes ---
    void SetBuildList(std::vector<std::string> scenes) { mBuildList = std::move(scenes); }
    const std::vector<std::string>& BuildList() const { return mBuildList; }
    void SetSceneBuilder(SceneBuilder b) { mSceneBuilder = std::move(b); }
    void SetTemplateBuilder(TemplateBuilder b) { mTemplateBuilder = std::move(b); }
    // Asks for a scene change at the end of the frame (a later request in the frame wins).
    void LoadScene(std::string_view name);
    void LoadScene(int buildIndex);
    // Loads a scene now, between frames. False (and the error) when it was refused.
    bool LoadSceneNow(const std::string& name, std::string* error = nullptr);
    const std::string& SceneName() const { return mSceneName; }
    int SceneIndex() const { return mSceneIndex; }
    int BuildIndexOf(std::string_view name) const;
    // Scene files refused so far in this run (their messages).
    const std::vector<std::string>& SceneErrors() const { return mSceneErrors; }

    void Quit() { mQuit = true; }
    bool QuitRequested() const { return mQuit; }

    // --- services ---
    Random& Rand() { return mRandom; }
    // The module of type M (a WorldModule: input, UI, audio, drawing, physics, navigation...),
    // the one way to reach a module: made now from this world, or with no argument, if there is
    // none yet. A module that cannot be made so (the device's preferences) must have been lent.
    template <class M>
    M& Module() {
        const std::size_t id = ModuleId<M>();
        if (id >= mModules.size()) mModules.resize(id + 1);
        if (!mModules[id]) {
            if constexpr (std::is_constructible_v<M, World&>) Install(id, std::make_unique<M>(*this));
            else if constexpr (std::is_default_constructible_v<M>) Install(id, std::make_unique<M>());
            else NotLent(typeid(M).name());
        }
        return static_cast<M&>(*mModules[id]);
    }
    // The module of type M, or nullptr when none was made or lent.
    template <class M>
    M* FindModule() const {
        const std::size_t id = ModuleId<M>();
        return id < mModules.size() ? static_cast<M*>(mModules[id]) : nullptr;
    }
    // Makes a module that the program owns (the device's preferences store) this world's M until
    // the world is gone; set before the first frame.
    template <class M>
    void Lend(M& module) {
        const std::size_t id = ModuleId<M>();
        if (id >= mModules.size()) mModules.resize(id + 1);
        Install(id, module);
    }
    // Where the world is seen from, as the first module that knows says; false when none does.
    bool Viewpoint(Vec3& eye) const;
    // Whether any module's work for the next frame still runs on workers.
    bool WorkingAhead() const;
    // The per-application data folder, where the game keeps its files.
    void SetDataFolder(std::string folder) { mDataFolder = std::move(folder); }
    const std::string& DataFolder() const { return mDataFolder; }
    // Called once per physics step after the components' steps (the physics world).
    std::function<void(double)> physicsStep;
    // Called once per frame to draw; headless runs leave it empty.
    std::function<void()> draw;

private:
    friend class Object;
    friend class Component;
    static std::size_t NextModuleId();
    template <class M>
    static std::size_t ModuleId() {
        static const std::size_t id = NextModuleId();
        return id;
    }
    void Install(std::size_t id, std::unique_ptr<WorldModule> module);
    void Install(std::size_t id, WorldModule& lent);
    [[noreturn]] static void NotLent(const char* type);
    void SortModules();
    void Register(Component& c);
    // Runs the removal calls of whole trees, then frees them.
    void Destroy(std::vector<Object*> roots);
    void EndFrame();
    void ApplySceneChange();

    WorldSettings mSettings;
    std::vector<std::unique_ptr<Object>> mObjects;
    std::vector<Component*> mComponents;  // creation order
    // The same, by hook (the hook:: bits in order: input, step, frame, after-frame), and those
    // whose before-first-frame call is still to come.
    static constexpr int kHookLists = 4;
    std::vector<Component*> mHooked[kHookLists];
    std::vector<Component*> mUnbegun;
    // Those with timed sequences, in creation order; those that begin their first while the
    // sequences are being advanced join after.
    std::vector<Component*> mSequenced, mSequencedLater;
    std::uint64_t mNextOrder = 0;
    struct PendingRemoval {
        std::uint64_t id;
        double at;
    };
    std::vector<PendingRemoval> mRemovals;

    double mTime = 0, mRealTime = 0, mFrameTime = 0, mRealFrameTime = 0, mFrameStart = 0;
    double mAccumulator = 0;
    FrameTimes mFrameTimes;
    float mTimeScale = 1;
    long mFrameCount = 0;
    long mStepCount = 0;
    bool mInFrame = false, mInStep = false, mTickingSequences = false;

    std::vector<std::string> mBuildList;
    SceneBuilder mSceneBuilder;
    TemplateBuilder mTemplateBuilder;
    std::string mSceneName;
    int mSceneIndex = -1;
    std::string mRequestedScene;
    bool mSceneRequested = false;
    std::vector<std::string> mSceneErrors;
    bool mQuit = false;

    Random mRandom;
    std::vector<WorldModule*> mModules;                // by module id, made or lent
    std::vector<std::unique_ptr<WorldModule>> mOwned;  // by module id: those made
    std::vector<WorldModule*> mFrameOrder;             // the same, in their frame order
    std::vector<std::size_t> mMade;                    // their ids, in the order they were made
    bool mFrameOrderStale = false;
    std::string mDataFolder;
};

}  // namespace engine
