#pragma once
#include "engine/core/Component.h"

namespace game {

// Shows `notice` ("DOWN: finish it") while an animal lies down, hit but not dead: it stays
// where it fell until a further hit finishes it.
class DownedNotice : public engine::Component {
public:
    static constexpr const char* kType = "DownedNotice";
    std::string_view TypeName() const override { return kType; }
    void Describe(engine::Fields& f) override;
    void OnFrame() override;

    engine::Ref<engine::Object> notice;
};

}  // namespace game
