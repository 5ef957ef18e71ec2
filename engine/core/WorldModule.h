#pragma once
// A module above core that a world owns (input, UI, audio, drawing, physics, navigation). The
// world makes one when it is first asked for and calls it at fixed points of the frame; core
// knows the modules only through this.
#include "engine/math/Math.h"

namespace engine {

class WorldModule {
public:
    virtual ~WorldModule() = default;
    // Modules of a lower order are called first.
    virtual int FrameOrder() const { return 0; }
    // Frame step 1: the devices have been read.
    virtual void BeginFrame() {}
    // Frame step 4: once per physics step of `seconds`, after the components' steps.
    virtual void Step(double /*seconds*/) {}
    // Frame step 5: after the components' every-frame calls, with the frame's game time.
    virtual void Update(double /*seconds*/) {}
    // End of a frame in which objects were removed: they are gone now.
    virtual void ObjectsRemoved() {}
    // Frame step 9: the old scene's objects are gone, the new scene's not yet made.
    virtual void SceneChanged() {}
    // A scene has been loaded: its roots are all made and part of the world, no frame of it has
    // run yet (work its first frame needs can begin here).
    virtual void SceneBuilt() {}
    // Whether work begun for the next frame still runs on workers (the main thread has time to
    // spare before that frame).
    virtual bool WorkingAhead() const { return false; }
    // Where the world is seen from (the drawing's main camera), for modules that spare work far
    // from it; false when this module does not know.
    virtual bool Viewpoint(Vec3& /*eye*/) const { return false; }
};

}  // namespace engine
