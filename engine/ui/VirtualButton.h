#pragma once
// An on-screen button that holds a named virtual input button ("Jump") while a pointer is down
// on it, so that components asking the input for that button see the touch as they see its key.
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Ui.h"

namespace engine {

class VirtualButton : public Component, public PointerHandler {
public:
    static constexpr const char* kType = "VirtualButton";
    std::string_view TypeName() const override { return kType; }
    void Describe(Fields& f) override;
    void OnDisabled() override { Release(); }
    void OnPointerDown(int pointerId, Vec2 position) override;
    void OnPointerUp(int pointerId, Vec2 position) override;

    std::string button = "Jump";  // the virtual button's name
    bool held = false;            // run time

private:
    void Release();
};

}  // namespace engine
