/*
 * Answers input queries by name through two small tables. An axis name leads to one part of an
 * action's vector, times a scale; a button name leads to an action, which is asked beside the
 * virtual button of that name. Names must match exactly.
 */
#include "game/common/InputNames.h"

#include "game/common/Names.h"

namespace game {

namespace {

using engine::Action;

struct AxisName {
    std::string_view name;
    Action action;
    bool y;  // the vector's y, else its x
    float scale;
};

constexpr AxisName kAxes[] = {
    {Axis::HORIZONTAL, Action::Move, false, 1},
    {Axis::VERTICAL, Action::Move, true, 1},
    {MouseAxis::MOUSE_X, Action::Look, false, 0.1f},
    {MouseAxis::MOUSE_Y, Action::Look, true, 0.1f},
};

struct ButtonName {
    std::string_view name;
    Action action;
};

constexpr ButtonName kButtons[] = {
    {buttonName::kJump, Action::Jump},
};

Action ButtonAction(std::string_view name) {
    for (const ButtonName& b : kButtons)
        if (b.name == name) return b.action;
    // Count stands for "no action", so callers test for it before asking the input.
    return Action::Count;
}

}  // namespace

float GetAxis(const engine::Input& in, std::string_view name) {
    for (const AxisName& a : kAxes) {
        if (a.name != name) continue;
        const engine::Vec2 v = in.ActionVector(a.action);
        // A look vector of (20, 5) gives 2 for MOUSE_X and 0.5 for MOUSE_Y.
        return (a.y ? v.y : v.x) * a.scale;
    }
    return 0;
}

bool GetButton(const engine::Input& in, std::string_view name) {
    const Action a = ButtonAction(name);
    return (a != Action::Count && in.GetAction(a)) || in.GetButton(name);
}

bool GetButtonDown(const engine::Input& in, std::string_view name) {
    const Action a = ButtonAction(name);
    return (a != Action::Count && in.GetActionDown(a)) || in.GetButtonDown(name);
}

}  // namespace game
