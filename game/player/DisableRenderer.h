#pragma once
#include "engine/core/Component.h"

namespace game {

// Makes its object invisible when the level starts: its renderer is switched off, while the
// object stays active with its colliders, volumes and other components.
class DisableRenderer : public engine::Component {
public:
    static constexpr const char* kType = "DisableRenderer";
    std::string_view TypeName() const override { return kType; }
    void OnBegin() override;
};

}  // namespace game
