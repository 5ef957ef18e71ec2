#pragma once
#include <charconv>
#include <string_view>

#include "engine/ui/Ui.h"

namespace game {

// Sets a UI text to prefix, the decimal digits of value (a minus sign first when negative),
// then suffix. Reuses the text's buffer, so a steady display allocates nothing.
inline void SetNumberText(engine::Text* text, std::string_view prefix, int value, std::string_view suffix = {}) {
    if (!text) return;
    char digits[16];
    auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    text->text.assign(prefix);
    text->text.append(digits, end);
    text->text.append(suffix);
}

}  // namespace game
