#pragma once
#include "engine/core/Component.h"

namespace game {

// E adds 100 to the money of the player data file, F takes 100 away; each change is saved.
class MoneyAdd : public engine::Component {
public:
    static constexpr const char* kType = "MoneyAdd";
    std::string_view TypeName() const override { return kType; }
    void OnFrame() override;
};

}  // namespace game
