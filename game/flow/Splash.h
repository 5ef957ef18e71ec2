#pragma once
#include "engine/core/Component.h"

namespace game {

// The first scene: moves on to the main menu after 6 seconds.
class Splash : public engine::Component {
public:
    static constexpr const char* kType = "Splash";
    std::string_view TypeName() const override { return kType; }
    void OnBegin() override;

private:
    engine::Sequence ToMainMenu();
};

// An empty component that levels may carry.
class LevelScript : public engine::Component {
public:
    static constexpr const char* kType = "LevelScript";
    std::string_view TypeName() const override { return kType; }
};

}  // namespace game
